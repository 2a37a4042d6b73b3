// Opening the store: the tables of a new store, stores of earlier layouts, and
// files that cannot be a store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "app/db.h"
#include "tests/support/file_bytes.h"
#include "tests/support/named_row.h"
#include "tests/support/robustness_fixtures.h"
#include "tests/support/store_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hobong {
namespace {

using test::ColumnInfo;
using test::other_connection;
using test::read_bytes;
using test::table_info;
using test::TempDir;
using testing::HasSubstr;

// Each row is a column's name, type, NOT NULL flag, default and place in the primary key, 0 for a
// column outside it: job and step are the first and second key columns. Layouts are compared as
// vectors, so the order of the columns counts too.
const std::vector<ColumnInfo> SALARY_LAYOUT = {
    {"job", "TEXT", true, std::nullopt, 1},
    {"step", "INTEGER", true, std::nullopt, 2},
    {"salary", "INTEGER", true, std::nullopt, 0},
};

// The default is the SQL text "1", not a number. SQLite adds a NOT NULL column to a table that has
// rows only with a default that is not null. Kept apart from the layout because the upgrade test
// looks for this column in another place.
const ColumnInfo BASE_MONTH_COLUMN{"base_month", "INTEGER", true, "1", 0};

// The id is not flagged NOT NULL because its declaration, INTEGER PRIMARY KEY, does not say so;
// SQLite still gives each row an id.
const std::vector<ColumnInfo> EMPLOYEE_LAYOUT = {
    {"id", "INTEGER", false, std::nullopt, 1},
    {"name", "TEXT", true, std::nullopt, 0},
    {"job", "TEXT", true, std::nullopt, 0},
    {"raise_month", "INTEGER", true, std::nullopt, 0},
    {"base_year", "INTEGER", true, std::nullopt, 0},
    BASE_MONTH_COLUMN,
    {"base_step", "INTEGER", true, std::nullopt, 0},
};

const std::vector<ColumnInfo> SALARY_FILE_LAYOUT = {
    {"id", "INTEGER", false, std::nullopt, 1},
    {"filename", "TEXT", true, std::nullopt, 0},
};

// Tables as earlier versions of the program made them.
constexpr const char* SALARY_BY_YEAR =
    "CREATE TABLE salary (year INTEGER NOT NULL, job TEXT NOT NULL, step INTEGER NOT NULL, "
    "salary INTEGER NOT NULL, PRIMARY KEY (year, job, step));"
    "INSERT INTO salary VALUES (2023, '관장', 1, 3000000);";
// The year is the key here, so the table can hold a file name for each year, where the current one
// holds a single row with id 1.
constexpr const char* SALARY_FILE_BY_YEAR =
    "CREATE TABLE salary_file (year INTEGER PRIMARY KEY, filename TEXT NOT NULL);"
    "INSERT INTO salary_file VALUES (2023, '2023년.xlsx');";
constexpr const char* EMPLOYEE_WITHOUT_BASE_MONTH =
    "CREATE TABLE employee (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
    "job TEXT NOT NULL, raise_month INTEGER NOT NULL, base_year INTEGER NOT NULL, "
    "base_step INTEGER NOT NULL);"
    "INSERT INTO employee (name, job, raise_month, base_year, base_step) "
    "VALUES ('김하늘', '관장', 3, 2020, 15), ('이준서', '기능직', 11, 2018, 2);";

// Tables of the current layout, with a row each.
constexpr const char* CURRENT_SALARY =
    "CREATE TABLE salary (job TEXT NOT NULL, step INTEGER NOT NULL, salary INTEGER NOT NULL, "
    "PRIMARY KEY (job, step));"
    "INSERT INTO salary VALUES ('관리직', 2, 2078000);";
constexpr const char* CURRENT_SALARY_FILE =
    "CREATE TABLE salary_file (id INTEGER PRIMARY KEY CHECK (id = 1), filename TEXT NOT NULL);"
    "INSERT INTO salary_file VALUES (1, '급여.xlsx');";

// The rows of EMPLOYEE_WITHOUT_BASE_MONTH as they must read after the upgrade: (3, 2020, 15)
// becomes (3, 2020, 1, 15), with the base month put before the step. The last number is the id, 1
// and 2 in the order of insertion.
const std::vector<EmployeeRecord> EMPLOYEES_WITH_MONTH_ONE = {
    {{QStringLiteral("김하늘"), QStringLiteral("관장"), 3, 2020, 1, 15}, 1},
    {{QStringLiteral("이준서"), QStringLiteral("기능직"), 11, 2018, 1, 2}, 2},
};

// The connection closes on return, so that the store opened next by the test finds a finished file
// and no lock. One exec runs all the statements in the string.
void build_store(const QString& path, const std::string& sql) {
    SQLite::Database db = other_connection(path);
    db.exec(sql);
}

// Gives the CREATE statement as SQLite stored it, or an empty string when there is no such table,
// which then fails any search for a substring in it.
std::string table_sql(SQLite::Database& db, const std::string& table) {
    SQLite::Statement query(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.bind(1, table);
    return query.executeStep() ? query.getColumn("sql").getString() : std::string();
}

void expect_layout(const QString& path, const std::string& table,
                   const std::vector<ColumnInfo>& layout) {
    SQLite::Database db = other_connection(path);
    EXPECT_EQ(table_info(db, table), layout) << table;
}

void expect_current_layout(const QString& path) {
    expect_layout(path, "salary", SALARY_LAYOUT);
    expect_layout(path, "employee", EMPLOYEE_LAYOUT);
    expect_layout(path, "salary_file", SALARY_FILE_LAYOUT);
    // The column list shows neither AUTOINCREMENT nor a CHECK, so a table that lost one of them
    // would pass the layout checks above; only the stored SQL tells.
    SQLite::Database db = other_connection(path);
    EXPECT_THAT(table_sql(db, "employee"), HasSubstr("AUTOINCREMENT"));
    EXPECT_THAT(table_sql(db, "salary_file"), HasSubstr("CHECK (id = 1)"));
}

// Hidden entries and folders are listed too, so that a file left behind under any name shows up.
QStringList files_in(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(NewStore, HasTheThreeTablesEmpty) {
    TempDir dir;
    const QString path = dir.file("pay_data.db");
    {
        // The inner block closes the store first, so the layout is read from what was left on
        // disk.
        Database db(path);
        EXPECT_FALSE(db.has_table());
        EXPECT_FALSE(db.get_salary_file());
        EXPECT_TRUE(db.list_employees().empty());
    }
    expect_current_layout(path);
}

TEST(NewStore, ZeroLengthFileBecomesAnEmptyStore) {
    TempDir dir;
    const QString path = dir.file("pay_data.db");
    // SQLite takes a file of no bytes as an empty database, unlike one with foreign content, so
    // opening it must create the tables instead of failing.
    test::write_bytes(path, {});
    Database(path).close();
    expect_current_layout(path);
}

TEST(NewStore, SalaryFileRowOtherThanOneIsRefused) {
    TempDir dir;
    const QString path = dir.file("pay_data.db");
    Database db(path);
    SQLite::Database other = other_connection(path);
    try {
        other.exec("INSERT INTO salary_file (id, filename) VALUES (2, 'x.xlsx')");
        FAIL() << "the database took a second salary_file row";
    } catch (const SQLite::Exception& e) {
        // The extended code tells a CHECK failure from the other constraints. The table is empty
        // and both columns are given, so neither a duplicate key nor a missing value could be the
        // cause.
        EXPECT_EQ(e.getExtendedErrorCode(), SQLITE_CONSTRAINT_CHECK);
    }
    EXPECT_EQ(test::count_rows(other, "salary_file"), 0);
}

TEST(UnusableStoreFile, FileThatIsNoDatabaseFailsAndStaysAsItWas) {
    TempDir dir;
    const QString path = dir.file("pay_data.db");
    // A spreadsheet export saved under the store's name.
    const QByteArray csv =
        QStringLiteral("이름,직종,승급월\n김하늘,관장,3\n이준서,기능직,11\n").repeated(20).toUtf8();
    test::write_bytes(path, csv);
    try {
        Database db(path);
        FAIL() << "opened a file that is no database";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.name(), "SQLITE_NOTADB");
        EXPECT_THAT(e.what(), HasSubstr("pay_data.db"));
    }
    EXPECT_EQ(read_bytes(path), csv);
    EXPECT_EQ(files_in(dir.path()), QStringList{"pay_data.db"});  // no journal left either
}

// Damage to a page that every read passes over: only a check of the whole
// store finds it. Where in the store, and which bits flip.
struct DamageCase : test::NamedRow {
    // The table or index whose root page is damaged.
    const char* btree;
    // Finds the byte to damage from the page's content, counted from the start of the page; a
    // negative result means that it was not found and stops the test.
    std::function<qsizetype(const QByteArray& page)> offset_in_page;
    // The bits to flip in that byte.
    char mask;
};

class DamagedStore : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, FailsToOpenAndStaysAsItWas) {
    TempDir dir;
    const QString path = dir.file("pay_data.db");
    {
        Database db(path);
        db.add_employee({QStringLiteral("김하나"), QStringLiteral("관장"), 3, 2019, 3, 2});
        db.add_employee({QStringLiteral("Lee Dul"), QStringLiteral("기능직"), 9, 2021, 1, 7});
        db.save_salary_table({{{QStringLiteral("관장"), 1}, 3'000'000},
                              {{QStringLiteral("관장"), 2}, 3'100'000},
                              {{QStringLiteral("기능직"), 1}, 2'000'000}});
    }
    // With so few rows each tree fits on one page, so the root page holds the entries themselves
    // and not just pointers to other pages. The block above has closed the store, so the page is
    // in the file.
    const test::StorePage page = test::root_page(path, GetParam().btree);
    const qsizetype offset = GetParam().offset_in_page(page.bytes);
    ASSERT_GE(offset, 0);
    test::flip_bits(path, page.file_offset + offset, GetParam().mask);
    // Guards the case itself: if plain reads already failed, the test would not show that opening
    // checks the whole store.
    ASSERT_NO_THROW(test::describe_store(path)) << "the damage shows in plain reads";
    const QByteArray damaged = read_bytes(path);
    try {
        Database db(path);
        FAIL() << "opened a damaged store";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.name(), "SQLITE_CORRUPT");
        EXPECT_THAT(e.what(), HasSubstr("pay_data.db"));
        EXPECT_THAT(e.what(), HasSubstr("damaged"));
    }
    EXPECT_EQ(read_bytes(path), damaged);
}

