#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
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

void ScriptedDialogs::info(const QString&, const QString&) {
    ++notices;
}

void ScriptedDialogs::error(const QString& title, const QString& text) {
    std::fprintf(stderr, "error box %s: %s\n", qPrintable(title), qPrintable(text));
    std::abort();
}

bool ScriptedDialogs::ask_yes_no(const QString&, const QString&) {
    ++questions;
    return true;
}

std::optional<QString> ScriptedDialogs::ask_save_path(const QString&, const QString&,
                                                      const QString&, const QString&) {
    return std::nullopt;
}

std::optional<QString> ScriptedDialogs::ask_open_path(const QString&, const QString&) {
    return open_path;
}

BenchWindow::BenchWindow(std::int64_t employees) {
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
    app_.reset();
    db_->close();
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
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    windows().clear();
    benchmark::Shutdown();
    return 0;
}

}  // namespace hobong::bench
