// Writes a store for the start-up benchmark:
//   make_bench_store PATH [EMPLOYEES]   (1,000 employees when not given)
// The store holds the full salary table and the employees; PATH must not
// exist yet.
#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <optional>

#include "app/text.h"
#include "bench/bench_store.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: make_bench_store PATH [EMPLOYEES]\n");
        return 2;
    }
    const std::optional<hobong::WholeNumber> typed =
        args.size() == 3 ? hobong::read_whole_number(args[2]) : 1000;
    const std::optional<std::int64_t> employees = typed ? hobong::to_int64(*typed) : std::nullopt;
    if (!employees || *employees < 0) {
        std::fprintf(stderr, "EMPLOYEES must be a whole number of 0 or more\n");
        return 2;
    }
    return hobong::bench::write_bench_store(args[1], *employees) ? 0 : 1;
}
