/*
 * Fills a store through Database in a scratch folder, closes it and copies the finished file to
 * the requested path, so a failure while filling leaves nothing there. The table and the employees
 * are computed from their indexes, which gives equal input on every run. raising_in_month counts
 * by formula what bench_employee deals out, so the two must change together.
 */
#include "bench/bench_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

#include "app/salary_table.h"

namespace hobong::bench {

namespace {

constexpr std::int64_t FIRST_REFERENCE_YEAR = 2015;
constexpr std::int64_t REFERENCE_YEARS = 10;
constexpr std::int64_t HIGHEST_START_STEP = 25;

// Every employee is one committed transaction, as in the program; on a disk
// each commit waits for the file to be synced, which makes 100,000 of them
// take minutes. Memory-backed /dev/shm, when there is one, takes seconds.
QString scratch_root() {
    return QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm")
                                                     : QStringLiteral("/tmp");
}

void fill(const QString& path, std::int64_t employees) {
    Database db(path);
    db.save_salary_table(full_salary_table());
    db.set_salary_file(QStringLiteral("급여테이블.xlsx"));
    for (std::int64_t i = 0; i < employees; ++i) {
        db.add_employee(bench_employee(i));
    }
    // write_bench_store copies the file once this returns, so the database is closed first.
    db.close();
}

}  // namespace

SalaryData full_salary_table() {
    SalaryData table;
    for (qsizetype job = 0; job < JOB_TYPES.size(); ++job) {
        for (std::int64_t step = 1; step <= MAX_STEP; ++step) {
            // The job at index 2, step 3, gets 1,800,000 + 200,000 + 135,000 = 2,135,000.
            table[{JOB_TYPES[job], step}] = 1'800'000 + 100'000 * job + 45'000 * step;
        }
    }
    return table;
}

// Employee 26 becomes 직원000027 with the job at index 8, raise month 3, base year 2021, base month
// 3 and step 2. Dividing by 12 moves base_month on once per round of raise months.
EmployeeFields bench_employee(std::int64_t i) {
    return EmployeeFields{
        .name = QStringLiteral("직원%1").arg(i + 1, 6, 10, QChar(u'0')),
        .job = JOB_TYPES[i % JOB_TYPES.size()],
        .raise_month = i % 12 + 1,
        .base_year = FIRST_REFERENCE_YEAR + i % REFERENCE_YEARS,
        .base_month = (i / 12) % 12 + 1,
        .base_step = 1 + i % HIGHEST_START_STEP,
    };
}

// For 1,000 employees and month 3 this is 997 / 12 + 1 = 84. Without the comparison, 2 employees
// and month 3 would count 1, as -1 / 12 truncates to 0.
std::int64_t raising_in_month(std::int64_t employees, std::int64_t month) {
    // Employees month - 1, month - 1 + 12, ... below `employees`.
    return employees >= month ? (employees - month) / 12 + 1 : 0;
}

bool write_bench_store(const QString& path, std::int64_t employees) {
    // Checked before the slow fill; QFile::copy refuses an existing target too, but only at the
    // end.
    if (QFile::exists(path)) {
        std::fprintf(stderr, "%s exists already\n", qPrintable(path));
        return false;
    }
    QTemporaryDir scratch(scratch_root() + QStringLiteral("/hobong-bench-XXXXXX"));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder: %s\n", qPrintable(scratch.errorString()));
        return false;
    }
    const QString built = scratch.filePath(QStringLiteral("pay_data.db"));
    try {
        fill(built, employees);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "filling the store failed: %s\n", e.what());
        return false;
    }
    QFile copy(built);
    if (!copy.copy(path)) {
        std::fprintf(stderr, "copying the store to %s: %s\n", qPrintable(path),
                     qPrintable(copy.errorString()));
        return false;
    }
    return true;
}

}  // namespace hobong::bench
