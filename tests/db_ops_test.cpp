// The store's operations: the salary table, its workbook name and the
// employees, on a store of the current layout and on one upgraded from the
// layout without base_month.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>
#include <QElapsedTimer>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/db.h"
#include "tests/support/named_row.h"
#include "tests/support/store_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hobong {
namespace {

using test::other_connection;
using test::read_salary_rows;
using test::TempDir;

constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();

// Hangul job names, so the look-ups run on non-ASCII text. LOOSE_TABLES spells the first one again
// in its SQL, and the two must stay the same or the reads there find no rows.
const QString DIRECTOR = QStringLiteral("관장");
const QString TECHNICIAN = QStringLiteral("기능직");

// Builds a table for one job with both ends included; a step's salary is base + step * 1000, so
// step 7 on a base of 3000000 pays 3007000. The last step must be below MAX, because the loop
// counts one past it.
SalaryData steps_of(const QString& job, std::int64_t first, std::int64_t last, std::int64_t base) {
    SalaryData data;
    for (std::int64_t step = first; step <= last; ++step) {
        data[{job, step}] = base + step * 1000;
    }
    return data;
}

enum class Layout { current, without_base_month };

// Also used as the suffix of the test names, where gtest takes just letters, digits and
// underscores.
const char* layout_name(Layout layout) {
    return layout == Layout::current ? "current" : "without_base_month";
}

// gtest finds this operator through the namespace of Layout and uses it to print the parameter of
// a failing test.
std::ostream& operator<<(std::ostream& out, Layout layout) {
    return out << layout_name(layout);
}

// Gives each test a new store in its own directory and runs it once per layout, so that an
// upgraded store has to behave exactly like a new one.
class Store : public testing::TestWithParam<Layout> {
protected:
    // The old employee table must be in the file before the Database opens it, since opening is
    // what brings the layout up to date. The other tables are not made here, so opening has to
    // supply them as well. The helper connection is a temporary and is closed before db_ opens.
    void SetUp() override {
        if (GetParam() == Layout::without_base_month) {
            other_connection(path_).exec(
                "CREATE TABLE employee (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                "name TEXT NOT NULL, job TEXT NOT NULL, raise_month INTEGER NOT NULL, "
                "base_year INTEGER NOT NULL, base_step INTEGER NOT NULL)");
        }
        db_ = std::make_unique<Database>(path_);
    }

    // Adds an employee with fixed numbers (raise month 3, reference May 2020, step 4) and returns
    // the record with the id the store gave it. The id is found as the highest in the list, which
    // relies on ids growing with each insert; the last entry would not do, as the list is ordered
    // by name.
    EmployeeRecord add(const QString& name, const QString& job = DIRECTOR) {
        db_->add_employee({name, job, 3, 2020, 5, 4});
        const std::vector<EmployeeRecord> all = db_->list_employees();
        std::int64_t newest = 0;
        for (const EmployeeRecord& e : all) {
            newest = std::max(newest, e.id);
        }
        return EmployeeRecord{{name, job, 3, 2020, 5, 4}, newest};
    }

