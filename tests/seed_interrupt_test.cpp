// A seed copy that is killed, or that runs out of space, never leaves a
// partial store at the store's path; the next start copies the seed afresh.
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <random>

#include "app/db.h"
#include "tests/store_worker_process.h"
#include "tests/support/robustness_fixtures.h"
#include "tests/support/store_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hobong::test {
namespace {

constexpr int BIG_SEED_MEGABYTES = 200;
constexpr int KILLS = 10;
constexpr qint64 CHUNK_BYTES = 1 << 20;

// A seed store with employees, a salary table and `megabytes` of random
// filler, so that copying it takes long enough to be interrupted.
void make_seed(const QString& path, int megabytes) {
    {
        Database db(path);
        db.add_employee({QStringLiteral("김하나"), QStringLiteral("직종1"), 3, 2019, 3, 2});
        db.add_employee({QStringLiteral("박둘"), QStringLiteral("직종2"), 9, 2021, 1, 7});
        db.save_salary_table({{{QStringLiteral("직종1"), 1}, 2'000'000}});
    }
    SQLite::Database raw = test::other_connection(path);
    raw.exec("CREATE TABLE filler (data BLOB)");
    SQLite::Transaction transaction(raw);
    SQLite::Statement insert(raw, "INSERT INTO filler (data) VALUES (randomblob(?))");
    for (int megabyte = 0; megabyte < megabytes; ++megabyte) {
        insert.bind(1, static_cast<std::int64_t>(CHUNK_BYTES));
        insert.exec();
        insert.reset();
    }
    transaction.commit();
}

bool same_bytes(const QString& a, const QString& b) {
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) ||
        first.size() != second.size()) {
        return false;
    }
    while (!first.atEnd()) {
        if (first.read(CHUNK_BYTES) != second.read(CHUNK_BYTES)) {
            return false;
        }
    }
    return true;
}

// A seed in one folder and the store's path in another, empty one, so that
// anything a copy leaves behind shows up in the store's folder.
class SeedCopy : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("seed")));
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("store")));
    }

    QStringList store_folder_entries() const {
        return QDir(store_folder_)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The next start: seed when nothing is there, then open.
    void start_and_expect_exact_copy() {
        ensure_db_seeded(path_, seed_);
        ASSERT_TRUE(same_bytes(path_, seed_)) << "the store is not an exact copy of the seed";
        Database db(path_);
        EXPECT_EQ(db.list_employees().size(), 2u);
        EXPECT_EQ(db.get_salary(QStringLiteral("직종1"), 1), 2'000'000);
    }

    TempDir dir_;
    const QString seed_ = dir_.file(QStringLiteral("seed/seed_data.db"));
    const QString store_folder_ = dir_.file(QStringLiteral("store"));
    const QString path_ = dir_.file(QStringLiteral("store/pay_data.db"));
};

TEST_F(SeedCopy, KilledCopyNeverLeavesPartialStore) {
    make_seed(seed_, BIG_SEED_MEGABYTES);

    // One copy left to finish tells how long the kills may wait.
    QElapsedTimer copying;
    {
        StoreWorker worker({QStringLiteral("seed"), path_, seed_});
        ASSERT_TRUE(worker.wait_for_line(QStringLiteral("copying"), HANG_GUARD_MS));
        copying.start();
        ASSERT_TRUE(worker.wait_for_line(QStringLiteral("copied"), HANG_GUARD_MS))
            << worker.errors().toStdString();
    }
    const int copy_ms = int(copying.elapsed());
    ASSERT_TRUE(QFile::remove(path_));

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> kill_delay_ms(0, copy_ms);
    std::printf("a whole copy took %d ms; kill delays seeded with %u\n", copy_ms, seed);

    int interrupted = 0;
    int left_behind = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill << ", seed " << seed);
        StoreWorker worker({QStringLiteral("seed"), path_, seed_});
        ASSERT_TRUE(worker.wait_for_line(QStringLiteral("copying"), HANG_GUARD_MS));
        QThread::msleep(kill_delay_ms(random));
        worker.kill();

        if (QFile::exists(path_)) {
            ASSERT_TRUE(same_bytes(path_, seed_)) << "a partial copy lies at the store's path";
        } else {
            ++interrupted;
        }
        ASSERT_NO_FATAL_FAILURE(start_and_expect_exact_copy());

        // Back to a first run for the next kill.
        const QStringList entries = store_folder_entries();
        left_behind += int(entries.size()) - 1;
        for (const QString& entry : entries) {
            ASSERT_TRUE(QFile::remove(QDir(store_folder_).filePath(entry)));
        }
    }
    std::printf("%d of %d kills came before the store was in place; %d files left behind\n",
                interrupted, KILLS, left_behind);
}

TEST_F(SeedCopy, CopyOutOfSpaceFailsAndLeavesNothing) {
    constexpr int SEED_MEGABYTES = 4;
    make_seed(seed_, SEED_MEGABYTES);

    // The helper may write files of at most 1 MiB, as if the disk were full.
    StoreWorker worker({QStringLiteral("seed"), path_, seed_, QString::number(CHUNK_BYTES)});
    ASSERT_TRUE(worker.wait_for_line(QStringLiteral("copying"), HANG_GUARD_MS))
        << worker.errors().toStdString();
    ASSERT_TRUE(worker.wait_for_exit(HANG_GUARD_MS));
    EXPECT_EQ(worker.exit_code(), WORKER_OPERATION_FAILED)
        << "the failed copy was not reported as a failure";
    EXPECT_TRUE(store_folder_entries().isEmpty())
        << "the failed copy left " << store_folder_entries().join(u' ').toStdString();

    start_and_expect_exact_copy();
}

}  // namespace
}  // namespace hobong::test
