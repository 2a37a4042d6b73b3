// The box that a failed start shows: Korean advice naming the data file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>
#include <new>

#include "app/db.h"
#include "app/store_error.h"
#include "app/ui/startup_failure.h"
#include "tests/support/file_bytes.h"
#include "tests/support/named_row.h"
#include "tests/support/qt_printers.h"
#include "tests/support/shown_path.h"
#include "tests/support/temp_dir.h"

namespace hobong {
namespace {

using ::testing::HasSubstr;

// What a file that is damaged, or no store, calls for: the clerk's
// employees may be in it, so it stays where it is, kept beside a backup copy
// put in its place.
const QString KEEP_THE_FILE = QStringLiteral(
    "손상되었습니다. 직원과 급여테이블 자료가 들어 있을 수 있으니 파일을 지우지 마세요. 백업해 둔 "
    "사본이 있으면 이 파일의 이름을 바꾸어 같은 폴더에 보관하고, 사본을 위의 이름으로 복사해 넣은 "
    "뒤 다시 시작하세요.");

// One cause of a failed start, with the advice expected for it.
struct StartCase : test::NamedRow {
    // Fails the start for a data file at the given path.
    std::function<void(const test::TempDir& dir, const QString& data_file)> fail;
    // Compared as a substring, so the rest of the wording may change freely.
    QString advice;  // a part of what the box advises
};

class StartupFailure : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartupFailure, NamesTheDataFileAndWhatToDoInKorean) {
    const test::TempDir dir;
    const QString data_file = dir.file(QStringLiteral("pay_data.db"));
    QString text;
    try {
        GetParam().fail(dir, data_file);
        FAIL() << "the start did not fail";
    } catch (...) {
        text = startup_failure_text(data_file);
    }
    EXPECT_TRUE(text.startsWith(QStringLiteral("프로그램을 시작하지 못했습니다.\n데이터 파일: ") +
                                test::shown_path(data_file) + QStringLiteral("\n\n")))
        << text.toStdString();
    EXPECT_THAT(text.toStdString(), HasSubstr(GetParam().advice.toStdString()));
    // Nothing technical: no English words, no path but the data file's.
    QString rest = text;
    rest.remove(test::shown_path(data_file));
    EXPECT_FALSE(rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]|:/"))))
        << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Causes, StartupFailure,
    ::testing::Values(StartCase{"FileThatIsNoDatabase",
                                [](const test::TempDir&, const QString& data_file) {
                                    test::write_bytes(data_file, "not a database");
                                    Database store(data_file);
                                },
                                KEEP_THE_FILE},
                      StartCase{"DamagedStore",
                                [](const test::TempDir&, const QString&) {
                                    throw StoreError("SQLITE_CORRUPT", "the store is damaged");
                                },
                                KEEP_THE_FILE},
                      StartCase{"FolderThatCannotBeWritten",
                                [](const test::TempDir& dir, const QString&) {
                                    Database store(dir.file(QStringLiteral("missing/pay_data.db")));
                                },
                                QStringLiteral("이 폴더에 쓸 수 없어")},
                      StartCase{"SeedThatCannotBeCopied",
                                [](const test::TempDir& dir, const QString& data_file) {
                                    test::write_bytes(data_file, "");
                                    ensure_db_seeded(
                                        dir.file(QStringLiteral("missing/pay_data.db")), data_file);
                                },
                                QStringLiteral("이 폴더에 쓸 수 없어")},
                      StartCase{"StoreInUse",
                                [](const test::TempDir&, const QString&) {
                                    throw StoreError("SQLITE_BUSY", "database is locked");
                                },
                                QStringLiteral("다른 프로그램이 이 파일을 쓰고 있습니다")},
                      StartCase{"DiskFull",
                                [](const test::TempDir&, const QString&) {
                                    throw StoreError("SQLITE_FULL", "database or disk is full");
                                },
                                QStringLiteral("디스크에 빈 공간이 없어")},
                      StartCase{"AnyOtherStoreError",
                                [](const test::TempDir&, const QString&) {
                                    throw StoreError("SQLITE_IOERR", "disk I/O error");
                                },
                                QStringLiteral("데이터 파일을 열지 못했습니다")},
                      StartCase{
                          "AnythingElse",
                          [](const test::TempDir&, const QString&) { throw std::bad_alloc(); },
                          QStringLiteral("다시 시작해 보고")}),
    test::row_name);

// A failure that is no store error says nothing against the data file.
TEST(StartupFailureText, BlamesTheDataFileOnlyForAStoreError) {
    try {
        throw std::bad_alloc();
    } catch (...) {
        // The longer phrase is needed: the box names the file after the words 데이터 파일 in any case,
        // so searching for those alone would match that line. The phrase is the start of the
        // general advice for store errors.
        EXPECT_FALSE(startup_failure_text(QStringLiteral("pay_data.db"))
                         .contains(QStringLiteral("데이터 파일을 열지")));
    }
}

// Where the place of the data file could not be found, the box names none.
TEST(StartupFailureText, LeavesOutADataFileWhosePlaceIsUnknown) {
    try {
        throw StoreError("SQLITE_CANTOPEN", "unable to open database file");
    } catch (...) {
        const QString text = startup_failure_text(std::nullopt);
        // The line with the data file is left out entirely, so the advice follows the first
        // sentence after one blank line. The advice for the error itself stays the same as with a
        // known path.
        EXPECT_TRUE(
            text.startsWith(QStringLiteral("프로그램을 시작하지 못했습니다.\n\n이 폴더에 "
                                           "쓸 수 없어")))
            << text.toStdString();
    }
}

}  // namespace
}  // namespace hobong
