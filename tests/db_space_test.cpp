// What the salary table takes in the store file: the bound the reader counts
// holds what SQLite writes, and a replacement that frees most of the file
// gives the space back.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <QFileInfo>
#include <cstdint>
#include <string>

#include "app/db.h"
#include "tests/support/named_row.h"
#include "tests/support/store_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hobong {
namespace {

// Integers beyond 2^47 take SQLite's widest form, eight bytes.
constexpr std::int64_t WIDE = std::int64_t{1} << 62;
constexpr int JOBS = 2;
// What the estimate leaves out: the last, partly filled page of each level
// of the table's and the index's b-trees.
constexpr std::int64_t UNCOUNTED_PAGES = 8;

// A job name of exactly `bytes` bytes of UTF-8: Hangul (3 bytes each), then
// ASCII to make up the rest, the job's number last.
QString job_name(int bytes, int job) {
    const QString number = QString::number(job);
    const int rest = bytes - int(number.size());
    return QString(rest / 3, QChar(0xAC00 + job)) + QString(rest % 3, u'j') + number;
}

SalaryData wide_table(int name_bytes, int values_per_job) {
    SalaryData table;
    for (int job = 0; job < JOBS; ++job) {
        for (int i = 0; i < values_per_job; ++i) {
            table[{job_name(name_bytes, job), WIDE + i}] = WIDE + i;
        }
    }
    return table;
}

// The bytes of the store file that SQLite uses (its free pages left out).
std::int64_t used_bytes(const QString& path) {
    SQLite::Database db = test::read_only_connection(path);
    const std::int64_t pages = db.execAndGet("PRAGMA page_count").getInt64() -
                               db.execAndGet("PRAGMA freelist_count").getInt64();
    return pages * db.execAndGet("PRAGMA page_size").getInt64();
}

struct SizeCase : test::NamedRow {
    int name_bytes;
    int values_per_job;
};

class StoredSalaryBytes : public testing::TestWithParam<SizeCase> {};

// Names around where SQLite moves part of a cell to overflow pages: beyond
// some 1,000 bytes in the index, 4,061 in the table; up to 4,000 bytes is
// the longest job name the reader takes (1,000 characters of four bytes).
TEST_P(StoredSalaryBytes, HoldWhatSQLiteWritesForTheTableAndItsIndex) {
    const int name_bytes = GetParam().name_bytes;
    const int values_per_job = GetParam().values_per_job;
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("pay_data.db"));
    Database db(path);
    const std::int64_t empty = used_bytes(path);
    db.save_salary_table(wide_table(name_bytes, values_per_job));
    const std::int64_t written = used_bytes(path) - empty;
    const auto counted =
        std::int64_t(JOBS * stored_salary_bytes(std::uint64_t(name_bytes), values_per_job));
    EXPECT_LE(written, counted + UNCOUNTED_PAGES * 4096);
    // An upper bound, yet not one that refuses far smaller tables.
    EXPECT_LE(counted, 3 * written);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredSalaryBytes,
                         testing::Values(SizeCase{"one_byte", 1, 3000},
                                         SizeCase{"real_job_names", 22, 3000},
                                         SizeCase{"short_of_index_overflow", 960, 400},
                                         SizeCase{"index_overflow", 1010, 400},
                                         SizeCase{"one_row_a_page", 3000, 300},
                                         SizeCase{"table_overflow", 4000, 300}),
                         test::row_name);

// The case that once made 195 MB: 16 job names of 1,000 Hangul characters
// and 22,240 values. Beyond 128 MiB, as the reader's bound refuses it.
TEST(StoredSalaryBytesOfLongNames, CountTheNameInTheRowAndAgainInTheIndex) {
    const std::uint64_t per_job = stored_salary_bytes(3000, 22'240 / 16);
    EXPECT_GT(16 * per_job, std::uint64_t{195'000'000});
}

QString path_in(const test::TempDir& dir) {
    return dir.file(QStringLiteral("pay_data.db"));
}

std::int64_t file_size(const QString& path) {
    return QFileInfo(path).size();
}

TEST(StoreSpace, ReplacementThatFreesMostOfTheFileGivesTheSpaceBack) {
    test::TempDir dir;
    Database db(path_in(dir));
    db.replace_salary_table(test::full_table(5000), QStringLiteral("큰표.xlsx"));
    const std::int64_t large = file_size(path_in(dir));
    db.replace_salary_table(test::full_table(31), QStringLiteral("급여.xlsx"));
    EXPECT_LT(file_size(path_in(dir)), large / 20);
    EXPECT_EQ(test::read_salary_rows(path_in(dir)), test::full_table(31));
    EXPECT_EQ(db.get_salary_file(), QStringLiteral("급여.xlsx"));
}

// A replacement of about the same size reuses the pages it frees; the file
// neither grows nor is rewritten.
TEST(StoreSpace, ReplacementOfTheSameSizeKeepsTheFile) {
    test::TempDir dir;
    Database db(path_in(dir));
    db.save_salary_table(test::full_table(5000, 1'000'000));
    const std::int64_t size = file_size(path_in(dir));
    db.save_salary_table(test::full_table(5000, 2'000'000));
    EXPECT_EQ(file_size(path_in(dir)), size);
}

}  // namespace
}  // namespace hobong
