// Seeding the store on the first run, and the seed store that make_seed builds
// from resources/seed.sql.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "app/db.h"
#include "app/salary_table.h"
#include "tests/support/file_bytes.h"
#include "tests/support/named_row.h"
#include "tests/support/store_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hobong {
namespace {

using test::read_bytes;
using test::TempDir;
using test::write_bytes;

// Follows a seed store from its making to its use as the first store. ensure_db_seeded copies the
// seed when nothing lies at the path, leaves an existing file or link alone, and does nothing
// without a seed. The copy tests use a small read-only seed and compare bytes and folder listings,
// which would show a leftover temporary file. The listing includes QDir::System because Qt
// otherwise omits links whose target is gone. SeedTool instead runs make_seed as a separate
// process and reads its result through Database.
QStringList files_in(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot |
                                  QDir::System);
}

// A small seed store with a row in every table, made read-only as a packaged
// build's resources are.
QString make_read_only_seed(const TempDir& dir) {
    const QString seed = dir.file("seed_data.db");
    {
        // The scope closes the store, so the seed is complete on disk before its permissions
        // change and it is copied.
        Database db(seed);
        db.save_salary_table({{{QStringLiteral("관장"), 1}, 3180000}});
        db.set_salary_file(QStringLiteral("예시_급여테이블.xlsx"));
        db.add_employee({QStringLiteral("김하늘"), QStringLiteral("관장"), 3, 2020, 3, 15});
    }
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(
        QFile::setPermissions(seed, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    return seed;
}

TEST(Seeding, CopyIsByteForByteAndWritable) {
    TempDir dir;
    const QString seed = make_read_only_seed(dir);
    const QString path = dir.file("pay_data.db");

    ensure_db_seeded(path, seed);

    // Must come before the store is opened and changed below, after which the bytes would differ.
    EXPECT_EQ(read_bytes(path), read_bytes(seed));
    // The seed is read-only, so a copy that took over its permissions would refuse the first edit.
    EXPECT_TRUE(QFileInfo(path).permissions() & QFile::WriteOwner);
    EXPECT_THAT(files_in(dir.path()),
                testing::UnorderedElementsAre("pay_data.db", "seed_data.db"));  // no temp file
    Database db(path);
    db.add_employee({QStringLiteral("이준서"), QStringLiteral("기능직"), 1, 2021, 1, 3});
    // One employee came with the seed and one was just added.
    EXPECT_EQ(db.list_employees().size(), 2u);
}

struct ExistingCase : test::NamedRow {
    QByteArray bytes;
};

class SeedingOverExistingFile : public testing::TestWithParam<ExistingCase> {};

// What counts is that something lies at the path, not whether it is a usable store. Even a
// zero-length file stays empty here, though Database would later turn it into a store.
TEST_P(SeedingOverExistingFile, LeavesItAsItWas) {
    TempDir dir;
    const QString seed = make_read_only_seed(dir);
    const QString path = dir.file("pay_data.db");
    write_bytes(path, GetParam().bytes);

    ensure_db_seeded(path, seed);

    EXPECT_EQ(read_bytes(path), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeedingOverExistingFile,
                         testing::Values(ExistingCase{"zero_length", {}},
                                         ExistingCase{"any_content", "not a store at all"}),
                         test::row_name);

TEST(Seeding, DanglingLinkAtPathIsLeftAlone) {
#if defined(_WIN32)
    GTEST_SKIP() << "QFile::link makes a shortcut (.lnk) on Windows, not a symbolic link";
#endif
    TempDir dir;
    const QString seed = make_read_only_seed(dir);
    const QString path = dir.file("pay_data.db");
    // QFileInfo::exists follows links and reports false for this one, so that test alone would
    // take the path for free.
    ASSERT_TRUE(QFile::link(dir.file("gone.db"), path));

    ensure_db_seeded(path, seed);

    EXPECT_TRUE(QFileInfo(path).isSymLink());
    // Had the copy been written through the link, it would have appeared under this name.
    EXPECT_FALSE(QFileInfo::exists(dir.file("gone.db")));
}

TEST(Seeding, WithoutSeedNothingIsCreated) {
    TempDir dir;
    const QString path = dir.file("pay_data.db");
    ensure_db_seeded(path, std::nullopt);
    EXPECT_TRUE(files_in(dir.path()).isEmpty());
}

struct FailedCopyCase : test::NamedRow {
    const char* seed;  // inside the test folder; empty: a real seed
    const char* path;  // inside the test folder
};

class FailedSeedCopy : public testing::TestWithParam<FailedCopyCase> {};

TEST_P(FailedSeedCopy, LeavesNothingBehind) {
    TempDir dir;
    const FailedCopyCase& c = GetParam();
    const QString seed = *c.seed ? dir.file(c.seed) : make_read_only_seed(dir);
    // Taken after the seed is made, so that the seed is in both listings and a difference can come
    // only from the copy.
    const QStringList before = files_in(dir.path());
    const QString path = dir.file(c.path);
    try {
        ensure_db_seeded(path, seed);
        FAIL() << "the failed copy went unnoticed";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.name(), "SEED_COPY");
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    // Finds a half-written temporary file or a newly made target folder, which the check of the
    // path alone would miss.
    EXPECT_EQ(files_in(dir.path()), before);
}

// The cases fail at different points: a source that does not exist, a source that exists but is
// the test folder itself, and a good source whose target folder is absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedSeedCopy,
    testing::Values(FailedCopyCase{"seed_missing", "no_seed.db", "pay_data.db"},
                    FailedCopyCase{"seed_is_a_folder", ".", "pay_data.db"},
                    FailedCopyCase{"target_folder_missing", "", "missing/pay_data.db"}),
    test::row_name);

// make_seed run on the real seed SQL, as the packaged build runs it.
class SeedTool : public testing::Test {
protected:
    // Gives the tool's exit code, or -1 if it did not start, ran past the time limit or crashed.
    int run_make_seed(const QString& out) {
        QProcess tool;
        tool.start(QStringLiteral(HOBONG_MAKE_SEED), {QStringLiteral(HOBONG_SEED_SQL), out});
        // Waits at most 60 seconds. It also returns false when the program could not be started.
        if (!tool.waitForFinished(60'000)) {
            ADD_FAILURE() << "make_seed did not finish";
            return -1;
        }
        // QProcess gives a meaningful exit code only after a normal exit.
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }

    // Must be declared before out_, whose initializer uses it. out_ is just a path; the file
    // appears when the tool or a test writes it.
    TempDir dir_;
    QString out_ = dir_.file("seed_data.db");
};

TEST_F(SeedTool, BuildsACompleteSampleStore) {
    ASSERT_EQ(run_make_seed(out_), 0);
    Database db(out_);

    for (const QString& job : JOB_TYPES) {
        SCOPED_TRACE(job.toStdString());
        EXPECT_EQ(db.max_step(job), MAX_STEP);
        // Starting from 0 makes the first salary positive, and each later step must pay more than
        // the one before.
        std::int64_t previous = 0;
        for (int step = 1; step <= MAX_STEP; ++step) {
            const std::optional<std::int64_t> salary = db.get_salary(job, step);
            ASSERT_TRUE(salary) << "step " << step;
            EXPECT_GT(*salary, previous) << "step " << step;
            previous = *salary;
        }
    }
    SQLite::Database other = test::other_connection(out_);
    // The loop has found a salary for each job and step, so an equal count rules out rows beyond
    // those.
    EXPECT_EQ(test::count_rows(other, "salary"), JOB_TYPES.size() * MAX_STEP);
    EXPECT_EQ(db.get_salary_file(), QStringLiteral("예시_급여테이블.xlsx"));

    const std::vector<EmployeeRecord> employees = db.list_employees();
    EXPECT_EQ(employees.size(), 8u);
    for (const EmployeeRecord& e : employees) {
        SCOPED_TRACE(e.name.toStdString());
        EXPECT_TRUE(JOB_TYPES.contains(e.job));
        EXPECT_GE(e.raise_month, 1);
        EXPECT_LE(e.raise_month, 12);
        EXPECT_GE(e.base_month, 1);
        EXPECT_LE(e.base_month, 12);
        EXPECT_GE(e.base_step, 1);
        EXPECT_LE(e.base_step, MAX_STEP);
    }
}

TEST_F(SeedTool, RefusesToAddToAnExistingFile) {
    // The content is no database, so the test shows that the tool leaves whatever it finds at the
    // output path unchanged.
    write_bytes(out_, "an earlier build");
    EXPECT_NE(run_make_seed(out_), 0);
    EXPECT_EQ(read_bytes(out_), QByteArray("an earlier build"));
}

}  // namespace
}  // namespace hobong
