// The query area over stores of 1,000 to 100,000 employees, driven as the
// clerk drives it: inputs set, "조회" pressed, until the result list is
// filled and has laid itself out. The monthly query lists about one twelfth
// of the employees; the per-employee query one row. The monthly list's
// rebuilding is also measured alone.
#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QPushButton>
#include <QRadioButton>

#include "app/ui/query_section.h"
#include "app/ui/widgets/choice_box.h"
#include "app/ui/widgets/range_spin_box.h"
#include "app/ui/widgets/record_list.h"
#include "bench/bench_store.h"
#include "bench/bench_support.h"

namespace hobong::bench {
namespace {

constexpr std::int64_t QUERY_MONTH = 3;

void count_employees(benchmark::State& state, std::int64_t employees) {
    state.SetComplexityN(employees);
    state.counters["per_employee"] = benchmark::Counter(
        static_cast<double>(employees),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_run_month(benchmark::State& state) {
    const std::int64_t employees = state.range(0);
    QuerySection& query = *shared_window(employees).app().query;
    query.month_mode_button->click();
    query.month_year->set_text(QString::number(QUERY_YEAR));
    query.month_month->set_text(QString::number(QUERY_MONTH));
    for (auto _ : state) {
        query.month_lookup_button->click();
        settle();
    }
    const std::int64_t listed = query.month_result->row_count();
    if (listed != raising_in_month(employees, QUERY_MONTH) || !query.hint->text().isEmpty()) {
        state.SkipWithError("the monthly list is not the expected one");
    }
    count_employees(state, employees);
    state.counters["rows"] = static_cast<double>(listed);
}

// The part of the monthly query that rebuilds its list: the rows of the
// query above emptied and added again, until the list has laid itself out.
void BM_month_list_rebuild(benchmark::State& state) {
    const std::int64_t employees = state.range(0);
    QuerySection& query = *shared_window(employees).app().query;
    query.month_mode_button->click();
    query.month_year->set_text(QString::number(QUERY_YEAR));
    query.month_month->set_text(QString::number(QUERY_MONTH));
    query.month_lookup_button->click();
    settle();
    RecordList& list = *query.month_result;
    const QAbstractItemModel& model = *list.model();
    std::vector<ListRow> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column) {
            cells << model.index(row, column).data().toString();
        }
        rows.push_back({cells, std::nullopt});
    }
    for (auto _ : state) {
        list.clear();
        list.add_rows(rows);
        settle();
    }
    if (std::int64_t(model.rowCount()) != raising_in_month(employees, QUERY_MONTH)) {
        state.SkipWithError("the monthly list is not the expected one");
    }
    count_employees(state, employees);
    state.counters["rows"] = static_cast<double>(model.rowCount());
}

void BM_run_emp(benchmark::State& state) {
    const std::int64_t employees = state.range(0);
    QuerySection& query = *shared_window(employees).app().query;
    query.emp_mode_button->click();
    // An employee from the middle of the list.
    query.emp_selector->set_text(query.emp_selector->itemText(query.emp_selector->count() / 2));
    query.emp_year->set_text(QString::number(QUERY_YEAR));
    for (auto _ : state) {
        query.emp_lookup_button->click();
        settle();
    }
    if (query.emp_result->row_count() != 1 || !query.hint->text().isEmpty()) {
        state.SkipWithError("the per-employee query showed no row");
    }
    count_employees(state, employees);
}

// 1,000, 10,000 and 100,000 employees in the store, on the wall clock.
void over_employees(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("employees")->RangeMultiplier(10)->Range(1'000, 100'000)->UseRealTime();
}

BENCHMARK(BM_run_month)
    ->Apply(over_employees)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_month_list_rebuild)
    ->Apply(over_employees)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_run_emp)->Apply(over_employees)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hobong::bench

int main(int argc, char** argv) {
    return hobong::bench::run_widget_benchmarks(argc, argv);
}
