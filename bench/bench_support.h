// Support for the benchmarks of the window: the main window over a store of
// its own with scripted dialogs, and a main that runs Google Benchmark inside
// a QApplication on the offscreen platform.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/db.h"
#include "app/ui/app.h"
#include "tests/support/scripted_dialogs.h"

namespace hobong::bench {

// The main window, shown, over a bench store (see write_bench_store) in a
// temporary folder of its own. Stops the run when the store cannot be made.
// Its dialogs answer every question yes, every open dialog with open_path
// and no save dialog at all; an error box means the benchmark measures a
// failure: it is printed and the run stops.
class BenchWindow {
public:
    explicit BenchWindow(std::int64_t employees);
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    App& app() { return *app_; }
    Database& db() { return *db_; }
    // How many dialogs of this kind ("info", "yes_no", ...) it has shown.
    std::int64_t shown(const QString& kind) const;

    test::ScriptedDialogs dialogs;
    std::optional<QString> open_path;

private:
    QTemporaryDir dir_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<App> app_;
};

// The window over a store of this many employees, made on first use and
// kept for the rest of the run (run_widget_benchmarks closes it before the
// QApplication ends).
BenchWindow& shared_window(std::int64_t employees);

// Lets queued events run: the result lists lay themselves out and paint.
void settle();

// The whole main of a widget benchmark program.
int run_widget_benchmarks(int argc, char** argv);

}  // namespace hobong::bench