// In the first case, byte 7 of the page is that count, as a page other than the file's first
// starts with its b-tree header. The second case names the index that SQLite makes by itself for
// the primary key of salary.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore,
                         testing::Values(
                             // The page header's count of fragmented free bytes, which reads
                             // never use.
                             DamageCase{"employee_free_bytes", "employee",
                                        [](const QByteArray&) { return 7; }, 0x03},
                             // One bit of a job name in the primary-key index only: the table
                             // still reads, while a look-up by job and step would miss the row.
                             DamageCase{"index_job_name", "sqlite_autoindex_salary_1",
                                        [](const QByteArray& page) {
                                            const qsizetype name =
                                                page.indexOf(QStringLiteral("관장").toUtf8());
                                            // The name is 6 bytes in UTF-8, so + 5 is its last
                                            // byte: 0xA5 becomes 0xA4, which is still valid text
                                            // but another syllable, and the entry no longer
                                            // matches its row. A name not found stays -1 for the
                                            // test to catch.
                                            return name < 0 ? name : name + 5;
                                        },
                                        0x01}),
                         test::row_name);

TEST(UnusableStoreFile, FolderThatIsAFileFails) {
    TempDir dir;
    test::write_bytes(dir.file("plain"), "not a folder");
    try {
        Database db(dir.file("plain/pay_data.db"));
        FAIL() << "opened a store below a regular file";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.name(), "SQLITE_CANTOPEN");
    }
}

