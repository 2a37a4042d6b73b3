// What a store error carries for its report: SQLite's error name and the call
// trace from where it was raised.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "app/db.h"
#include "app/store_error.h"
#include "tests/support/named_row.h"
#include "tests/support/temp_dir.h"

namespace hobong {
namespace {

using testing::HasSubstr;

// The parameterised cases pass result codes to sqlite_error_name and compare the text it returns,
// for primary and extended codes as well as numbers outside SQLite's own list. The last test
// provokes a real StoreError by using a store after closing it.
struct NameCase : test::NamedRow {
    int code;
    const char* expected;
};

class SqliteErrorName : public testing::TestWithParam<NameCase> {};

TEST_P(SqliteErrorName, NamesThePrimaryCode) {
    EXPECT_EQ(sqlite_error_name(GetParam().code), GetParam().expected);
}

// An extended code carries its primary code in the low eight bits: SQLITE_CONSTRAINT_CHECK is 275,
// and 275 & 255 is 19, SQLITE_CONSTRAINT. 250 fits in those bits and has no name, so the number
// itself appears.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteErrorName,
    testing::Values(NameCase{"busy", SQLITE_BUSY, "SQLITE_BUSY"},
                    NameCase{"constraint", SQLITE_CONSTRAINT, "SQLITE_CONSTRAINT"},
                    NameCase{"extended_check", SQLITE_CONSTRAINT_CHECK, "SQLITE_CONSTRAINT"},
                    NameCase{"extended_busy_timeout", SQLITE_BUSY_TIMEOUT, "SQLITE_BUSY"},
                    NameCase{"not_a_database", SQLITE_NOTADB, "SQLITE_NOTADB"},
                    NameCase{"done", SQLITE_DONE, "SQLITE_DONE"},
                    NameCase{"wrapper_own_error", -1, "SQLITECPP_ERROR"},
                    NameCase{"unknown", 250, "SQLITE_ERROR_250"}),
    test::row_name);

TEST(StoreErrorTrace, NamesTheOperationThatRaisedIt) {
    test::TempDir dir;
    Database db(dir.file("pay_data.db"));
    db.close();
    try {
        db.has_table();
        FAIL() << "a closed store answered";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.name(), "SQLITE_MISUSE");
        // Only the operation's qualified name is required, so other frames in the trace may
        // differ.
        EXPECT_THAT(e.trace(), HasSubstr("hobong::Database::has_table"));
    }
}

}  // namespace
}  // namespace hobong
