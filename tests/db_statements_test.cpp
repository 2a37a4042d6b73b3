// The store's read operations keep their prepared statements for the life of
// the connection: a kept statement must hold no lock between calls, must
// recover after a failed call, and must be finalized before the connection
// closes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/db.h"
#include "tests/store_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hobong {
namespace {

using test::other_connection;
using test::TempDir;

const QString DIRECTOR = QStringLiteral("관장");

struct ReadCase {
    std::string name;
    std::string table;  // the table the read looks at
    std::function<void(Database&)> read;
};

std::vector<ReadCase> read_cases() {
    return {
        {"has_table", "salary", [](Database& db) { EXPECT_TRUE(db.has_table()); }},
        {"get_salary", "salary",
         [](Database& db) { EXPECT_EQ(db.get_salary(DIRECTOR, 2), 2002000); }},
        {"max_step", "salary", [](Database& db) { EXPECT_EQ(db.max_step(DIRECTOR), 3); }},
        {"get_salary_file", "salary_file",
         [](Database& db) { EXPECT_EQ(db.get_salary_file(), QStringLiteral("표.xlsx")); }},
        {"list_employees", "employee",
         [](Database& db) { EXPECT_EQ(db.list_employees().size(), 2u); }},
    };
}

// A store with a table, its workbook name and two employees, so that every
// read stops on a row (or, for the list, steps past several).
class KeptStatements : public testing::Test {
protected:
    KeptStatements() {
        db.save_salary_table(
            {{{DIRECTOR, 1}, 2001000}, {{DIRECTOR, 2}, 2002000}, {{DIRECTOR, 3}, 2003000}});
        db.set_salary_file(QStringLiteral("표.xlsx"));
        db.add_employee(QStringLiteral("김하늘"), DIRECTOR, 3, 2020, 5, 4);
        db.add_employee(QStringLiteral("이준서"), DIRECTOR, 7, 2021, 1, 2);
    }

    TempDir dir;
    QString path = dir.file(QStringLiteral("pay_data.db"));
    Database db{path};
};

// A statement left on its row keeps a read open and with it the file's
// shared lock: another program could then never commit.
TEST_F(KeptStatements, ReadLeavesNoLockForAnotherWriter) {
    for (const ReadCase& c : read_cases()) {
        SCOPED_TRACE(c.name);
        c.read(db);
        c.read(db);                                        // the second use runs the kept statement
        SQLite::Database writer = other_connection(path);  // no busy wait
        EXPECT_NO_THROW({
            writer.exec("BEGIN EXCLUSIVE");
            writer.exec("COMMIT");
        });
    }
}

// The failure of a kept statement belongs to its own call only.
TEST_F(KeptStatements, FailedReadDoesNotSpoilTheNextOne) {
    for (const ReadCase& c : read_cases()) {
        SCOPED_TRACE(c.name);
        c.read(db);
        SQLite::Database other = other_connection(path);
        other.exec("ALTER TABLE " + c.table + " RENAME TO moved_away");
        EXPECT_THROW(c.read(db), StoreError);
        other.exec("ALTER TABLE moved_away RENAME TO " + c.table);
        c.read(db);
    }
}

// Finalizing a statement after its connection is gone is fatal (the
// wrapper asserts); close() and the destructor must finalize first.
TEST_F(KeptStatements, CloseAfterReadsThenEveryReadThrows) {
    for (const ReadCase& c : read_cases()) {
        c.read(db);
    }
    db.close();
    for (const ReadCase& c : read_cases()) {
        EXPECT_THROW(c.read(db), StoreError) << c.name;
    }
}

TEST_F(KeptStatements, DestroyedAfterReadsWithoutClose) {
    auto other = std::make_unique<Database>(path);
    for (const ReadCase& c : read_cases()) {
        c.read(*other);
    }
    other.reset();
    SQLite::Database writer = other_connection(path);
    EXPECT_NO_THROW(writer.exec("BEGIN EXCLUSIVE; COMMIT"));
}

}  // namespace
}  // namespace hobong
