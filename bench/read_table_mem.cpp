// Peak memory of one read_table, in a process of its own:
//   bench_read_table_mem write ROWS repeating|unique FILE   writes a table
//   bench_read_table_mem read FILE                          reads it
//   bench_read_table_mem scan FILE                          only parses its sheet and
//                                                           shared strings with bare expat
// The read prints the inflated size of the sheet part, the peak resident
// size before and after the read, the peak and its growth during the read
// over the sheet size, the heap the result holds once the read is done, and
// the growth of the peak over it when that heap is positive.
#include <malloc.h>
#include <sys/resource.h>
#include <zip.h>

#include <QFile>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/salary_table.h"
#include "bench/table_workbook.h"

namespace {

long peak_rss_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long long sheet_size(const QString& path) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    zip_stat_t stat;
    const bool found = zip && zip_stat(zip, hobong::bench::TABLE_SHEET_PART, 0, &stat) == 0;
    if (zip) {
        zip_discard(zip);
    }
    return found ? static_cast<long long>(stat.size) : -1;
}

// Heap in use, mapped blocks included.
long heap_kib() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

int read(const QString& path) {
    const long long sheet_bytes = sheet_size(path);
    const long before = peak_rss_kib();
    const long heap_before = heap_kib();
    const auto [jobs, data] = hobong::read_table(path);
    const long after = peak_rss_kib();
    const long result = heap_kib() - heap_before;
    const double sheet = static_cast<double>(sheet_bytes);
    std::printf(
        "jobs=%lld values=%zu sheet_bytes=%lld peak_rss_before_kib=%ld peak_rss_kib=%ld "
        "peak_over_sheet=%.2f growth_over_sheet=%.2f result_kib=%ld",
        static_cast<long long>(jobs.size()), data.size(), sheet_bytes, before, after,
        static_cast<double>(after) * 1024 / sheet,
        static_cast<double>(after - before) * 1024 / sheet, result);
    // A small result can show as no heap at all, or as less than before when
    // the read gave back more than the result keeps: then there is no ratio.
    if (result > 0) {
        std::printf(" growth_over_result=%.2f",
                    static_cast<double>(after - before) / static_cast<double>(result));
    }
    std::printf("\n");
    return 0;
}

int scan(const QString& path) {
    std::printf("scanned_bytes=%llu peak_rss_kib=%ld\n",
                static_cast<unsigned long long>(hobong::bench::scan_with_expat(path)),
                peak_rss_kib());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "write") == 0) {
        const auto labels = std::strcmp(argv[3], "unique") == 0
                                ? hobong::bench::StepLabels::Unique
                                : hobong::bench::StepLabels::Repeating;
        return hobong::bench::write_table_workbook(QString::fromLocal8Bit(argv[4]),
                                                   static_cast<std::uint32_t>(std::stoul(argv[2])),
                                                   labels)
                   ? 0
                   : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "scan") == 0) {
        return scan(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && std::strcmp(argv[1], "read") == 0) {
        try {
            return read(QString::fromLocal8Bit(argv[2]));
        } catch (const hobong::ReadError& error) {
            std::fprintf(stderr, "%s (%s)\n", error.what(), error.detail().c_str());
            return 1;
        }
    }
    std::fprintf(stderr,
                 "usage: %s write ROWS repeating|unique FILE\n"
                 "       %s read FILE\n"
                 "       %s scan FILE\n",
                 argv[0], argv[0], argv[0]);
    return 2;
}
