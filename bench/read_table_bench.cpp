// read_table on generated tables of 10k to 100k rows, against the floors of
// only inflating the sheet part of the same file and of a bare libzip+expat
// scan of its sheet and shared strings; and on one tag of many attributes.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <vector>

#include "app/salary_table.h"
#include "bench/read_table_hostile.h"
#include "bench/table_workbook.h"

namespace hobong::bench {
namespace {

// The workbooks, written once per size and kind for the whole run.
const QString& workbook_for(std::uint32_t rows, StepLabels labels) {
    static QTemporaryDir dir;
    static std::map<std::pair<std::uint32_t, StepLabels>, QString> paths;
    auto [it, added] = paths.try_emplace({rows, labels});
    if (added) {
        it->second = dir.filePath(QStringLiteral("table_%1_%2.xlsx")
                                      .arg(rows)
                                      .arg(labels == StepLabels::Unique ? "unique" : "repeating"));
        if (!dir.isValid() || !write_table_workbook(it->second, rows, labels)) {
            std::abort();
        }
    }
    return it->second;
}

// Inflates the sheet part into a buffer and discards it; returns its size.
std::uint64_t inflate_sheet(const QString& path) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    zip_file_t* file = zip ? zip_fopen(zip, TABLE_SHEET_PART, 0) : nullptr;
    if (!file) {
        std::abort();
    }
    std::vector<char> buffer(1 << 20);
    std::uint64_t size = 0;
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buffer.data(), buffer.size())) > 0) {
        size += static_cast<std::uint64_t>(got);
        benchmark::DoNotOptimize(buffer.data());
    }
    zip_fclose(file);
    zip_discard(zip);
    return size;
}

void count_rows(benchmark::State& state, std::uint32_t rows, std::uint64_t sheet_bytes) {
    state.counters["per_row"] = benchmark::Counter(
        rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["sheet_MB"] = static_cast<double>(sheet_bytes) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sheet_bytes));
}

StepLabels labels_of(const benchmark::State& state) {
    return state.range(1) != 0 ? StepLabels::Unique : StepLabels::Repeating;
}

// The floor: inflating the sheet part and nothing else.
void BM_inflate_sheet(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const QString& path = workbook_for(rows, labels_of(state));
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        bytes = inflate_sheet(path);
        benchmark::DoNotOptimize(bytes);
    }
    count_rows(state, rows, bytes);
}

// The floor of a read: inflating the sheet and shared strings and parsing
// them with expat, with no handler behind.
void BM_expat_scan(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const QString& path = workbook_for(rows, labels_of(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(scan_with_expat(path));
    }
    count_rows(state, rows, inflate_sheet(path));
}

// The whole read, result freed included; the fit shows it linear in rows.
void BM_read_table(benchmark::State& state, StepLabels labels) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const QString& path = workbook_for(rows, labels);
    for (auto _ : state) {
        auto table = read_table(path);
        benchmark::DoNotOptimize(table);
    }
    count_rows(state, rows, inflate_sheet(path));
    state.SetComplexityN(rows);
}

// A small table whose one tag holds range(0) attributes.
void BM_attributes_per_tag(benchmark::State& state) {
    static QTemporaryDir dir;
    const auto attributes = static_cast<std::uint64_t>(state.range(0));
    const QString path = dir.filePath(QStringLiteral("attributes_%1.xlsx").arg(attributes));
    write_tags_of_attributes(path, 1, attributes);
    for (auto _ : state) {
        auto table = read_table(path);
        benchmark::DoNotOptimize(table);
    }
    state.counters["per_attribute"] = benchmark::Counter(
        static_cast<double>(attributes),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
}

// Tables of more than 1,000,000 values are refused, so the largest here is
// 100,000 rows of nine values.
BENCHMARK(BM_inflate_sheet)
    ->ArgNames({"rows", "unique_steps"})
    ->ArgsProduct({{10'000, 100'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_expat_scan)
    ->ArgNames({"rows", "unique_steps"})
    ->ArgsProduct({{10'000, 100'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
void table_sizes(benchmark::internal::Benchmark* family) {
    family->ArgName("rows")
        ->Arg(10'000)
        ->Arg(30'000)
        ->Arg(100'000)
        ->Complexity(benchmark::oN)
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_read_table, repeating_steps, StepLabels::Repeating)->Apply(table_sizes);
BENCHMARK_CAPTURE(BM_read_table, unique_steps, StepLabels::Unique)->Apply(table_sizes);
BENCHMARK(BM_attributes_per_tag)
    ->ArgName("attributes")
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(400'000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hobong::bench

BENCHMARK_MAIN();
