#include "tests/store_worker_process.h"

#include <QDeadlineTimer>

namespace hobong::test {

StoreWorker::StoreWorker(const QStringList& arguments) {
    process_.start(QStringLiteral(HOBONG_STORE_WORKER), arguments);
    process_.waitForStarted();
}

StoreWorker::~StoreWorker() {
    kill();
}

void StoreWorker::take_output() {
    output_ += QString::fromUtf8(process_.readAllStandardOutput());
}

bool StoreWorker::has_line(const QString& line) {
    take_output();
    return output_.split(u'\n').contains(line);
}

bool StoreWorker::wait_for_line(const QString& line, int timeout_ms) {
    const QDeadlineTimer deadline(timeout_ms);
    while (!has_line(line)) {
        // False once the helper has ended or the time has run out.
        if (!process_.waitForReadyRead(int(deadline.remainingTime()))) {
            return has_line(line);
        }
    }
    return true;
}

void StoreWorker::kill() {
    if (running()) {
        process_.kill();
        process_.waitForFinished();
    }
}

bool StoreWorker::wait_for_exit(int timeout_ms) {
    return process_.waitForFinished(timeout_ms);
}

int StoreWorker::count_lines(const QString& line) {
    return int(output().split(u'\n').count(line));
}

QString StoreWorker::output() {
    take_output();
    return output_;
}

QString StoreWorker::errors() {
    return QString::fromUtf8(process_.readAllStandardError());
}

}  // namespace hobong::test