    // Declaration order matters: path_ is built from dir_, and members are destroyed in reverse,
    // so db_ lets go of the file before dir_ goes.
    TempDir dir_;
    QString path_ = dir_.file("pay_data.db");
    std::unique_ptr<Database> db_;
};

INSTANTIATE_TEST_SUITE_P(Layouts, Store,
                         testing::Values(Layout::current, Layout::without_base_month),
                         [](const auto& info) { return std::string(layout_name(info.param)); });

// The getters return optionals, so these checks ask whether a value is present, not whether it is
// zero. has_table means that there are salary rows; an empty salary table counts as none.
TEST_P(Store, FreshStoreHasNothing) {
    EXPECT_FALSE(db_->has_table());
    EXPECT_FALSE(db_->get_salary(DIRECTOR, 1));
    EXPECT_FALSE(db_->max_step(DIRECTOR));
    EXPECT_FALSE(db_->get_salary_file());
    EXPECT_TRUE(db_->list_employees().empty());
}

TEST_P(Store, SavedTableAnswersExactLookUps) {
    // Besides a plain run of steps the table has a negative step, step 0, gaps, and steps and
    // salaries at the ends of 64 bits.
    SalaryData data = steps_of(DIRECTOR, 1, 25, 3000000);
    data[{TECHNICIAN, -3}] = MIN;
    data[{TECHNICIAN, MAX}] = MAX;
    data[{TECHNICIAN, 0}] = 0;
    db_->save_salary_table(data);

    EXPECT_TRUE(db_->has_table());
    // Reads the rows back by path instead of through db_, so a mistake shared by its writes and
    // reads cannot hide.
    EXPECT_EQ(read_salary_rows(path_), data);
    EXPECT_EQ(db_->get_salary(DIRECTOR, 7), 3007000);
    EXPECT_EQ(db_->get_salary(TECHNICIAN, 0), 0);  // a salary of 0 is no absence
    EXPECT_FALSE(db_->get_salary(DIRECTOR, 26));
    // Job names are matched as they are: a leading space or a trailing ideographic space makes
    // another job. Trimming has to happen before the look-up if it is wanted.
    EXPECT_FALSE(db_->get_salary(QStringLiteral(" 관장"), 7));
    EXPECT_FALSE(db_->get_salary(QStringLiteral("관장\u3000"), 7));
    EXPECT_FALSE(db_->get_salary(QStringLiteral("Clerk"), 1));
    EXPECT_EQ(db_->max_step(DIRECTOR), 25);  // not the template's 31
    EXPECT_EQ(db_->max_step(TECHNICIAN), MAX);
    EXPECT_FALSE(db_->get_salary_file());  // rows without a recorded workbook
}

// A job read whole answers as the single look-ups do.
TEST_P(Store, JobReadWholeAnswersAsTheSingleLookUps) {
    SalaryData data = steps_of(DIRECTOR, 1, 25, 3000000);
    data[{TECHNICIAN, -3}] = MIN;
    data[{TECHNICIAN, MAX}] = MAX;
    data[{TECHNICIAN, 0}] = 0;
    db_->save_salary_table(data);

    // The last job is not in the table, so the comparison also covers a job without rows, where
    // both ways have to report no highest step.
    for (const QString& job : {DIRECTOR, TECHNICIAN, QStringLiteral("Clerk")}) {
        SCOPED_TRACE(job.toStdString());
        const JobSalaries salaries = db_->job_salaries(job);
        EXPECT_EQ(salaries.max_step(), db_->max_step(job));
        // Hits, gaps and both limits: for the first job steps 1, 7 and 25 exist, for the second
        // -3, 0 and MAX. Comparing optionals makes a missing salary equal to a missing one but not
        // to a salary of 0.
        for (const std::int64_t step : {MIN, std::int64_t{-3}, std::int64_t{0}, std::int64_t{1},
                                        std::int64_t{7}, std::int64_t{25}, std::int64_t{26}, MAX}) {
            EXPECT_EQ(salaries.salary(step), db_->get_salary(job, step)) << "step " << step;
        }
    }
}

TEST_P(Store, LookUpIsCaseSensitive) {
    db_->save_salary_table({{{QStringLiteral("Clerk"), 1}, 100}});
    EXPECT_FALSE(db_->get_salary(QStringLiteral("clerk"), 1));
    EXPECT_FALSE(db_->max_step(QStringLiteral("CLERK")));
}

// The second table shares no job with the first, so a save that merged rows instead of replacing
// them would leave the first job's 31 steps behind.
TEST_P(Store, SecondSaveReplacesTheWholeTable) {
    db_->save_salary_table(steps_of(DIRECTOR, 1, 31, 3000000));
    const SalaryData second = steps_of(TECHNICIAN, 1, 10, 2000000);
    db_->save_salary_table(second);
    EXPECT_EQ(read_salary_rows(path_), second);
    EXPECT_FALSE(db_->max_step(DIRECTOR));

    // Saving an empty table is allowed and leaves the store as if none had been loaded.
    db_->save_salary_table({});
    EXPECT_FALSE(db_->has_table());
}

TEST_P(Store, FailedSaveLeavesTheOldTableForLaterReadsAndCommits) {
    const SalaryData old_table = steps_of(TECHNICIAN, 1, 5, 2000000);
    db_->save_salary_table(old_table);
    // Another connection makes the database refuse the second row of the new
    // table, after the old rows are deleted and the first new row is written.
    other_connection(path_).exec(
        "CREATE TRIGGER refuse_step_2 BEFORE INSERT ON salary WHEN NEW.step = 2 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");

    try {
        // Step 1 goes in and step 2 is refused. ABORT undoes just the failing statement in SQLite
        // and leaves the transaction open, so the save itself has to roll back the deletion and
        // the first row.
        db_->save_salary_table(steps_of(DIRECTOR, 1, 3, 3000000));
        FAIL() << "the refused row went unnoticed";
    } catch (const StoreError& e) {
        // The name is that of the primary result code; the extended code for a trigger's refusal
        // would be SQLITE_CONSTRAINT_TRIGGER.
        EXPECT_EQ(e.name(), "SQLITE_CONSTRAINT");
    }
    // A connection sees its own uncommitted changes, so a missing rollback would show here as a
    // salary for the new job.
    EXPECT_FALSE(db_->get_salary(DIRECTOR, 1));
    EXPECT_EQ(db_->get_salary(TECHNICIAN, 5), 2005000);

    // If the failed save were still open, this change would join its transaction and commit the
    // half-written table with it.
    db_->add_employee({QStringLiteral("김하늘"), DIRECTOR, 3, 2020, 5, 4});  // a later commit
    db_->close();
    EXPECT_EQ(read_salary_rows(path_), old_table);
}

TEST_P(Store, ReplaceStoresTheTableAndItsName) {
    // The first replace gives the second something to overwrite, both in the rows and in the name.
    db_->replace_salary_table(steps_of(DIRECTOR, 1, 3, 3000000), QStringLiteral("첫.xlsx"));
    const SalaryData second = steps_of(TECHNICIAN, 1, 2, 2000000);
    db_->replace_salary_table(second, QStringLiteral("둘째.xlsx"));
    EXPECT_EQ(read_salary_rows(path_), second);
    EXPECT_EQ(db_->get_salary_file(), QStringLiteral("둘째.xlsx"));
}

// The name is written after the rows: a failure there must take the rows
// back with it, or the new table would show under the old workbook's name.
TEST_P(Store, FailureBetweenTheTableAndItsNameLeavesBothOld) {
    const SalaryData old_table = steps_of(TECHNICIAN, 1, 5, 2000000);
    db_->replace_salary_table(old_table, QStringLiteral("이전.xlsx"));
    // Set up after the first replace, which still has to store its own name.
    other_connection(path_).exec(
        "CREATE TRIGGER refuse_name BEFORE INSERT ON salary_file "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");

    EXPECT_THROW(
        db_->replace_salary_table(steps_of(DIRECTOR, 1, 3, 3000000), QStringLiteral("새.xlsx")),
        StoreError);
    EXPECT_EQ(read_salary_rows(path_), old_table);
    EXPECT_EQ(db_->get_salary_file(), QStringLiteral("이전.xlsx"));
}

TEST_P(Store, SalaryFileKeepsOneRowWithTheLastName) {
    db_->set_salary_file(QStringLiteral("첫_급여표.xlsx"));
    db_->set_salary_file(QStringLiteral("예시_급여테이블.xlsx"));
    EXPECT_EQ(db_->get_salary_file(), QStringLiteral("예시_급여테이블.xlsx"));
    SQLite::Database other = other_connection(path_);
    // Counted in the table itself, because get_salary_file could return the right name while an
    // older row stayed behind.
    EXPECT_EQ(test::count_rows(other, "salary_file"), 1);
}

TEST_P(Store, AddedEmployeesComeBackWithAllColumns) {
    // The values go in as name, job, raise month, base year, base month and base step. The limits
    // sit in base year and base step, swapped between the two rows, and the emoji needs a
    // surrogate pair in UTF-16.
    db_->add_employee({QStringLiteral("김 하늘😀"), DIRECTOR, 12, MIN, 7, MAX});
    db_->add_employee({QStringLiteral("이준서"), TECHNICIAN, 1, MAX, 12, MIN});
    // Ids start at 1 in a new store, and the order by name happens to be the order of adding.
    const std::vector<EmployeeRecord> expected = {
        {{QStringLiteral("김 하늘😀"), DIRECTOR, 12, MIN, 7, MAX}, 1},
        {{QStringLiteral("이준서"), TECHNICIAN, 1, MAX, 12, MIN}, 2},
    };
    EXPECT_EQ(db_->list_employees(), expected);
}

// The store keeps signed 64-bit integers: a number beyond them is refused
// before anything is written, and a look-up for one fails.
TEST_P(Store, NumbersBeyondSixtyFourBitsAreRefused) {
    const EmployeeRecord kept = add(QStringLiteral("김하늘"));
    db_->save_salary_table(steps_of(DIRECTOR, 1, 3, 3000000));
    // The nearest numbers outside the range on both sides, where a comparison off by one would
    // show, and one far beyond it.
    for (const WholeNumber& beyond :
         {WholeNumber(MAX) + 1, WholeNumber(MIN) - 1, WholeNumber("99999999999999999999999999")}) {
        SCOPED_TRACE(beyond.str());
        // Each operation has one number out of range and the rest valid, so a refusal can come
        // from that number alone. The first four move it through the four number columns of an
        // employee.
        const std::vector<std::function<void()>> refused = {
            [&] {
                db_->add_employee({QStringLiteral("a"), DIRECTOR, beyond, 2020, 1, 1});
            },
            [&] {
                db_->add_employee({QStringLiteral("a"), DIRECTOR, 1, beyond, 1, 1});
            },
            [&] {
                db_->add_employee({QStringLiteral("a"), DIRECTOR, 1, 2020, beyond, 1});
            },
            [&] {
                db_->add_employee({QStringLiteral("a"), DIRECTOR, 1, 2020, 1, beyond});
            },
            [&] {
                db_->update_employee(kept.id, {QStringLiteral("a"), DIRECTOR, 1, beyond, 1, 1});
            },
            [&] { db_->get_salary(DIRECTOR, beyond); },
            [&] { db_->job_salaries(DIRECTOR).salary(beyond); },
        };
        for (std::size_t i = 0; i < refused.size(); ++i) {
            try {
                refused[i]();
                ADD_FAILURE() << "operation " << i << " took the number";
            } catch (const StoreError& e) {
                EXPECT_EQ(e.name(), "SQLITE_MISMATCH") << "operation " << i;
            }
        }
        // Unlike the salary look-ups this one does not fail: no stored raise month can equal such
        // a number, so the answer is an empty list.
        EXPECT_TRUE(db_->list_employees_raising_in(beyond).empty());
    }
    // Checked after all three numbers: no employee was added, and the refused update left the
    // existing one as it was.
    EXPECT_EQ(db_->list_employees(), std::vector<EmployeeRecord>{kept});
}

TEST_P(Store, UpdateSetsAllSixColumns) {
    const EmployeeRecord kept = add(QStringLiteral("이준서"));
    const EmployeeRecord changed = add(QStringLiteral("김하늘"));
    // All six values differ from those add() stored, and the four numbers differ from one another,
    // so a column left out or swapped in the update would show.
    db_->update_employee(changed.id, {QStringLiteral("김하늘B"), TECHNICIAN, 9, 2024, 2, 1});
    // The changed employee comes first although added second, because the list is ordered by name.
    // The other record must come back untouched.
    const std::vector<EmployeeRecord> expected = {
        {{QStringLiteral("김하늘B"), TECHNICIAN, 9, 2024, 2, 1}, changed.id},
        kept,
    };
    EXPECT_EQ(db_->list_employees(), expected);
}

TEST_P(Store, DeleteRemovesOnlyThatEmployee) {
    const EmployeeRecord kept = add(QStringLiteral("이준서"));
    const EmployeeRecord removed = add(QStringLiteral("김하늘"));
    db_->delete_employee(removed.id);
    EXPECT_EQ(db_->list_employees(), std::vector<EmployeeRecord>{kept});
}

// An id without a row is no error: update and delete return normally and the list stays the same.
TEST_P(Store, UnknownIdChangesNothing) {
    const std::vector<EmployeeRecord> before = {add(QStringLiteral("김하늘"))};
    db_->update_employee(before[0].id + 1, {QStringLiteral("x"), TECHNICIAN, 1, 1, 1, 1});
    db_->delete_employee(before[0].id + 1);
    db_->delete_employee(-1);
    EXPECT_EQ(db_->list_employees(), before);
}

// The highest id has to be the deleted one: without AUTOINCREMENT SQLite takes the highest
// existing id plus one and would give 3 out again. With it the next id is 4, so an id still held
// somewhere cannot come to mean another person.
TEST_P(Store, IdsOfDeletedEmployeesAreNotHandedOutAgain) {
    add(QStringLiteral("가"));
    add(QStringLiteral("나"));
    const EmployeeRecord highest = add(QStringLiteral("다"));
    db_->delete_employee(highest.id);
    EXPECT_GT(add(QStringLiteral("라")).id, highest.id);
}

TEST_P(Store, EmployeesAreListedByCodePoint) {
    for (const char16_t* name : {u"가나다", u"alice", u"Álvaro", u"Bob", u"bob"}) {
        add(QString::fromUtf16(name));
    }
    QStringList names;
    for (const EmployeeRecord& e : db_->list_employees()) {
        names << e.name;
    }
    // By code point B (U+0042) comes before a (U+0061) and b, then Á (U+00C1), then 가 (U+AC00). An
    // order by locale or without regard to case would put alice before Bob.
    EXPECT_EQ(names, (QStringList{"Bob", "alice", "bob", "Álvaro", "가나다"}));
}

TEST_P(Store, EmployeesOfAMonthKeepTheOrderOfTheWholeList) {
    // Equal names, and a month between others, in an order of adding that
    // differs from the order by name.
    const std::vector<std::pair<const char16_t*, std::int64_t>> staff = {
        {u"하늘", 3}, {u"가람", 5}, {u"가람", 3}, {u"Bob", 3}, {u"가람", 3}, {u"alice", 4},
    };
    for (const auto& [name, raise_month] : staff) {
        db_->add_employee({QString::fromUtf16(name), DIRECTOR, raise_month, 2020, 5, 4});
    }
    // The expected list is filtered from the whole list rather than written out, so the two
    // queries must agree even on the order of the two equal names that both have month 3.
    std::vector<EmployeeRecord> expected;
    for (const EmployeeRecord& e : db_->list_employees()) {
        if (e.raise_month == 3) {
            expected.push_back(e);
        }
    }
    // Guards the comparison below: if the whole list came back empty, two empty lists would agree
    // and prove nothing.
    EXPECT_THAT(expected, testing::SizeIs(4));
    EXPECT_EQ(db_->list_employees_raising_in(3), expected);
    EXPECT_TRUE(db_->list_employees_raising_in(12).empty());
}

// The reads, on a store with a table, its workbook name and two employees,
// so that every read stops on a row (or, for the lists, steps past several).
struct ReadCase {
    std::string name;
    std::string table;  // the table the read looks at
    // Runs the read and checks its answer against the data that StoreReads puts in. On a closed or
    // broken store the read throws before the check is reached.
    std::function<void(Database&)> read;
};

// The expected answers are tied to the constructor of StoreReads: steps 1 to 3 on a base of
// 2000000, so step 2 pays 2002000, and two employees of whom one has raise month 3. Change the two
// together, and add new reads of Database here so that the tests on locks, failures and closing
// cover them.
std::vector<ReadCase> read_cases() {
    return {
        {"has_table", "salary", [](Database& db) { EXPECT_TRUE(db.has_table()); }},
        {"get_salary", "salary",
         [](Database& db) { EXPECT_EQ(db.get_salary(DIRECTOR, 2), 2002000); }},
        {"max_step", "salary", [](Database& db) { EXPECT_EQ(db.max_step(DIRECTOR), 3); }},
        {"job_salaries", "salary",
         [](Database& db) { EXPECT_EQ(db.job_salaries(DIRECTOR).max_step(), 3); }},
        {"get_salary_file", "salary_file",
         [](Database& db) { EXPECT_EQ(db.get_salary_file(), QStringLiteral("표.xlsx")); }},
        {"list_employees", "employee",
         [](Database& db) { EXPECT_EQ(db.list_employees().size(), 2u); }},
        {"list_employees_raising_in", "employee",
         [](Database& db) { EXPECT_EQ(db.list_employees_raising_in(3).size(), 1u); }},
    };
}

// The operations get harmless arguments, such as an empty table or an id that does not exist, so
// the closed store is the one reason left to throw. An operation that skipped its work for such
// input without touching the store would be caught here.
TEST_P(Store, OperationsAfterCloseThrowStoreError) {
    db_->close();
    const std::vector<std::function<void()>> operations = {
        [&] { db_->save_salary_table({}); },
        [&] { db_->replace_salary_table({}, QStringLiteral("a.xlsx")); },
        [&] { db_->set_salary_file(QStringLiteral("a.xlsx")); },
        [&] {
            db_->add_employee({QStringLiteral("a"), DIRECTOR, 1, 1, 1, 1});
        },
        [&] {
            db_->update_employee(1, {QStringLiteral("a"), DIRECTOR, 1, 1, 1, 1});
        },
        [&] { db_->delete_employee(1); },
        [&] { const Database::ReadTransaction reading = db_->read_transaction(); },
    };
    for (std::size_t i = 0; i < operations.size(); ++i) {
        EXPECT_THROW(operations[i](), StoreError) << "operation " << i;
    }
    for (const ReadCase& c : read_cases()) {
        EXPECT_THROW(c.read(*db_), StoreError) << c.name;
    }
    db_->close();  // a second close is harmless
}

// The lock does not depend on the layout: one store is enough.
TEST(StoreLock, ChangeWaitsForAnotherWriterThenFailsAsBusy) {
    TempDir dir;
    const QString path = dir.file("pay_data.db");
    Database db(path);
    db.add_employee({QStringLiteral("김하늘"), DIRECTOR, 3, 2020, 5, 4});
    SQLite::Database writer = other_connection(path);
    // Takes the write lock at once and keeps it: others can still read, but a second writer has to
    // wait.
    writer.exec("BEGIN IMMEDIATE");

    QElapsedTimer timer;
    timer.start();
    try {
        db.delete_employee(1);
        FAIL() << "changed a store that another connection is writing";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.name(), "SQLITE_BUSY");
    }
    // At least 4.5 seconds must pass before the refusal, so this test is slow by design. The bound
    // shows that the store waits for a short write elsewhere instead of failing at once.
    EXPECT_GE(timer.elapsed(), 4500) << "gave up without waiting for the lock";

    writer.exec("ROLLBACK");
    // The refused deletion left the employee in place, and the connection still works after the
    // failure.
    EXPECT_EQ(db.list_employees().size(), 1u);
}

// Tables written by another program, without the NOT NULL of ours, so that
// each integer column can hold what such a program may leave there.
constexpr const char* LOOSE_TABLES =
    "CREATE TABLE salary (job TEXT, step INTEGER, salary INTEGER, PRIMARY KEY (job, step));"
    "CREATE TABLE employee (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, job TEXT, "
    "raise_month INTEGER, base_year INTEGER, base_month INTEGER DEFAULT 1, base_step INTEGER);"
    "INSERT INTO salary VALUES ('관장', 1, 2001000), ('관장', 2, 2002000);"
    "INSERT INTO employee (name, job, raise_month, base_year, base_month, base_step) "
    "VALUES ('김하늘', '관장', 3, 2020, 5, 4);";

struct ForeignValueCase : test::NamedRow {
    const char* change;  // SQL run on the loose tables
    // Just the reads that meet the changed value. With the text step 'x', for instance, a look-up
    // of step 2 finds no row and has nothing to fail on, so it is not listed.
    std::vector<std::function<void(Database&)>> failing_reads;
};

class ForeignValue : public testing::TestWithParam<ForeignValueCase> {};

// Read as 0 (or cut to an integer), such a value would give a wrong salary,
// cap or step without a word: every read that meets it fails instead.
TEST_P(ForeignValue, InAnIntegerColumnIsAStoreError) {
    TempDir dir;
    const QString path = dir.file("pay_data.db");
    // The tables are made and altered before the Database opens the file, so opening has to accept
    // them as they are; the failure belongs to the later read.
    other_connection(path).exec(std::string(LOOSE_TABLES) + GetParam().change);
    Database db(path);
    for (std::size_t i = 0; i < GetParam().failing_reads.size(); ++i) {
        try {
            GetParam().failing_reads[i](db);
            ADD_FAILURE() << "read " << i << " took the value";
        } catch (const StoreError& e) {
            EXPECT_EQ(e.name(), "SQLITE_MISMATCH") << "read " << i;
            // The name alone could come from another mismatch; the text ties the error to the type
            // of the stored value.
            EXPECT_THAT(e.what(), testing::HasSubstr("where an integer belongs"));
        }
    }
}

// Asks for step 2, the row whose salary the salary cases change.
const std::function<void(Database&)> SALARY_AT_2 = [](Database& db) { db.get_salary(DIRECTOR, 2); };
// The result is dropped because the call itself has to fail: the rows are checked while the job is
// read, not at a later look-up.
const std::function<void(Database&)> JOB_READ_WHOLE = [](Database& db) {
    db.job_salaries(DIRECTOR);
};
const std::function<void(Database&)> CAP = [](Database& db) { db.max_step(DIRECTOR); };
const std::function<void(Database&)> EMPLOYEES = [](Database& db) { db.list_employees(); };
const std::function<void(Database&)> EMPLOYEES_OF_MARCH = [](Database& db) {
    db.list_employees_raising_in(3);
};

// SQLite's INTEGER columns keep what they cannot convert without loss, so 'x', 3.5 and a blob stay
// as they are. Some cases would slip past a plain query: max() ignores NULL and would answer 2 for
// step_null, and a filter on raise month 3 would skip 'March', 3.5 and NULL. The cap and the March
// list have to fail there all the same, since the row might have counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignValue,
    testing::Values(ForeignValueCase{"salary_text",
                                     "UPDATE salary SET salary = 'x' WHERE step = 2",
                                     {SALARY_AT_2, JOB_READ_WHOLE}},
                    ForeignValueCase{"salary_null",
                                     "UPDATE salary SET salary = NULL WHERE step = 2",
                                     {SALARY_AT_2, JOB_READ_WHOLE}},
                    ForeignValueCase{"salary_real",
                                     "UPDATE salary SET salary = 2002000.5 WHERE step = 2",
                                     {SALARY_AT_2, JOB_READ_WHOLE}},
                    ForeignValueCase{"step_text",
                                     "UPDATE salary SET step = 'x' WHERE step = 2",
                                     {CAP, JOB_READ_WHOLE}},
                    ForeignValueCase{"step_null",
                                     "UPDATE salary SET step = NULL WHERE step = 1",
                                     {CAP, JOB_READ_WHOLE}},
                    ForeignValueCase{"base_step_text",
                                     "UPDATE employee SET base_step = '4호봉'",
                                     {EMPLOYEES, EMPLOYEES_OF_MARCH}},
                    ForeignValueCase{"base_year_null",
                                     "UPDATE employee SET base_year = NULL",
                                     {EMPLOYEES, EMPLOYEES_OF_MARCH}},
                    ForeignValueCase{"raise_month_text",
                                     "UPDATE employee SET raise_month = 'March'",
                                     {EMPLOYEES, EMPLOYEES_OF_MARCH}},
                    ForeignValueCase{"raise_month_real",
                                     "UPDATE employee SET raise_month = 3.5",
                                     {EMPLOYEES, EMPLOYEES_OF_MARCH}},
                    ForeignValueCase{"raise_month_null",
                                     "UPDATE employee SET raise_month = NULL",
                                     {EMPLOYEES, EMPLOYEES_OF_MARCH}},
                    ForeignValueCase{"base_month_blob",
                                     "UPDATE employee SET base_month = x'05'",
                                     {EMPLOYEES, EMPLOYEES_OF_MARCH}}),
    test::row_name);

