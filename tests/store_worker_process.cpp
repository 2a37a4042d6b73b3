/*
 * Runs a helper program through QProcess and reads its standard output as lines of words. Whatever
 * has arrived is appended to one growing buffer, and the line queries split that buffer afresh, so
 * asking for one word never uses up the lines of another.
 */
#include "tests/store_worker_process.h"

#include <QDeadlineTimer>

namespace hobong::test {
namespace {

QString word_of(const QString& line) {
    return line.section(u' ', 0, 0);
}

}  // namespace

StoreWorker::StoreWorker(const QStringList& arguments) {
    process_.start(QStringLiteral(HOBONG_STORE_WORKER), arguments);
    process_.waitForStarted(-1);
}

StoreWorker::~StoreWorker() {
    kill();
}

QStringList StoreWorker::lines_of(const QString& word) {
    QStringList lines = output().split(u'\n');
    lines.removeLast();  // the part after the last line break is not a whole line
    lines.removeIf([&](const QString& line) { return word_of(line) != word; });
    return lines;
}

bool StoreWorker::wait_for_line(const QString& word, int timeout_ms, int count) {
    const QDeadlineTimer deadline(timeout_ms);
    // Lines already in the buffer count at once; waiting first could miss them, as no new output
    // need follow.
    while (count_lines(word) < count) {
        // False once the helper has ended or the time has run out.
        if (!process_.waitForReadyRead(int(deadline.remainingTime()))) {
            // The last lines can arrive together with the end of the wait, so they are counted
            // once more.
            return count_lines(word) >= count;
        }
    }
    return true;
}

void StoreWorker::kill() {
    if (running()) {
        process_.kill();
        process_.waitForFinished(-1);
    }
}

bool StoreWorker::wait_for_exit(int timeout_ms) {
    return process_.waitForFinished(timeout_ms);
}

int StoreWorker::count_lines(const QString& word) {
    return int(lines_of(word).size());
}

std::vector<long long> StoreWorker::values(const QString& word) {
    std::vector<long long> values;
    for (const QString& line : lines_of(word)) {
        // A line without a number gives 0, which keeps one entry per line.
        values.push_back(line.section(u' ', 1, 1).toLongLong());
    }
    return values;
}

QString StoreWorker::last_word() {
    const QStringList lines = output().split(u'\n');
    // Splitting "a 1\nb" gives two elements, and the second from the end, "a 1", is the last whole
    // line.
    return lines.size() < 2 ? QString() : word_of(lines[lines.size() - 2]);
}

QString StoreWorker::output() {
    output_ += QString::fromUtf8(process_.readAllStandardOutput());
    return output_;
}

QString StoreWorker::errors() {
    return QString::fromUtf8(process_.readAllStandardError());
}

}  // namespace hobong::test
