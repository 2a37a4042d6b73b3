// The helper process of the crash-safety tests (tests/store_worker.cpp), run
// and watched from a test: its report lines, a hard kill, its exit.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace hobong::test {

class StoreWorker {
public:
    // Starts the helper with these arguments (its mode first).
    explicit StoreWorker(const QStringList& arguments);
    // Kills the helper if it still runs.
    ~StoreWorker();
    StoreWorker(const StoreWorker&) = delete;
    StoreWorker& operator=(const StoreWorker&) = delete;

    // Waits until the helper has reported this line; false when it ends or
    // the time runs out first.
    bool wait_for_line(const QString& line, int timeout_ms);
    // Ends the helper at once, as a power cut would (SIGKILL), and reaps it.
    void kill();
    // Waits for the helper to end by itself; false when the time runs out.
    bool wait_for_exit(int timeout_ms);

    bool running() const { return process_.state() != QProcess::NotRunning; }
    int exit_code() const { return process_.exitCode(); }
    // How many times the helper has reported this line so far.
    int count_lines(const QString& line);
    // Everything the helper has written to standard output so far.
    QString output();
    // Everything it has written to standard error so far.
    QString errors();

private:
    void take_output();
    bool has_line(const QString& line);

    QProcess process_;
    QString output_;
};

}  // namespace hobong::test
