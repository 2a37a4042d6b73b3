// Saving the template whole or not at all: what each failure tells the
// clerk, and that it leaves an earlier file as it was and no other file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <string>

#include "app/salary_table.h"
#include "app/xlsx/reader.h"
#include "tests/support/child_text.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_tree.h"
#include "tests/support/named_row.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

#if !defined(_WIN32)
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#endif

namespace hobong {
namespace {

using test::TempDir;
using ::testing::HasSubstr;

const QString TEMPLATE_NAME = QStringLiteral("양식.xlsx");
const QByteArray EARLIER_BYTES = "the clerk's earlier file";
const QString NOT_SAVED = QStringLiteral("파일을 저장할 수 없습니다. ");

// The message of the failure of make_template(path), or a test failure.
QString failure_of(const QString& path) {
    try {
        make_template(path);
    } catch (const WorkbookError& error) {
        return error.message();
    }
    ADD_FAILURE() << "the template was written to " << path.toStdString();
    return {};
}

// Why this test cannot run here, or nothing.
std::string without_folder_permissions() {
#if defined(_WIN32)
    return "Windows has no folder permission bits: a read-only folder still takes new files";
#else
    if (geteuid() == 0) {
        return "running as root, whom folder permissions do not stop from writing";
    }
    return {};
#endif
}

struct RefusedCase : test::NamedRow {
    // Makes the case inside the test's folder; gives the path to save to.
    QString (*prepare)(const TempDir& dir);
    const char* cause;  // the end of the message, after NOT_SAVED
    bool needs_folder_permissions = false;
};

class TemplateRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(TemplateRefused, NamesTheCauseAndLeavesEveryFileAsItWas) {
    if (GetParam().needs_folder_permissions && !without_folder_permissions().empty()) {
        GTEST_SKIP() << without_folder_permissions();
    }
    TempDir dir;
    const QString path = GetParam().prepare(dir);
    const auto before = test::file_tree(dir.path());
    EXPECT_EQ(failure_of(path), NOT_SAVED + QString::fromUtf8(GetParam().cause));
    EXPECT_EQ(test::file_tree(dir.path()), before);
    // Lets the temporary folder be removed.
    for (const auto& [relative, bytes] : before) {
        QFile::setPermissions(dir.file(relative),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

QString with_earlier_file(const QString& path) {
    test::write_bytes(path, EARLIER_BYTES);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateRefused,
    testing::Values(
        RefusedCase{
            "MissingFolder",
            [](const TempDir& dir) { return dir.file(QStringLiteral("없는 폴더/양식.xlsx")); },
            "저장할 폴더가 없습니다. 다른 폴더를 골라 주세요."},
        RefusedCase{"FolderIsAFile",
                    [](const TempDir& dir) {
                        test::write_bytes(dir.file(QStringLiteral("plain.txt")), "text");
                        return dir.file(QStringLiteral("plain.txt/양식.xlsx"));
                    },
                    "저장할 폴더가 없습니다. 다른 폴더를 골라 주세요."},
        RefusedCase{"NameOfAFolder",
                    [](const TempDir& dir) {
                        QDir(dir.path()).mkdir(TEMPLATE_NAME);
                        return dir.file(TEMPLATE_NAME);
                    },
                    "같은 이름의 폴더가 있습니다. 다른 파일 이름을 골라 주세요."},
        RefusedCase{"ReadOnlyEarlierFile",
                    [](const TempDir& dir) {
                        const QString path = with_earlier_file(dir.file(TEMPLATE_NAME));
                        QFile::setPermissions(
                            path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
                        return path;
                    },
                    "같은 이름의 파일이 읽기 전용입니다. 읽기 전용을 풀거나 다른 파일 이름을 "
                    "골라 주세요."},
        RefusedCase{"UnwritableFolderWithEarlierFile",
                    [](const TempDir& dir) {
                        const QString folder = dir.file(QStringLiteral("잠긴 폴더"));
                        QDir().mkdir(folder);
                        const QString path = with_earlier_file(folder + "/" + TEMPLATE_NAME);
                        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
                        return path;
                    },
                    "이 폴더에는 파일을 쓸 수 없습니다. 다른 폴더를 골라 주세요.", true}),
    test::row_name);

// A bound on the size of the files the process writes stops the writing as a
// full disk does: the template is then refused for want of space, after its
// scratch file has been begun.
TEST(TemplateSave, WantOfSpaceIsNamedAndTheEarlierFileKept) {
#if defined(_WIN32)
    GTEST_SKIP() << "the size of the files a process writes is bounded with setrlimit, which "
                    "Windows lacks";
#else
    TempDir dir;
    const QString path = with_earlier_file(dir.file(TEMPLATE_NAME));
    const auto before = test::file_tree(dir.path());
    const std::string message = test::text_from_child([&path] {
        std::signal(SIGXFSZ, SIG_IGN);  // a write beyond the bound then fails with EFBIG
        const rlimit limit{2048, 2048};
        setrlimit(RLIMIT_FSIZE, &limit);
        return failure_of(path).toStdString();
    });
    EXPECT_EQ(QString::fromStdString(message),
              NOT_SAVED + QStringLiteral("디스크에 빈 공간이 부족합니다. 필요 없는 파일을 지워 "
                                         "공간을 만들거나 다른 곳을 골라 주세요."));
    EXPECT_EQ(test::file_tree(dir.path()), before);
#endif
}

// Windows refuses to replace a file that another program holds open (Qt
// opens files without letting others delete them, as spreadsheet programs do).
TEST(TemplateSave, FileOpenInAnotherProgramIsNamedAndKept) {
#if !defined(_WIN32)
    GTEST_SKIP() << "POSIX systems replace a file that another program holds open";
#else
    TempDir dir;
    const QString path = with_earlier_file(dir.file(TEMPLATE_NAME));
    const auto before = test::file_tree(dir.path());
    QFile held(path);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    EXPECT_EQ(failure_of(path),
              NOT_SAVED + QStringLiteral("다른 프로그램에서 이 파일을 열고 있습니다. 그 "
                                         "프로그램에서 파일을 닫은 뒤 다시 시도해 주세요."));
    held.close();
    EXPECT_EQ(test::file_tree(dir.path()), before);
#endif
}

// libxlsxwriter would fall back from a missing temporary folder to the
// current one; the template needs neither.
TEST(TemplateSave, NeedsNeitherTheTemporaryFolderNorTheCurrentOne) {
    TempDir dir;
    const QString missing = dir.file(QStringLiteral("없는 임시 폴더"));
    const test::ScopedVariable tmp("TMP", missing);
    const test::ScopedVariable temp("TEMP", missing);
    const test::ScopedVariable tmpdir("TMPDIR", missing);
    const QString earlier_current = QDir::currentPath();
#if !defined(_WIN32)
    // A current folder that has been removed takes no file, even from root.
    // (Windows does not remove a folder that a process works in.)
    const QString gone = dir.file(QStringLiteral("지워진 폴더"));
    ASSERT_TRUE(QDir().mkdir(gone));
    ASSERT_TRUE(QDir::setCurrent(gone));
    ASSERT_TRUE(QDir().rmdir(gone));
#endif
    const QString folder = dir.file(QStringLiteral("급여 자료"));
    ASSERT_TRUE(QDir().mkdir(folder));
    make_template(folder + "/" + TEMPLATE_NAME);
    QDir::setCurrent(earlier_current);
    EXPECT_EQ(xlsx::Workbook(folder + "/" + TEMPLATE_NAME).sheets().size(), 1u);
    std::map<QString, std::string> entries = test::file_tree(dir.path());
    entries.erase(QStringLiteral("급여 자료/") + TEMPLATE_NAME);
    EXPECT_EQ(entries, (std::map<QString, std::string>{{QStringLiteral("급여 자료"), "(folder)"}}));
}

TEST(TemplateSave, ReplacesAnEarlierFileKeepingItsPermissions) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows keeps no permission bits but the read-only flag";
#endif
    TempDir dir;
    const QString path = with_earlier_file(dir.file(TEMPLATE_NAME));
    const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                      QFile::WriteUser | QFile::ReadGroup | QFile::WriteGroup;
    ASSERT_TRUE(QFile::setPermissions(path, shared));
    make_template(path);
    EXPECT_EQ(xlsx::Workbook(path).sheets().size(), 1u);
    EXPECT_EQ(QFile::permissions(path), shared);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{TEMPLATE_NAME});
}

TEST(TemplateSave, ThroughALinkReplacesTheFileItPointsTo) {
#if defined(_WIN32)
    GTEST_SKIP() << "QFile::link makes a shortcut (.lnk) on Windows, not a symbolic link";
#endif
    TempDir dir;
    ASSERT_TRUE(QDir().mkdir(dir.file(QStringLiteral("자료"))));
    const QString real = with_earlier_file(dir.file(QStringLiteral("자료/") + TEMPLATE_NAME));
    const QString link = dir.file(TEMPLATE_NAME);
    ASSERT_TRUE(QFile::link(real, link));
    make_template(link);
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    EXPECT_EQ(xlsx::Workbook(real).sheets().size(), 1u);
    EXPECT_EQ(QDir(dir.file(QStringLiteral("자료"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{TEMPLATE_NAME});
}

}  // namespace
}  // namespace hobong
