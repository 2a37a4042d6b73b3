#include "tests/support/robustness_fixtures.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include "tests/support/store_fixtures.h"

namespace hobong::test {

namespace {

constexpr int CHURN_JOBS = 9;
// Variant 1 differs from variant 0 in every salary by this much.
constexpr std::int64_t VARIANT_OFFSET = 7;

// Each table with the order that makes its listing stable.
constexpr const char* TABLE_LISTINGS[] = {
    "SELECT * FROM employee ORDER BY id",
    "SELECT * FROM salary ORDER BY job, step",
    "SELECT * FROM salary_file ORDER BY id",
};

}  // namespace

SalaryData churn_table(int variant, int steps) {
    SalaryData table;
    for (int job = 1; job <= CHURN_JOBS; ++job) {
        const QString name = QStringLiteral("직종%1").arg(job);
        for (int step = 1; step <= steps; ++step) {
            table[{name, step}] = 1'000'000 * job + 100 * step + VARIANT_OFFSET * variant;
        }
    }
    return table;
}

std::string integrity_check(const QString& path) {
    SQLite::Database db = read_only_connection(path);
    return db.execAndGet("PRAGMA integrity_check").getString();
}

std::string describe_store(const QString& path) {
    SQLite::Database db = read_only_connection(path);
    std::string text;
    for (const char* listing : TABLE_LISTINGS) {
        SQLite::Statement rows(db, listing);
        while (rows.executeStep()) {
            for (int column = 0; column < rows.getColumnCount(); ++column) {
                text += std::string(rows.getColumnName(column)) + '=' +
                        rows.getColumn(column).getString() + '\t';
            }
            text += '\n';
        }
        // Closes the listing of an empty table too, so a row cannot seem to belong to its
        // neighbour.
        text += "--\n";
    }
    return text;
}

}  // namespace hobong::test
