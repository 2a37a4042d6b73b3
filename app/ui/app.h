// The main window: owns the three areas in their captioned boxes (in a
// scroll area as large as the window, for screens smaller than the minimum
// size) and the refresh that follows every change; may call the store and
// the areas.
//
// How the program runs, start to end:
//
// - `run()` (run.cpp) makes the QApplication and loads Qt's Korean texts,
//   opens the store (`Database`: finds pay_data.db beside the program, copies
//   the seed into place on the first start, creates or upgrades the tables)
//   and builds this window; each area fills itself from the store. The window
//   opens fitted to the screen's work area (window_fit.h). A failure
//   there ends the program before the event loop: its report goes to
//   standard error (app/report.h) and the clerk gets a box with Korean advice
//   by kind of failure (startup_failure.h). After the loop, `run` closes the
//   store.
// - Each area (SalaryTableTab, QuerySection, EmployeeTab) owns its commands.
//   Every command is connected through `connect_command` (command_guard.h)
//   and runs to its end on the one thread: it asks through `Dialogs`, calls
//   the workbook code (make_template, read_table), the store or the pay-step
//   rules (calc.h), and after a change of stored data calls `refresh_all`,
//   which makes every area read the store again. Nothing is cached.
// - Where a failure goes: what the clerk can act on is Korean text in a box
//   (a workbook that cannot be read or written, with the technical cause in
//   a report: workbook_failure_text in salary_table_tab.h), or an input
//   problem in the form's box or the query's hint line. Anything else, a
//   StoreError above all, ends the command in the guard: its kind, message
//   and call trace go to the report, no box appears, and the event loop goes
//   on with the window as it was.
#pragma once

#include <QGroupBox>
#include <QIcon>
#include <QWidget>
#include <optional>

#include "app/ui/natural_share_layout.h"

namespace hobong {

class Database;
class Dialogs;
class EmployeeTab;
class QuerySection;
class SalaryTableTab;

// The icon read from a PNG file, or nothing when the file is missing or no
// readable image.
std::optional<QIcon> load_icon(const QString& path);

class App : public QWidget {
    Q_OBJECT

public:
    // Builds the window; each area reads the store once. Store failures pass
    // to the caller.
    App(Database& db, Dialogs& dialogs);

    Database& db;
    Dialogs& dialogs;
    SalaryTableTab* table = nullptr;
    QuerySection* query = nullptr;
    EmployeeTab* emp = nullptr;

    // Refreshes the query area, the employee area and the salary-table area,
    // in that order.
    void refresh_all();

private:
    void _set_icon();

    // A captioned box with an inner margin of 8, placed in the window with
    // the given outer margins.
    QGroupBox* _add_box(const QString& caption, NaturalShareLayout::Edge edge,
                        const QMargins& margins, bool grows);

    NaturalShareLayout* layout_;
    std::optional<QIcon> icon_;
};

}  // namespace hobong
