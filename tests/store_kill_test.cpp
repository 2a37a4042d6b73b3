// A process killed while it replaces a large salary table leaves a sound
// store holding either the old table or the new one, whole; also when the
// new one is small and the replacement gives the file's space back.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <random>

#include "app/db.h"
#include "tests/store_worker_process.h"
#include "tests/support/named_row.h"
#include "tests/support/robustness_fixtures.h"
#include "tests/support/store_fixtures.h"
#include "tests/support/temp_dir.h"

namespace hobong::test {
namespace {

constexpr int KILLS = 40;
// Kills fall at random within the time this many replacements take after the
// helper is ready, so most land inside one and some after the first.
constexpr int SAVES_SPANNED = 2;
// Replacements timed by a first helper before the kills begin.
constexpr int CALIBRATION_SAVES = 3;

void add_staff(Database& db) {
    db.add_employee({QStringLiteral("김하나"), QStringLiteral("직종1"), 3, 2019, 3, 2});
    db.add_employee({QStringLiteral("Lee Dul"), QStringLiteral("직종2"), 9, 2021, 1, 7});
    db.add_employee({QStringLiteral("박셋"), QStringLiteral("직종9"), 12, 2015, 6, 11});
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

// The slowest replacement the helper has reported, in milliseconds.
long long slowest_save_ms(StoreWorker& worker) {
    const std::vector<long long> saves = worker.values(QStringLiteral("saved"));
    return saves.empty() ? 0 : *std::max_element(saves.begin(), saves.end());
}

// The helper's arguments: churn tables 0 and 1 in turns, table 1 of `steps`.
QStringList churn_arguments(const QString& path, int steps) {
    return {QStringLiteral("churn"), path, QString::number(steps)};
}

// How long one replacement takes on this machine now: the slowest of a
// helper's first few.
long long measure_save_ms(const QStringList& churn) {
    StoreWorker worker(churn);
    EXPECT_TRUE(worker.wait_for_line(QStringLiteral("saved"), HANG_GUARD_MS, CALIBRATION_SAVES))
        << worker.errors().toStdString();
    return slowest_save_ms(worker);
}

struct ChurnCase : NamedRow {
    int steps_of_table_1;
};

class StoreKill : public testing::TestWithParam<ChurnCase> {};

TEST_P(StoreKill, KilledReplacementLeavesOneWholeTable) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("pay_data.db"));
    const SalaryData tables[2] = {churn_table(0), churn_table(1, GetParam().steps_of_table_1)};
    const QStringList churn = churn_arguments(path, GetParam().steps_of_table_1);
    std::vector<EmployeeRecord> staff;
    {
        Database db(path);
        add_staff(db);
        db.save_salary_table(tables[0]);
        staff = db.list_employees();
    }

    // A machine that slows down while the test runs stretches the span: it
    // follows the slowest replacement seen so far, and a kill that came
    // before any replacement finished shows that one takes at least as long.
    long long save_ms = measure_save_ms(churn);
    ASSERT_GT(save_ms, 0) << "no replacement was timed";
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::printf("one replacement took up to %lld ms; kill delays seeded with %u\n", save_ms, seed);

    int saves_seen = 0;
    int mid_save = 0;
    int found[2] = {0, 0};
    for (int kill = 0; kill < KILLS; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill << ", seed " << seed);
        std::uniform_int_distribution<long long> kill_delay_ms(0, SAVES_SPANNED * save_ms);
        StoreWorker worker(churn);
        ASSERT_TRUE(worker.wait_for_line(QStringLiteral("ready"), HANG_GUARD_MS))
            << worker.errors().toStdString();
        QElapsedTimer since_ready;
        since_ready.start();
        QThread::msleep(kill_delay_ms(random));
        ASSERT_TRUE(worker.running())
            << "the helper ended by itself: " << worker.errors().toStdString();
        worker.kill();
        const int saves = worker.count_lines(QStringLiteral("saved"));
        saves_seen += saves;
        mid_save += worker.last_word() == QStringLiteral("saving");
        save_ms =
            std::max({save_ms, slowest_save_ms(worker), saves == 0 ? since_ready.elapsed() : 0});

        Database db(path);
        ASSERT_EQ(integrity_check(path), "ok");
        const int variant = whole_churn_table(read_salary_rows(path), tables);
        ASSERT_NE(variant, -1) << "the salary table is neither table whole";
        ++found[variant];
        ASSERT_EQ(db.list_employees(), staff);
    }
    std::printf(
        "%d of %d kills landed inside a replacement; %d replacements finished; found table 0 %d "
        "times, table 1 %d times\n",
        mid_save, KILLS, saves_seen, found[0], found[1]);
    // Kills that all came before the first replacement finished, or between
    // replacements, would test little: the helper must have been replacing
    // tables in earnest when it was killed.
    EXPECT_GT(saves_seen, 0);
    EXPECT_GT(mid_save, KILLS / 2);
}

// Table 1 of a few steps leaves most of the file free after it: each of its
// replacements is followed by the file rewritten smaller.
INSTANTIATE_TEST_SUITE_P(Tables, StoreKill,
                         testing::Values(ChurnCase{"same_size", CHURN_STEPS},
                                         ChurnCase{"shrinking", 31}),
                         row_name);

}  // namespace
}  // namespace hobong::test
