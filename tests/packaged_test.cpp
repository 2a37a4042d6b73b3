// A program that carries the seed store runs as the packaged program: its
// files lie beside the executable, and the first run copies the seed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/db.h"
#include "app/paths.h"
#include "tests/support/file_bytes.h"
#include "tests/support/store_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hobong {
namespace {

// Checks a program with the seed store built in as a Qt resource: how it recognizes itself as
// packaged, where it looks for its files, and what its first run does. The lookups must lead to
// the resource for the seed and to the executable's folder for the store. ensure_db_seeded then
// joins the two by copying the seed out to a file that can be changed.
TEST(PackagedRun, FindsTheCarriedSeed) {
    EXPECT_TRUE(is_packaged_run());
    EXPECT_EQ(app_resource_dir(), QStringLiteral(":/hobong"));
    EXPECT_EQ(_seed_db_path(), QStringLiteral(":/hobong/seed_data.db"));
}

TEST(PackagedRun, BaseIsTheExecutablesFolder) {
    // Canonical paths resolve links, so two spellings of the same folder compare equal.
    EXPECT_EQ(QFileInfo(executable_dir()).canonicalFilePath().toStdString(),
              QFileInfo(QStringLiteral(HOBONG_TEST_BINARY_DIR)).canonicalFilePath().toStdString());
    EXPECT_EQ(app_base_dir().toStdString(), executable_dir().toStdString());
    EXPECT_EQ(default_db_path().toStdString(),
              QDir(executable_dir()).filePath("pay_data.db").toStdString());
}

TEST(PackagedRun, FirstRunCopiesTheSeedIntoAWritableStore) {
    const QString seed = QStringLiteral(":/hobong/seed_data.db");
    ASSERT_FALSE(QFileInfo(seed).permissions() & QFile::WriteOwner);  // resources are read-only
    test::TempDir dir;
    const QString path = dir.file("pay_data.db");

    // No seed is passed, so the function must find the built-in one by itself.
    ensure_db_seeded(path);

    EXPECT_EQ(test::read_bytes(path), test::read_bytes(seed));
    Database db(path);
    EXPECT_TRUE(db.has_table());
    // The count is compared before and after, so the test holds whatever number of employees the
    // seed has.
    const std::size_t seeded = db.list_employees().size();
    EXPECT_GT(seeded, 0u);
    db.add_employee({QStringLiteral("이준서"), QStringLiteral("기능직"), 1, 2021, 1, 3});
    EXPECT_EQ(db.list_employees().size(), seeded + 1);
}

}  // namespace
}  // namespace hobong
