// A store written beyond the process's file-size limit: the write fails as
// on a full disk, named in the report, instead of the signal ending the
// process, and the store keeps its old table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFileInfo>

#include "app/db.h"
#include "tests/store_worker_process.h"
#include "tests/support/robustness_fixtures.h"
#include "tests/support/store_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hobong::test {
namespace {

using testing::HasSubstr;

TEST(StoreFileSizeLimit, WriteBeyondItFailsAndNamesTheCause) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("pay_data.db"));
    {
        Database db(path);
        db.save_salary_table(churn_table(0));
    }
    // Room for the store as it is, but not for the journal of a replacement,
    // which holds the old table's pages.
    const qint64 limit = QFileInfo(path).size() / 8;
    StoreWorker worker({QStringLiteral("save"), path, QString::number(limit)});
    ASSERT_TRUE(worker.wait_for_exit(HANG_GUARD_MS));
    ASSERT_FALSE(worker.crashed()) << "the limit ended the process";
    EXPECT_EQ(worker.exit_code(), WORKER_OPERATION_FAILED) << worker.output().toStdString();
    const std::string report = worker.errors().toStdString();
    EXPECT_THAT(report, HasSubstr("SQLITE_IOERR_WRITE"));
    EXPECT_THAT(report, HasSubstr("EFBIG"));
    EXPECT_EQ(integrity_check(path), "ok");
    EXPECT_EQ(read_salary_rows(path), churn_table(0));
}

}  // namespace
}  // namespace hobong::test
