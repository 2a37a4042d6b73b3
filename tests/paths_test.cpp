// Where a development run finds its files: the project's root folder, and no
// seed.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hobong
