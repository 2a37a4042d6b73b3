// Uploading a salary-table workbook of 10,000 step rows (90,000 values) into
// a store of 1,000 employees that already holds a table, end to end as the
// clerk does it: the open dialog gives the file, read_table, the overwrite
// question answered yes, save_salary_table and set_salary_file, the notice,
// refresh_all. The store's part and the refresh are also measured alone;
// bench_read_table measures the reader's.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

#include "app/salary_table.h"
#include "app/ui/salary_table_tab.h"
#include "bench/bench_support.h"
#include "bench/table_workbook.h"

namespace hobong::bench {
namespace {

constexpr std::int64_t EMPLOYEES = 1'000;
constexpr std::uint32_t ROWS = 10'000;

// Every row its own step, so every value reaches the store.
const QString& workbook() {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("급여테이블_10000.xlsx"));
    static const bool written =
        dir.isValid() && write_table_workbook(path, ROWS, StepLabels::Unique);
    if (!written) {
        std::abort();
    }
    return path;
}

void count_rows(benchmark::State& state, std::size_t values) {
    state.counters["per_row"] = benchmark::Counter(
        ROWS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["values"] = static_cast<double>(values);
}

void BM_upload(benchmark::State& state) {
    BenchWindow& window = shared_window(EMPLOYEES);
    window.open_path = workbook();
    const std::int64_t questions = window.shown(QStringLiteral("yes_no"));
    const std::int64_t notices = window.shown(QStringLiteral("info"));
    for (auto _ : state) {
        window.app().table->upload();
        settle();
    }
    const auto uploads = static_cast<std::int64_t>(state.iterations());
    const bool replaced =
        window.db().max_step(JOB_TYPES.front()) == std::int64_t{ROWS} &&
        window.app().table->file_label->text() == QFileInfo(workbook()).fileName();
    if (window.shown(QStringLiteral("yes_no")) - questions != uploads ||
        window.shown(QStringLiteral("info")) - notices != uploads || !replaced) {
        state.SkipWithError("an upload did not go through the question to the new table");
    }
    count_rows(state, ROWS * JOB_TYPES.size());
}

void BM_save_salary_table(benchmark::State& state) {
    Database& db = shared_window(EMPLOYEES).db();
    const SalaryData table = read_table(workbook()).second;
    for (auto _ : state) {
        db.save_salary_table(table);
    }
    count_rows(state, table.size());
}

void BM_refresh_all(benchmark::State& state) {
    App& app = shared_window(EMPLOYEES).app();
    for (auto _ : state) {
        app.refresh_all();
        settle();
    }
}

BENCHMARK(BM_upload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_save_salary_table)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_refresh_all)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hobong::bench

int main(int argc, char** argv) {
    return hobong::bench::run_widget_benchmarks(argc, argv);
}
