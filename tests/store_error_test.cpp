// What a store error carries for its report: SQLite's error name, the cause
// where SQLite's message hides it, and the call trace from where it was
// raised.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "app/db.h"
#include "app/store_error.h"
#include "tests/support/named_row.h"
#include "tests/support/store_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hobong {
namespace {

using testing::HasSubstr;

struct NameCase : test::NamedRow {
    int code;
    const char* expected;
};

class SqliteErrorName : public testing::TestWithParam<NameCase> {};

// Extended SQLite codes keep the primary code in their low byte, so SQLITE_CONSTRAINT_CHECK, 275,
// is 19 + 256 and must come out as SQLITE_CONSTRAINT, 19.
TEST_P(SqliteErrorName, NamesThePrimaryCode) {
    EXPECT_EQ(sqlite_error_name(GetParam().code), GetParam().expected);
}

// The last two cases lie outside SQLite's named codes: -1 must get a name of its own, not that of
// its low byte, and 250 must keep its number in the fallback name.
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
    // Closing first makes the next call fail without any damage to the file, so the trace can be
    // checked for the method that was called.
    db.close();
    try {
        db.has_table();
        FAIL() << "a closed store answered";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.name(), "SQLITE_MISUSE");
        EXPECT_THAT(e.trace(), HasSubstr("hobong::Database::has_table"));
    }
}

struct MoveCase : test::NamedRow {
    // Returns whether the move worked, so that a failed setup is not mistaken for a store that
    // accepted the write.
    std::function<bool(const QString& path)> move_away;
};

class StoreMovedAway : public testing::TestWithParam<MoveCase> {};

TEST_P(StoreMovedAway, WriteFailsNamingWhatHappened) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows keeps an open file from being deleted or renamed";
#endif
    test::TempDir dir;
    const QString path = dir.file("pay_data.db");
    Database db(path);
    // The move happens while db is open: its connection still holds the old file, but the path no
    // longer leads to it.
    ASSERT_TRUE(GetParam().move_away(path));
    try {
        db.add_employee({QStringLiteral("김하나"), QStringLiteral("관장"), 3, 2019, 3, 2});
        FAIL() << "wrote to a store that was moved away";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.name(), "SQLITE_READONLY");
        // name() gives the primary code, while the message carries the extended one, which tells a
        // moved file from other read-only failures.
        EXPECT_THAT(e.what(), HasSubstr("SQLITE_READONLY_DBMOVED: the store file was deleted, "
                                        "renamed or replaced while open"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreMovedAway,
    testing::Values(MoveCase{"deleted", [](const QString& path) { return QFile::remove(path); }},
                    MoveCase{
                        "renamed",
                        [](const QString& path) { return QFile::rename(path, path + ".moved"); }}),
    test::row_name);

#if !defined(_WIN32)

// The store at `to` as a change cut short leaves it: the store file partly
// changed and the journal that undoes it beside it. Copied while another
// connection is inside a change too large for its page cache.
void write_store_with_hot_journal(const test::TempDir& dir, const QString& to) {
    const QString path = dir.file("source.db");
    // The temporary Database ends with this statement, before the second connection opens the
    // file.
    Database(path).save_salary_table(test::full_table(2000));
    SQLite::Database change = test::other_connection(path);
    // With room for only ten pages, the UPDATE has to write changed pages to the file before any
    // commit. With a large cache they would stay in memory and the copied store would hold no
    // partial change.
    change.exec("PRAGMA cache_size = 10");
    change.exec("BEGIN");
    change.exec("UPDATE salary SET salary = salary + 1");
    ASSERT_TRUE(QFile::exists(path + "-journal"));
    ASSERT_TRUE(QFile::copy(path, to));
    // SQLite finds a journal by the store's name plus "-journal", so the copy must follow the new
    // name. Both copies come before ROLLBACK, which undoes the change in the source.
    ASSERT_TRUE(QFile::copy(path + "-journal", to + "-journal"));
    change.exec("ROLLBACK");
}

// Opens the store in a process of its own, as a user whom permissions stop
// (nobody, when the tests run as root); what the failure said, or "opened".
std::string open_as_user(const QString& path, const std::vector<QString>& owned) {
    const uid_t nobody = 65534;
    if (geteuid() == 0) {
        for (const QString& file : owned) {
            // The owner permission bits set by the test apply to the child only if it owns the
            // files. EXPECT is used here because ASSERT needs a function returning void.
            EXPECT_EQ(chown(QFile::encodeName(file).constData(), nobody, nobody), 0);
        }
    }
    int pipe_ends[2];
    EXPECT_EQ(pipe(pipe_ends), 0);
    // Giving up root cannot be undone, so it happens in a child and the test process keeps its
    // rights.
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        std::string said = "opened";
        // The group goes first: after setuid the process no longer has the right to change it.
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
            said = "setuid failed";
        } else {
            try {
                Database db(path);
            } catch (const StoreError& e) {
                said = e.name() + ": " + e.what();
            }
        }
        const ssize_t written = ::write(pipe_ends[1], said.data(), said.size());
        // _exit skips the exit handlers and buffered output inherited from the test process, which
        // would otherwise run or appear twice.
        _exit(written == ssize_t(said.size()) ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    std::string said;
    char buffer[512];
    // read returns 0 only once every write end is closed, hence the parent's own close above.
    // Draining the pipe before waitpid also keeps a long message from blocking the child.
    for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, std::size_t(got));
    }
    ::close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return said;
}

#endif

struct JournalCase : test::NamedRow {
    bool store_file_writable;
    std::vector<std::string> said;  // parts of what the failure says
};

class HotJournalInReadOnlyFolder : public testing::TestWithParam<JournalCase> {};

TEST_P(HotJournalInReadOnlyFolder, OpeningFailsNamingTheJournal) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no folder permission bits";
#else
    test::TempDir dir;
    const QString folder = dir.file("locked");
    const QString path = folder + "/pay_data.db";
    ASSERT_TRUE(QDir().mkdir(folder));
    // Runs before the permissions are tightened, since the copies have to be created inside the
    // folder.
    write_store_with_hot_journal(dir, path);
    ASSERT_TRUE(QFile::setPermissions(
        dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther));
    // Without write permission on the folder, no file in it can be deleted, whatever the file's
    // own permissions.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    if (!GetParam().store_file_writable) {
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    }
    const std::string said = open_as_user(path, {folder, path, path + "-journal"});
    for (const std::string& part : GetParam().said) {
        EXPECT_THAT(said, HasSubstr(part));
    }
    // Gives back write permission so the folder's contents can be deleted. The checks above use
    // EXPECT, so a mismatch still reaches this line.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
}

// With a writable store file the rollback itself can be written and the failure comes at deleting
// the journal; with a read-only one the rollback cannot be written at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, HotJournalInReadOnlyFolder,
    testing::Values(
        JournalCase{
            "store_file_writable",
            true,
            {"SQLITE_IOERR",
             "SQLITE_IOERR_DELETE: the journal beside the store could not be deleted", "EACCES"}},
        JournalCase{
            "store_file_read_only",
            false,
            {"SQLITE_READONLY", "SQLITE_READONLY_ROLLBACK: a change cut short left its journal"}}),
    test::row_name);

}  // namespace
}  // namespace hobong