// A store filled to match read_cases(), so that each read has a row to stop on. The tests check
// what a read leaves behind: locks, unfinished statements and open transactions.
class StoreReads : public testing::Test {
protected:
    StoreReads() {
        db.save_salary_table(steps_of(DIRECTOR, 1, 3, 2000000));
        db.set_salary_file(QStringLiteral("표.xlsx"));
        db.add_employee({QStringLiteral("김하늘"), DIRECTOR, 3, 2020, 5, 4});
        // Raise month 7 keeps this employee out of the March list, which must then have one entry.
        db.add_employee({QStringLiteral("이준서"), DIRECTOR, 7, 2021, 1, 2});
    }

    // Whether another program could commit now, without waiting.
    bool another_writer_can_commit() {
        SQLite::Database writer = other_connection(path);  // no busy wait
        // In SQLite's rollback journal mode BEGIN EXCLUSIVE fails while another connection holds
        // even a shared lock, so one unfinished read is enough to make this false. tryExec returns
        // the result code instead of throwing. The empty transaction is committed at once, so the
        // probe leaves no lock of its own.
        return writer.tryExec("BEGIN EXCLUSIVE") == SQLite::OK &&
               writer.tryExec("COMMIT") == SQLite::OK;
    }

    // The order is needed: path comes from dir and db opens path, and on destruction db is closed
    // before dir goes.
    TempDir dir;
    QString path = dir.file(QStringLiteral("pay_data.db"));
    Database db{path};
};

