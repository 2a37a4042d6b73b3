// The helper process of the crash-safety tests (tests/store_worker.cpp), run
// and watched from a test: its report lines, its input, a hard kill, its exit.
// A report line is a word, optionally followed by a value ("saved 312").
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <vector>

namespace hobong::test {

class StoreWorker {
public:
    // Starts the helper with these arguments (its mode first).
    explicit StoreWorker(const QStringList& arguments);
    // Kills the helper if it still runs.
    ~StoreWorker();
    StoreWorker(const StoreWorker&) = delete;
    StoreWorker& operator=(const StoreWorker&) = delete;

    // Waits until the helper has reported `count` lines with this word (one
    // by default); false when it ends or the time runs out first.
    bool wait_for_line(const QString& word, int timeout_ms, int count = 1);
    // Closes the helper's standard input.
    void close_input() { process_.closeWriteChannel(); }
    // Ends the helper at once, as a power cut would (SIGKILL), and reaps it.
    void kill();
    // Waits for the helper to end by itself; false when the time runs out.
    bool wait_for_exit(int timeout_ms);

    bool running() const { return process_.state() != QProcess::NotRunning; }
    int exit_code() const { return process_.exitCode(); }
    // Whether it ended by a signal rather than by returning from main.
    bool crashed() const { return process_.exitStatus() == QProcess::CrashExit; }
    // How many times the helper has reported this word so far.
    int count_lines(const QString& word);
    // The values of the lines with this word so far, in order.
    std::vector<long long> values(const QString& word);
    // The word of the last whole line so far (empty before the first).
    QString last_word();
    // Everything the helper has written to standard output so far.
    QString output();
    // Everything it has written to standard error so far.
    QString errors();

private:
    // The whole lines so far whose first word is `word`.
    QStringList lines_of(const QString& word);

    QProcess process_;
    QString output_;
};

}  // namespace hobong::test