TEST(UnusableStoreFile, ReadOnlyFolderWithoutStoreFails) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no folder permission bits: a read-only folder still takes "
                    "new files";
#else
    if (geteuid() == 0) {
        GTEST_SKIP() << "running as root, whom folder permissions do not stop from writing";
    }
#endif
    TempDir dir;
    const QString folder = dir.file("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    // Reading and entering stay allowed, so that the folder can still be listed below; only
    // creating files in it is refused.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_THROW(Database(folder + "/pay_data.db"), StoreError);
    EXPECT_TRUE(files_in(folder).isEmpty());
    // Write permission comes back so that nothing in the folder resists deletion. The two checks
    // above are EXPECTs, which let the test reach this line even when they fail.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(EarlierLayout, SalaryKeptByYearIsReplacedByAnEmptyTable) {
    TempDir dir;
    const QString path = dir.file("pay_data.db");
    build_store(path,
                std::string(SALARY_BY_YEAR) + EMPLOYEE_WITHOUT_BASE_MONTH + CURRENT_SALARY_FILE);
    Database db(path);
    EXPECT_FALSE(db.has_table());
    // The old table has a salary for this very job and step, under 2023: finding none shows that
    // its rows were dropped, not carried over without their year.
    EXPECT_FALSE(db.get_salary(QStringLiteral("관장"), 1));
    EXPECT_EQ(db.list_employees(), EMPLOYEES_WITH_MONTH_ONE);
    EXPECT_EQ(db.get_salary_file(), QStringLiteral("급여.xlsx"));  // its own step, untouched
    expect_layout(path, "salary", SALARY_LAYOUT);
}