// A read left open would keep the file's shared lock: another program could
// then never commit.
TEST_F(StoreReads, ReadLeavesNoLockForAnotherWriter) {
    for (const ReadCase& c : read_cases()) {
        SCOPED_TRACE(c.name);
        c.read(db);
        // Read a second time to show that the first run left the read ready to be used again.
        c.read(db);
        EXPECT_TRUE(another_writer_can_commit());
    }
}

TEST_F(StoreReads, FailedReadDoesNotSpoilTheNextOne) {
    for (const ReadCase& c : read_cases()) {
        SCOPED_TRACE(c.name);
        // A successful read comes first, so the failure below is due to the renamed table, and the
        // last read has to recover from both.
        c.read(db);
        SQLite::Database other = other_connection(path);
        // Renaming needs the write lock, so this line would already fail if the read before it had
        // kept its shared lock.
        other.exec("ALTER TABLE " + c.table + " RENAME TO moved_away");
        EXPECT_THROW(c.read(db), StoreError);
        other.exec("ALTER TABLE moved_away RENAME TO " + c.table);
        // Must work on the same Database without reopening it: a failed read may not leave a
        // broken statement or an open transaction behind.
        c.read(db);
    }
}

// SQLite refuses to close a connection that still has unfinished statements, so the reads must
// leave nothing that keeps close() from working. Afterwards they have to throw rather than answer
// from anything kept.
TEST_F(StoreReads, CloseAfterReadsThenEveryReadThrows) {
    for (const ReadCase& c : read_cases()) {
        c.read(db);
    }
    db.close();
    for (const ReadCase& c : read_cases()) {
        EXPECT_THROW(c.read(db), StoreError) << c.name;
    }
}

