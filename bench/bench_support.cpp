/*
 * Keeps one live window per store size, answers its dialogs from a callback, and runs the
 * registered benchmarks while a QApplication exists. shared_window fills a process-wide map on
 * demand, and run_widget_benchmarks empties it before returning. Each BenchWindow sets up its
 * folder, database and App in that order and takes them down in reverse.
 */
#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "bench/bench_store.h"

namespace hobong::bench {

namespace {

std::map<std::int64_t, std::unique_ptr<BenchWindow>>& windows() {
    static std::map<std::int64_t, std::unique_ptr<BenchWindow>> shared;
    return shared;
}

}  // namespace

BenchWindow::BenchWindow(std::int64_t employees) {
    // Each dialog's answer is queued as it opens.
    dialogs.on_call = [this](const test::DialogCall& call) {
        if (call.kind == QStringLiteral("error")) {
            std::fprintf(stderr, "error box %s: %s\n", qPrintable(call.title),
                         qPrintable(call.text));
            std::abort();
        } else if (call.kind == QStringLiteral("yes_no")) {
            dialogs.answers.push_back(true);
        } else if (call.kind == QStringLiteral("open")) {
            // Read when the dialog opens, so a benchmark may change open_path between uploads.
            dialogs.paths.push_back(open_path);
        } else if (call.kind == QStringLiteral("save")) {
            dialogs.paths.push_back(std::nullopt);
        }
    };
    const QString path = dir_.filePath(QStringLiteral("pay_data.db"));
    if (!dir_.isValid() || !write_bench_store(path, employees)) {
        std::abort();
    }
    db_ = std::make_unique<Database>(path);
    app_ = std::make_unique<App>(*db_, dialogs);
    app_->show();
    settle();
}

BenchWindow::~BenchWindow() {
    // App was built on a reference to the database, so it goes before the database is closed.
    app_.reset();
    db_->close();
}

std::int64_t BenchWindow::shown(const QString& kind) const {
    return std::ranges::count(dialogs.calls, kind, &test::DialogCall::kind);
}

BenchWindow& shared_window(std::int64_t employees) {
    std::unique_ptr<BenchWindow>& window = windows()[employees];
    if (!window) {
        window = std::make_unique<BenchWindow>(employees);
    }
    return *window;
}

void settle() {
    QCoreApplication::processEvents();
}

int run_widget_benchmarks(int argc, char** argv) {
    // A benchmark, not the program: no display needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argv first, so the check below does not reject them.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    // The map is static and would otherwise outlive application, destroying widgets without a
    // QApplication.
    windows().clear();
    benchmark::Shutdown();
    return 0;
}

}  // namespace hobong::bench
