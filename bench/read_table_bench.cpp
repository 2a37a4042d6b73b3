// read_table on generated tables of 10k to 1M rows, against the floor of
// only inflating the sheet part of the same file.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <vector>

#include "app/salary_table.h"
#include "app/xlsx/package.h"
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

// Inflates the sheet part and tokenizes it, with no handler behind.
class NoHandler : public xlsx::XmlHandler {
public:
    void start(const xlsx::XmlName&, const xlsx::XmlAttributes&, int) override {}
};

void count_rows(benchmark::State& state, std::uint32_t rows, std::uint64_t sheet_bytes) {
    state.counters["per_row"] = benchmark::Counter(
        rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["sheet_MB"] = static_cast<double>(sheet_bytes) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sheet_bytes));
}

void BM_inflate_sheet(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const QString& path = workbook_for(rows, StepLabels::Repeating);
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        bytes = inflate_sheet(path);
        benchmark::DoNotOptimize(bytes);
    }
    count_rows(state, rows, bytes);
}

void BM_tokenize_sheet(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const QString& path = workbook_for(rows, StepLabels::Unique);
    const xlsx::Package package(path);
    for (auto _ : state) {
        NoHandler handler;
        package.parse(TABLE_SHEET_PART, xlsx::PartKind::Sheet, handler, xlsx::XmlParser::Streaming);
    }
    count_rows(state, rows, inflate_sheet(path));
}

// range(1): 0 repeats the 31 steps, 1 gives every row its own step.
void BM_read_table(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const StepLabels labels = state.range(1) != 0 ? StepLabels::Unique : StepLabels::Repeating;
    const QString& path = workbook_for(rows, labels);
    for (auto _ : state) {
        auto table = read_table(path);
        benchmark::DoNotOptimize(table);
    }
    count_rows(state, rows, inflate_sheet(path));
}

BENCHMARK(BM_inflate_sheet)
    ->ArgName("rows")
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tokenize_sheet)
    ->ArgName("rows")
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_table)
    ->ArgNames({"rows", "unique_steps"})
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hobong::bench

BENCHMARK_MAIN();