TEST_F(StoreReads, DestroyedAfterReadsWithoutClose) {
    // A second Database on the same file, destroyed without close(). The fixture's own db has run
    // no reads here, so a lock found at the end would come from this one.
    auto other = std::make_unique<Database>(path);
    for (const ReadCase& c : read_cases()) {
        c.read(*other);
    }
    other.reset();
    EXPECT_TRUE(another_writer_can_commit());
}

// Inside a read transaction every read sees the store as the first one found
// it, and no other program can commit; once it ends, both are over.
TEST_F(StoreReads, ReadTransactionHoldsOneStateUntilItEnds) {
    {
        // The guard needs a name: an unnamed temporary would end the transaction at the end of
        // this statement.
        const Database::ReadTransaction reading = db.read_transaction();
        // A read has to come before the lock check: a deferred SQLite transaction takes its shared
        // lock at the first read, not at BEGIN.
        EXPECT_EQ(db.list_employees().size(), 2u);
        EXPECT_FALSE(another_writer_can_commit());
        // The reads run inside the open transaction, so none of them may begin or end one of its
        // own in a way that clashes with it.
        for (const ReadCase& c : read_cases()) {
            SCOPED_TRACE(c.name);
            c.read(db);
        }
        EXPECT_THROW(db.delete_employee(1), StoreError);  // no change inside
    }
    EXPECT_TRUE(another_writer_can_commit());
    // The same call that was refused inside now succeeds, so the refusal left nothing behind that
    // blocks later changes.
    db.delete_employee(1);
    EXPECT_EQ(db.list_employees().size(), 1u);
}

