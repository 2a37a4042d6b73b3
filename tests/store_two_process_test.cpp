// Two processes on one store: a change that meets the other's write lock
// waits about five seconds, fails as SQLITE_BUSY and leaves nothing behind.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <future>

#include "app/db.h"
#include "tests/store_worker_process.h"
#include "tests/support/named_row.h"
#include "tests/support/robustness_fixtures.h"
#include "tests/support/store_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hobong::test {
namespace {

// The store waits this long for another's lock.
constexpr int BUSY_TIMEOUT_MS = 5'000;

// How long a plain connection that waits the busy timeout for the write lock
// takes to give up, timed on a thread of its own while the change waits for
// the same lock: what a five-second wait takes on this machine, under its
// load at that moment. -1 when it got the lock.
qint64 plain_wait_ms(const QString& path) {
    SQLite::Database connection(path.toStdString(), SQLite::OPEN_READWRITE, BUSY_TIMEOUT_MS);
    QElapsedTimer waited;
    waited.start();
    try {
        connection.exec("BEGIN IMMEDIATE");
    } catch (const SQLite::Exception&) {
        return waited.elapsed();
    }
    return -1;
}

const QString STAFF_NAME = QStringLiteral("김하나");
// Made before any test runs, so that the timed change is the store's work only.
const SalaryData REPLACEMENT = churn_table(1);

struct BlockedChange : test::NamedRow {
    std::function<void(Database&)> change;
};

class StoreTwoProcesses : public testing::TestWithParam<BlockedChange> {};

TEST_P(StoreTwoProcesses, ChangeWaitsFailsBusyAndLeavesNothing) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("pay_data.db"));
    Database db(path);
    db.add_employee({STAFF_NAME, QStringLiteral("직종1"), 3, 2019, 3, 2});
    db.save_salary_table({{{QStringLiteral("직종1"), 1}, 2'000'000}});

    // The holder keeps the lock until its input is closed.
    StoreWorker holder({QStringLiteral("lock"), path, QString::number(HANG_GUARD_MS)});
    ASSERT_TRUE(holder.wait_for_line(QStringLiteral("locked"), HANG_GUARD_MS))
        << holder.errors().toStdString();

    std::future<qint64> plain_wait = std::async(std::launch::async, plain_wait_ms, path);
    QElapsedTimer waited;
    waited.start();
    try {
        GetParam().change(db);
        FAIL() << "the change went through while another process held the lock";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.name(), "SQLITE_BUSY") << error.what();
    }
    const qint64 change_ms = waited.elapsed();
    const qint64 plain_ms = plain_wait.get();
    std::printf("the change gave up after %lld ms, a plain connection after %lld ms\n",
                static_cast<long long>(change_ms), static_cast<long long>(plain_ms));
    ASSERT_GT(plain_ms, 0) << "the plain connection took the lock";
    EXPECT_GE(change_ms, BUSY_TIMEOUT_MS * 9 / 10) << "gave up without waiting for the lock";
    EXPECT_LE(change_ms, plain_ms * 6 / 5) << "waited longer than the busy timeout";
    EXPECT_TRUE(holder.running()) << "the lock was released before the change gave up";

    holder.close_input();
    ASSERT_TRUE(holder.wait_for_exit(HANG_GUARD_MS));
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
                                      db.add_employee({QStringLiteral("막힌사람"),
                                                       QStringLiteral("직종1"), 5, 2020, 1, 1});
                                  }},
                    BlockedChange{"save_salary_table",
                                  [](Database& db) { db.save_salary_table(REPLACEMENT); }}),
    test::row_name);

}  // namespace
}  // namespace hobong::test
