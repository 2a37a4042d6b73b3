// A process killed while it replaces a large salary table leaves a sound
// store holding either the old table or the new one, whole.
#include <gtest/gtest.h>

#include <QThread>
#include <random>

#include "app/db.h"
#include "tests/robustness_fixtures.h"
#include "tests/store_fixtures.h"
#include "tests/store_worker_process.h"
#include "tests/support/temp_dir.h"

namespace hobong::test {
namespace {

constexpr int KILLS = 40;
constexpr int MAX_KILL_DELAY_MS = 300;
constexpr int WORKER_START_TIMEOUT_MS = 10'000;

void add_staff(Database& db) {
    db.add_employee(QStringLiteral("김하나"), QStringLiteral("직종1"), 3, 2019, 3, 2);
    db.add_employee(QStringLiteral("Lee Dul"), QStringLiteral("직종2"), 9, 2021, 1, 7);
    db.add_employee(QStringLiteral("박셋"), QStringLiteral("직종9"), 12, 2015, 6, 11);
}

// Which churn table the store holds whole (0 or 1), or -1 for anything else.
int whole_churn_table(const SalaryData& rows, const SalaryData tables[2]) {
    for (int variant : {0, 1}) {
        if (rows == tables[variant]) {
            return variant;
        }
    }
    return -1;
}

TEST(StoreKill, KilledReplacementLeavesOneWholeTable) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("pay_data.db"));
    const SalaryData tables[2] = {churn_table(0), churn_table(1)};
    std::vector<EmployeeRecord> staff;
    {
        Database db(path);
        add_staff(db);
        db.save_salary_table(tables[0]);
        staff = db.list_employees();
    }

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> kill_delay_ms(0, MAX_KILL_DELAY_MS);
    std::printf("kill delays seeded with %u\n", seed);

    int saves_seen = 0;
    int found[2] = {0, 0};
    for (int kill = 0; kill < KILLS; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill << ", seed " << seed);
        StoreWorker worker({QStringLiteral("churn"), path});
        ASSERT_TRUE(worker.wait_for_line(QStringLiteral("ready"), WORKER_START_TIMEOUT_MS))
            << worker.errors().toStdString();
        QThread::msleep(kill_delay_ms(random));
        ASSERT_TRUE(worker.running())
            << "the helper ended by itself: " << worker.errors().toStdString();
        worker.kill();
        saves_seen += worker.count_lines(QStringLiteral("saved"));

        Database db(path);
        ASSERT_EQ(integrity_check(path), "ok");
        const int variant = whole_churn_table(read_salary_rows(path), tables);
        ASSERT_NE(variant, -1) << "the salary table is neither table whole";
        ++found[variant];
        ASSERT_EQ(db.list_employees(), staff);
    }
    std::printf("%d replacements finished; found table 0 %d times, table 1 %d times\n", saves_seen,
                found[0], found[1]);
    // Kills that all came before the first replacement finished would test
    // little: the helper must have been replacing tables in earnest.
    EXPECT_GT(saves_seen, 0);
}

}  // namespace
}  // namespace hobong::test
