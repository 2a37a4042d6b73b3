// A second process on a store, driven by the crash-safety tests: it replaces
// the salary table without end, holds a write lock, or copies a seed, and
// reports each stage as one line on standard output ("WORD" or "WORD VALUE").
//
//   hobong_store_worker churn PATH [STEPS]      saves churn tables 1, 0, 1, ... until killed,
//                                               table 1 of STEPS steps (5,000 by default);
//                                               "saving" before each save, "saved MS" after
//   hobong_store_worker lock PATH MILLISECONDS  holds a write transaction until its standard
//                                               input closes (at most MILLISECONDS), commits
//   hobong_store_worker seed PATH SEED [BYTES]  ensure_db_seeded, files limited to BYTES
//   hobong_store_worker save PATH BYTES         saves churn table 1, files limited to BYTES;
//                                               "saving" before, "saved" after
#include <SQLiteCpp/SQLiteCpp.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/db.h"
#include "tests/support/robustness_fixtures.h"
#include "tests/support/store_fixtures.h"

namespace {

using Arguments = std::vector<std::string>;

constexpr int EXIT_USAGE = 2;

void report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

QString path_argument(const std::string& text) {
    return QString::fromStdString(text);
}

// Replaces the salary table again and again, alternating the two churn
// tables, so that a kill at any moment can fall inside a replacement (and,
// when table 1 is the smaller, inside the space given back after it). Each
// save reports how long it took, so the test can time its kills to this
// machine.
int churn(const Arguments& args) {
    hobong::Database db(path_argument(args.at(0)));
    const int steps = args.size() > 1 ? std::stoi(args.at(1)) : hobong::test::CHURN_STEPS;
    const hobong::SalaryData tables[] = {hobong::test::churn_table(0),
                                         hobong::test::churn_table(1, steps)};
    report("ready");
    for (int variant = 1;; variant = 1 - variant) {
        report("saving");
        const auto start = std::chrono::steady_clock::now();
        db.save_salary_table(tables[variant]);
        const auto took = std::chrono::steady_clock::now() - start;
        report("saved " +
               std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    }
}

// Waits until standard input reaches its end (the test closes it), or at
// most `milliseconds`.
void wait_for_end_of_input(long long milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    char buffer[64];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (left.count() <= 0 || poll(&input, 1, int(left.count())) <= 0 ||
            read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            return;
        }
    }
}

// Takes the write lock on its own connection, adds one employee inside that
// transaction, keeps it open until told (or the given time has passed, so
// that a test that never gives up is not left waiting for ever), commits,
// and then prints what it sees in the store.
int hold_lock(const Arguments& args) {
    const QString path = path_argument(args.at(0));
    SQLite::Database connection = hobong::test::other_connection(path);
    connection.exec("BEGIN IMMEDIATE");
    SQLite::Statement insert(connection,
                             "INSERT INTO employee (name, job, raise_month, base_year, base_month, "
                             "base_step) VALUES (?, ?, 3, 2020, 1, 4)");
    insert.bind(1, hobong::test::OUTSIDE_EMPLOYEE.toStdString());
    insert.bind(2, "직종1");
    insert.exec();
    report("locked");
    wait_for_end_of_input(std::stoll(args.at(1)));
    connection.exec("COMMIT");
    report("committed");
    std::printf("%s", hobong::test::describe_store(path).c_str());
    return 0;
}

// Files this process writes can grow to at most `bytes`. A write beyond
// sends SIGXFSZ, which ends the process unless the store has it ignored.
void limit_file_size(const std::string& bytes) {
    const rlim_t limit = std::stoull(bytes);
    const rlimit file_size{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &file_size) != 0) {
        throw std::runtime_error("setrlimit failed");
    }
}

int seed(const Arguments& args) {
    if (args.size() > 2) {
        limit_file_size(args.at(2));
    }
    report("copying");
    hobong::ensure_db_seeded(path_argument(args.at(0)), path_argument(args.at(1)));
    report("copied");
    return 0;
}

int save(const Arguments& args) {
    limit_file_size(args.at(1));
    hobong::Database db(path_argument(args.at(0)));
    report("saving");
    db.save_salary_table(hobong::test::churn_table(1));
    report("saved");
    return 0;
}

struct Mode {
    std::size_t argument_count;
    std::function<int(const Arguments&)> run;
};

const std::map<std::string, Mode> MODES = {
    {"churn", {1, churn}},
    {"lock", {2, hold_lock}},
    {"seed", {2, seed}},
    {"save", {2, save}},
};

}  // namespace

int main(int argc, char** argv) {
    const Arguments args(argv + std::min(argc, 2), argv + argc);
    const auto mode = argc > 1 ? MODES.find(argv[1]) : MODES.end();
    if (mode == MODES.end() || args.size() < mode->second.argument_count) {
        std::fprintf(stderr, "usage: hobong_store_worker churn|lock|seed|save PATH ...\n");
        return EXIT_USAGE;
    }
    try {
        return mode->second.run(args);
    } catch (const hobong::StoreError& error) {
        std::fprintf(stderr, "%s: %s\n", error.name().c_str(), error.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return hobong::test::WORKER_OPERATION_FAILED;
}
