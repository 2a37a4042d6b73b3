// The hostile workbooks, each uploaded in a process of its own as the clerk's
// upload does it: read_table, then replace_salary_table into a fresh store.
//   bench_read_table_hostile [NAME...]           every workbook, or those named
//   bench_read_table_hostile upload FILE STORE   one upload (the child process)
// Prints per workbook its file size, the outcome, the wall time, the peak
// memory and the store's size. A child is held to 4 GiB of address space and
// killed after 120 seconds, so that a runaway read cannot take the machine.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/db.h"
#include "app/salary_table.h"
#include "bench/read_table_hostile.h"

namespace {

// The shift is done in rlim_t, since 4 << 30 would overflow a 32-bit int.
constexpr rlim_t ADDRESS_SPACE_BYTES = rlim_t{4} << 30;
constexpr unsigned TIMEOUT_SECONDS = 120;

// Runs in the child, where standard output is the pipe that run_child reads. A refusal or
// exhausted memory is a result like any other, so both are printed and return 0; an exception of
// another type is not caught and ends the process by a signal, which run_child reports.
int upload(const QString& file, const QString& store) {
    try {
        const auto [jobs, data] = hobong::read_table(file);
        hobong::Database db(store);
        db.replace_salary_table(data, QFileInfo(file).fileName());
        db.close();
        std::printf("stored %lld jobs, %zu values", static_cast<long long>(jobs.size()),
                    data.size());
    } catch (const hobong::WorkbookError& error) {
        std::printf("refused: %s (%s)", error.what(), error.detail().c_str());
    } catch (const std::bad_alloc&) {
        std::printf("std::bad_alloc");
    }
    return 0;
}

struct Outcome {
    std::string printed;
    double seconds = 0;
    // Taken from ru_maxrss, which Linux gives in KiB.
    long peak_kib = 0;
    bool timed_out = false;
};

Outcome run_child(const char* self, const QString& file, const QString& store) {
    int output[2];
    if (pipe(output) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{ADDRESS_SPACE_BYTES, ADDRESS_SPACE_BYTES};
        // The address space limit and the pending alarm both survive execl, so they hold for the
        // whole upload.
        setrlimit(RLIMIT_AS, &limit);
        alarm(TIMEOUT_SECONDS);
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        const std::string file_arg = QFile::encodeName(file).toStdString();
        const std::string store_arg = QFile::encodeName(store).toStdString();
        execl(self, self, "upload", file_arg.c_str(), store_arg.c_str(), nullptr);
        // Reached only when execl fails; _exit leaves the stdio buffers copied from the parent
        // unflushed.
        _exit(127);
    }
    // While the parent held a write end open, read would not report the end of the output.
    close(output[1]);
    Outcome outcome;
    char buffer[4096];
    ssize_t got = 0;
    // Reading to the end comes before wait4, because a child blocked on a full pipe would not
    // exit.
    while ((got = read(output[0], buffer, sizeof buffer)) > 0) {
        outcome.printed.append(buffer, static_cast<std::size_t>(got));
    }
    close(output[0]);
    int status = 0;
    rusage usage{};
    // wait4 gives this child's own usage, where getrusage with RUSAGE_CHILDREN would give the
    // largest peak of the children so far.
    wait4(child, &status, 0, &usage);
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.peak_kib = usage.ru_maxrss;
    outcome.timed_out = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
    if (WIFSIGNALED(status) && !outcome.timed_out) {
        // Replaces whatever the child printed before it died.
        outcome.printed = "killed by signal " + std::to_string(WTERMSIG(status));
    }
    return outcome;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "upload") == 0) {
        return upload(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    std::printf("%-16s %10s %9s %10s %10s  %s\n", "workbook", "file_KB", "time_s", "peak_MiB",
                "store_MB", "outcome");
    for (const auto& workbook : hobong::bench::hostile_workbooks()) {
        bool wanted = argc == 1;
        for (int i = 1; i < argc; ++i) {
            wanted = wanted || workbook.name == argv[i];
        }
        if (!wanted) {
            continue;
        }
        const QString file = dir.filePath(QString::fromStdString(workbook.name) + ".xlsx");
        const QString store = dir.filePath(QString::fromStdString(workbook.name) + ".db");
        // Written before run_child starts its clock, so generating the file is not part of the
        // time.
        workbook.write(file);
        // /proc/self/exe starts this same program again, whatever path it was called by.
        const Outcome outcome = run_child("/proc/self/exe", file, store);
        char time_text[32];
        if (outcome.timed_out) {
            std::snprintf(time_text, sizeof time_text, ">%u", TIMEOUT_SECONDS);
        } else {
            std::snprintf(time_text, sizeof time_text, "%.3f", outcome.seconds);
        }
        // A workbook refused by read_table shows a store of 0.0: the exception comes before the
        // Database is opened, and QFileInfo gives 0 as the size of a file that does not exist.
        std::printf("%-16s %10.1f %9s %10.1f %10.1f  %s\n", workbook.name.c_str(),
                    static_cast<double>(QFileInfo(file).size()) / 1024, time_text,
                    static_cast<double>(outcome.peak_kib) / 1024,
                    static_cast<double>(QFileInfo(store).size()) / 1e6,
                    outcome.timed_out ? "timed out" : outcome.printed.c_str());
        // Shows each row as soon as it is measured, even when the output goes to a pipe or a file.
        std::fflush(stdout);
        // Removing both files here keeps the temporary folder from growing over the run.
        QFile::remove(file);
        QFile::remove(store);
    }
    return 0;
}