TEST(EarlierLayout, SalaryFileKeptByYearIsReplacedByAnEmptyTable) {
    TempDir dir;
    const QString path = dir.file("pay_data.db");
    // The reverse of the test above: here the salary table is current and only the file name is
    // kept by year, so each table's upgrade is seen to leave the other's rows alone.
    build_store(path, std::string(CURRENT_SALARY) + SALARY_FILE_BY_YEAR);
    Database db(path);
    EXPECT_FALSE(db.get_salary_file());
    EXPECT_EQ(db.get_salary(QStringLiteral("관리직"), 2), 2078000);  // its own step, untouched
    expect_layout(path, "salary_file", SALARY_FILE_LAYOUT);
}

TEST(EarlierLayout, EmployeeWithoutBaseMonthGainsItLastAsOne) {
    TempDir dir;
    const QString path = dir.file("pay_data.db");
    build_store(path, EMPLOYEE_WITHOUT_BASE_MONTH);
    Database db(path);
    EXPECT_EQ(db.list_employees(), EMPLOYEES_WITH_MONTH_ONE);

    SQLite::Database other = other_connection(path);
    const std::vector<ColumnInfo> columns = table_info(other, "employee");
    // The whole layout cannot be compared: the added column comes after base_step here, but before
    // it in a new store. The size is asserted first, since back() needs a vector that is not
    // empty.
    ASSERT_EQ(columns.size(), EMPLOYEE_LAYOUT.size());
    EXPECT_EQ(columns.back(), BASE_MONTH_COLUMN);
}

TEST(EarlierLayout, OpeningAgainChangesNothing) {
    TempDir dir;
    const QString path = dir.file("pay_data.db");
    build_store(path,
                std::string(SALARY_BY_YEAR) + SALARY_FILE_BY_YEAR + EMPLOYEE_WITHOUT_BASE_MONTH);
    Database(path).close();  // upgrades
    // Taken after the first close, with all three tables upgraded. Comparing bytes instead of rows
    // also catches a second upgrade that leaves the same rows in a file written differently.
    const QByteArray upgraded = read_bytes(path);
    Database(path).close();
    EXPECT_EQ(read_bytes(path), upgraded);
}

}  // namespace
}  // namespace hobong
