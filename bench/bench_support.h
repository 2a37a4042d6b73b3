// Support for the benchmarks of the window: dialogs answered by script, the
// main window over a store of its own, and a main that runs Google Benchmark
// inside a QApplication on the offscreen platform.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "app/db.h"
#include "app/ui/app.h"
#include "app/ui/dialogs.h"

namespace hobong::bench {

// Answers every question yes, every open dialog with open_path and no save
// dialog at all. An error box means the benchmark measures a failure: it is
// printed and the run stops.
class ScriptedDialogs : public Dialogs {
public:
    std::optional<QString> open_path;
    int questions = 0;
    int notices = 0;

    void info(const QString& title, const QString& text) override;
    void error(const QString& title, const QString& text) override;
    bool ask_yes_no(const QString& title, const QString& text) override;
    std::optional<QString> ask_save_path(const QString& title, const QString& default_suffix,
                                         const QString& suggested_name,
                                         const QString& filter) override;
    std::optional<QString> ask_open_path(const QString& title, const QString& filter) override;
};

// The main window, shown, over a bench store (see write_bench_store) in a
// temporary folder of its own. Stops the run when the store cannot be made.
class BenchWindow {
public:
    explicit BenchWindow(std::int64_t employees);
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    App& app() { return *app_; }
    Database& db() { return *db_; }
    ScriptedDialogs dialogs;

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
