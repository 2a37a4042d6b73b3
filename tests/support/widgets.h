// Support for the widget tests: a window over a store in a temporary folder,
// with scripted dialogs, and user input driven through the real widgets.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "app/db.h"
#include "app/ui/app.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

class QAbstractButton;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace hobong {
class ChoiceBox;
class RangeSpinBox;
class RecordList;
}  // namespace hobong

namespace hobong::test {

// A store in a temporary folder and, once open_window() is called, the main
// window over it, shown on the offscreen platform.
class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    // before_show, when given, gets the window before it is shown.
    App& open_window(const std::function<void(App&)>& before_show = {});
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
// The window's height with each of its three boxes at its natural height:
// their size hints and the margins around them (8 + 4 around the query box,
// 4 + 4 around the employee box, 8 + 4 around the salary box).
int natural_window_height(QWidget* window);

// User input through the widgets.
void click(QAbstractButton* button);
void type_into(QLineEdit* entry, const QString& text);
void type_into(RangeSpinBox* spin_box, const QString& text);
// Opens the drop-down and clicks the choice; fails when there is none such.
void pick(ChoiceBox* drop_down, const QString& choice);
// Clicks the row (with Ctrl held when adding to the selection).
void click_row(RecordList* list, int row, bool add_to_selection = false);

// What the widgets show: a drop-down's choices, a list's rows of cell texts.
using Rows = std::vector<QStringList>;
QStringList choices(const ChoiceBox* drop_down);
Rows rows(const RecordList* list);

}  // namespace hobong::test