TEST_F(StoreReads, ReadTransactionEndsWhenAReadInsideFails) {
    SQLite::Database other = other_connection(path);
    other.exec("ALTER TABLE employee RENAME TO moved_away");
    try {
        const Database::ReadTransaction reading = db.read_transaction();
        // This table is still there, so the read succeeds and the transaction is really under way
        // when the next one fails.
        db.has_table();
        // The exception leaves the block and destroys the guard before the handler runs, which is
        // what has to end the transaction.
        db.list_employees();
        FAIL() << "read a table that is not there";
    } catch (const StoreError&) {
    }
    // Needs the write lock, and so is itself a first check that the failed transaction let go of
    // the file.
    other.exec("ALTER TABLE moved_away RENAME TO employee");
    EXPECT_TRUE(another_writer_can_commit());
    // SQLite has no nested BEGIN, so a second transaction can start just if the first one has
    // truly ended.
    const Database::ReadTransaction next = db.read_transaction();
    EXPECT_EQ(db.list_employees().size(), 2u);
}

TEST_F(StoreReads, CloseInsideAReadTransaction) {
    // This guard outlives the close below: its destructor runs at the end of the test, on a store
    // already closed, and has to cope with that without throwing.
    const Database::ReadTransaction reading = db.read_transaction();
    db.has_table();
    db.close();
    // Checked while the guard still exists, so it is close() that must have released the lock.
    EXPECT_TRUE(another_writer_can_commit());
}

}  // namespace
}  // namespace hobong
