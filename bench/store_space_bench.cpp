// The store's own work around its file: the check of the whole file when it
// opens (SQLite's integrity check, which the store runs, against its quick
// check, which leaves out the indexes), at 1,000 employees and at the
// largest tables the reader accepts (the largest file, the most values);
// saving the largest table; and the space given back when it is replaced by
// a real one, against the same replacement without it and against VACUUM
// alone. Stores lie in the system's temporary folder, on a disk, as the
// clerk's does; each check reads a file already in the page cache.
#include <benchmark/benchmark.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/db.h"
#include "app/salary_table.h"
#include "bench/bench_store.h"

namespace hobong::bench {
namespace {

// The largest table of long names that the reader's bound on what the store
// writes accepts: 16 job names of 1,000 Hangul characters, 943 steps each
// (15,088 values; one more step each is refused).
constexpr int LONG_NAME_JOBS = 16;
constexpr int LONG_NAME_STEPS = 943;
constexpr int LONG_NAME_CHARACTERS = 1000;

SalaryData largest_table() {
    SalaryData table;
    for (int job = 0; job < LONG_NAME_JOBS; ++job) {
        const QString name = QString(LONG_NAME_CHARACTERS - 2, QChar(0xAC00 + job)) +
                             QStringLiteral("%1").arg(job, 2, 10, QChar(u'0'));
        for (int step = 1; step <= LONG_NAME_STEPS; ++step) {
            table[{name, step}] = 2'000'000 + step;
        }
    }
    return table;
}

// The most values the reader keeps, a million, under the nine job types.
constexpr int MOST_VALUES_STEPS = 1'000'000 / 9;

SalaryData most_values_table() {
    SalaryData table;
    for (const QString& job : JOB_TYPES) {
        for (int step = 1; step <= MOST_VALUES_STEPS; ++step) {
            table[{job, step}] = 2'000'000 + step;
        }
    }
    return table;
}

// The stores, written once for the whole run.
class Stores {
public:
    Stores() {
        if (!folder_.isValid() || !write_bench_store(employees(), 1000)) {
            std::fprintf(stderr, "cannot write the benchmark stores\n");
            std::exit(1);
        }
        Database(largest()).save_salary_table(largest_table());
        Database(most_values()).save_salary_table(most_values_table());
    }
    QString employees() const { return folder_.filePath(QStringLiteral("employees.db")); }
    QString largest() const { return folder_.filePath(QStringLiteral("largest.db")); }
    QString most_values() const { return folder_.filePath(QStringLiteral("most_values.db")); }
    QString scratch() const { return folder_.filePath(QStringLiteral("scratch.db")); }

private:
    QTemporaryDir folder_;
};

const Stores& stores() {
    static const Stores all;
    return all;
}

void count_file(benchmark::State& state, const QString& path) {
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
}

void BM_open(benchmark::State& state, QString (Stores::*store)() const) {
    const QString path = (stores().*store)();
    for (auto _ : state) {
        Database db(path);
        benchmark::DoNotOptimize(db.path());
    }
    count_file(state, path);
}

void BM_check(benchmark::State& state, QString (Stores::*store)() const, const char* pragma) {
    const QString path = (stores().*store)();
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    for (auto _ : state) {
        const std::string result = db.execAndGet(pragma).getString();
        if (result != "ok") {
            state.SkipWithError(result.c_str());
        }
    }
    count_file(state, path);
}

// A fresh copy of the largest store, made outside the clock.
QString fresh_copy_of_largest(benchmark::State& state) {
    state.PauseTiming();
    const QString path = stores().scratch();
    QFile::remove(path);
    QFile::copy(stores().largest(), path);
    state.ResumeTiming();
    return path;
}

// The store's replacement, statement for statement, on a plain connection:
// without the space given back.
void replace_keeping_space(const QString& path, const SalaryData& table) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    db.exec("DELETE FROM salary");
    SQLite::Statement insert(db, "INSERT INTO salary (job, step, salary) VALUES (?, ?, ?)");
    for (const auto& [key, salary] : table) {
        insert.bind(1, key.first.toStdString());
        insert.bind(2, key.second);
        insert.bind(3, salary);
        insert.exec();
        insert.reset();
    }
    transaction.commit();
}

// The largest table saved into an empty store, as its upload does.
void BM_save_largest(benchmark::State& state) {
    const SalaryData largest = largest_table();
    const QString path = stores().scratch();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        Database db(path);
        state.ResumeTiming();
        db.save_salary_table(largest);
    }
    count_file(state, path);
}

void BM_replace_largest_giving_space_back(benchmark::State& state) {
    const SalaryData real = full_salary_table();
    QString path;
    for (auto _ : state) {
        path = fresh_copy_of_largest(state);
        state.PauseTiming();
        Database db(path);
        state.ResumeTiming();
        db.save_salary_table(real);
    }
    count_file(state, path);
}

void BM_replace_largest_keeping_space(benchmark::State& state) {
    const SalaryData real = full_salary_table();
    QString path;
    for (auto _ : state) {
        path = fresh_copy_of_largest(state);
        replace_keeping_space(path, real);
    }
    count_file(state, path);
}

// What giving the space back costs alone: VACUUM after that replacement.
void BM_vacuum_after_replacing_largest(benchmark::State& state) {
    const SalaryData real = full_salary_table();
    QString path;
    for (auto _ : state) {
        path = fresh_copy_of_largest(state);
        state.PauseTiming();
        replace_keeping_space(path, real);
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        state.ResumeTiming();
        db.exec("VACUUM");
    }
    count_file(state, path);
}

BENCHMARK_CAPTURE(BM_open, employees_1000, &Stores::employees)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_open, largest_table, &Stores::largest)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_open, most_values, &Stores::most_values)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_check, employees_1000_integrity, &Stores::employees, "PRAGMA integrity_check")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_check, employees_1000_quick, &Stores::employees, "PRAGMA quick_check")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_check, largest_table_integrity, &Stores::largest, "PRAGMA integrity_check")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_check, largest_table_quick, &Stores::largest, "PRAGMA quick_check")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_check, most_values_integrity, &Stores::most_values, "PRAGMA integrity_check")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_check, most_values_quick, &Stores::most_values, "PRAGMA quick_check")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_save_largest)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_replace_largest_giving_space_back)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_replace_largest_keeping_space)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_vacuum_after_replacing_largest)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace hobong::bench
