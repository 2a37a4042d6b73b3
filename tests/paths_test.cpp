// Where a development run finds its files: the project's root folder, and no
// seed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>

#include "app/db.h"
#include "app/paths.h"
#include "tests/support/temp_dir.h"

namespace hobong {
namespace {

// Compared as standard strings, which test failures print readably.
std::string canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath().toStdString();
}

TEST(DevelopmentRun, IsNotPackagedAndHasNoResources) {
    EXPECT_FALSE(is_packaged_run());
    EXPECT_FALSE(app_resource_dir());
    EXPECT_FALSE(_seed_db_path());
}

TEST(DevelopmentRun, BaseIsTheProjectRoot) {
    EXPECT_EQ(canonical(app_base_dir()), canonical(QStringLiteral(HOBONG_TEST_SOURCE_DIR)));
    EXPECT_TRUE(QFileInfo::exists(app_base_dir() + "/main.cpp"));
    EXPECT_TRUE(QFileInfo(app_base_dir() + "/app").isDir());
    EXPECT_EQ(default_db_path().toStdString(),
              QDir(app_base_dir()).filePath("pay_data.db").toStdString());
}

TEST(DevelopmentRun, SeedingCopiesNothing) {
    test::TempDir dir;
    ensure_db_seeded(dir.file("pay_data.db"));
    EXPECT_FALSE(QFileInfo::exists(dir.file("pay_data.db")));
}

TEST(DevelopmentRun, ExecutableDirIsTheTestsOwnFolder) {
    EXPECT_EQ(canonical(executable_dir()), canonical(QStringLiteral(HOBONG_TEST_BINARY_DIR)));
}

// As libxlsxwriter checks its temporary folder: stat in the ANSI code page
// (on Windows with code page 1252 a Korean name fits only in its short form).
TEST(AnsiPath, NamesAKoreanFolderForTheAnsiCalls) {
    test::TempDir dir;
    const QString folder = dir.file(QStringLiteral("급여 자료"));
    ASSERT_TRUE(QDir().mkdir(folder));
    struct stat info {};
    ASSERT_EQ(stat(ansi_path(folder).c_str(), &info), 0) << ansi_path(folder);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

}  // namespace
}  // namespace hobong
