// Two processes on one store: a change that meets the other's write lock
// waits about five seconds, fails as SQLITE_BUSY and leaves nothing behind.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <functional>

#include "app/db.h"
#include "tests/robustness_fixtures.h"
#include "tests/store_fixtures.h"
#include "tests/store_worker_process.h"
#include "tests/support/temp_dir.h"

namespace hobong::test {
namespace {

constexpr int LOCK_HOLD_MS = 7'000;
constexpr int WORKER_TIMEOUT_MS = 20'000;
// The store waits 5 s for a lock; scheduling may stretch that a little.
constexpr qint64 MIN_WAIT_MS = 4'500;
constexpr qint64 MAX_WAIT_MS = 6'500;

const QString STAFF_NAME = QStringLiteral("김하나");

struct BlockedChange {
    const char* name;
    std::function<void(Database&)> change;
};

void PrintTo(const BlockedChange& change, std::ostream* out) {
    *out << change.name;
}

class StoreTwoProcesses : public testing::TestWithParam<BlockedChange> {};

TEST_P(StoreTwoProcesses, ChangeWaitsFailsBusyAndLeavesNothing) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("pay_data.db"));
    Database db(path);
    db.add_employee(STAFF_NAME, QStringLiteral("직종1"), 3, 2019, 3, 2);
    db.save_salary_table({{{QStringLiteral("직종1"), 1}, 2'000'000}});

    StoreWorker holder({QStringLiteral("lock"), path, QString::number(LOCK_HOLD_MS)});
    ASSERT_TRUE(holder.wait_for_line(QStringLiteral("locked"), WORKER_TIMEOUT_MS))
        << holder.errors().toStdString();

    QElapsedTimer waited;
    waited.start();
    try {
        GetParam().change(db);
        FAIL() << "the change went through while another process held the lock";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.name(), "SQLITE_BUSY") << error.what();
    }
    EXPECT_GE(waited.elapsed(), MIN_WAIT_MS);
    EXPECT_LE(waited.elapsed(), MAX_WAIT_MS);
    EXPECT_TRUE(holder.running()) << "the lock was released before the change gave up";

    ASSERT_TRUE(holder.wait_for_exit(WORKER_TIMEOUT_MS));
    ASSERT_EQ(holder.exit_code(), 0) << holder.errors().toStdString();
    const QString holder_view = holder.output().section(QStringLiteral("committed\n"), 1);
    EXPECT_EQ(holder_view.toStdString(), describe_store(path));

    // The holder's employee arrived; the failed change left no trace.
    const std::vector<EmployeeRecord> staff = db.list_employees();
    ASSERT_EQ(staff.size(), 2u);
    EXPECT_EQ(staff[0].name, STAFF_NAME);
    EXPECT_EQ(staff[1].name, OUTSIDE_EMPLOYEE);
    EXPECT_EQ(read_salary_rows(path), (SalaryData{{{QStringLiteral("직종1"), 1}, 2'000'000}}));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StoreTwoProcesses,
    testing::Values(BlockedChange{"add_employee",
                                  [](Database& db) {
                                      db.add_employee(QStringLiteral("막힌사람"),
                                                      QStringLiteral("직종1"), 5, 2020, 1, 1);
                                  }},
                    BlockedChange{"save_salary_table",
                                  [](Database& db) { db.save_salary_table(churn_table(1)); }}),
    [](const testing::TestParamInfo<BlockedChange>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hobong::test
