// Support for the widget tests: a Qt application for the test program,
// scripted dialogs, a window over a store in a temporary folder, user input
// driven through the real widgets, and workbooks written with libxlsxwriter.
#pragma once

#include <gtest/gtest.h>

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <variant>
#include <vector>

#include "app/db.h"
#include "app/ui/app.h"
#include "app/ui/dialogs.h"
#include "tests/support/temp_dir.h"

class QAbstractButton;
class QGroupBox;
class QLineEdit;
class QPushButton;

// Lets GoogleTest print texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace hobong {
class ChoiceBox;
class RangeSpinBox;
class RecordList;
}  // namespace hobong

namespace hobong::test {

// One dialog the program asked for.
struct DialogCall {
    QString kind;  // "info", "error", "yes_no", "save", "open"
    QString title;
    QString text;  // the message; for file dialogs the filter

    bool operator==(const DialogCall&) const = default;
};
void PrintTo(const DialogCall& call, std::ostream* os);

// Records every dialog and answers from queues; a question without a queued
// answer fails the test and is answered no (or cancelled).
class ScriptedDialogs : public Dialogs {
public:
    std::vector<DialogCall> calls;
    std::deque<bool> answers;
    std::deque<std::optional<QString>> paths;
    // Called while the dialog is "open", before it returns.
    std::function<void(const DialogCall&)> on_call;
    // The last save dialog's default suffix and suggested name.
    QString save_suffix;
    QString save_name;

    void info(const QString& title, const QString& text) override;
    void error(const QString& title, const QString& text) override;
    bool ask_yes_no(const QString& title, const QString& text) override;
    std::optional<QString> ask_save_path(const QString& title, const QString& default_suffix,
                                         const QString& suggested_name,
                                         const QString& filter) override;
    std::optional<QString> ask_open_path(const QString& title, const QString& filter) override;

private:
    void record(const DialogCall& call);
};

// Collects what is written to std::cerr while it lives.
class CerrCapture {
public:
    CerrCapture();
    ~CerrCapture();
    std::string text() const { return captured_.str(); }

private:
    std::ostringstream captured_;
    std::streambuf* previous_;
};

// A store in a temporary folder and, once open_window() is called, the main
// window over it, shown on the offscreen platform.
class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    App& open_window();
    App& window() const { return *app_; }

    TempDir dir;
    std::unique_ptr<Database> db;
    ScriptedDialogs dialogs;

private:
    std::unique_ptr<App> app_;
};

// The one push button with this caption inside area.
QPushButton* button(QWidget* area, const QString& caption);
// The one group box with this caption inside window.
QGroupBox* box(QWidget* window, const QString& caption);

// User input through the widgets.
void click(QAbstractButton* button);
void type_into(QLineEdit* entry, const QString& text);
void type_into(RangeSpinBox* spin_box, const QString& text);
// Opens the drop-down and clicks the choice; fails when there is none such.
void pick(ChoiceBox* drop_down, const QString& choice);
// Clicks the row (with Ctrl held when adding to the selection).
void click_row(RecordList* list, int row, bool add_to_selection = false);
QStringList choices(const ChoiceBox* drop_down);
std::vector<QStringList> rows(const RecordList* list);

// A whole salary table: every job of JOB_TYPES, steps 1..steps, salary
// base + 1000 * step.
SalaryData full_table(int steps, std::int64_t base = 2'000'000);

// A worksheet given as rows of cells: empty, text or number.
using Cell = std::variant<std::monostate, QString, double>;
using SheetRows = std::vector<std::vector<Cell>>;
void write_sheet(const QString& path, const SheetRows& rows,
                 const QString& sheet_name = QStringLiteral("직종별 호봉표"));
// The rows of a filled template: "호봉" and the jobs, then one row a step.
SheetRows table_rows(const SalaryData& table, const QStringList& jobs, int steps);

}  // namespace hobong::test
