/*
 * Drives real widgets with synthetic mouse and key events, answers dialogs from queues and writes
 * test workbooks. The global environment creates the QApplication before a test body runs, because
 * widgets cannot exist without one. A window test queues its answers, calls open_window() and
 * works the widgets through helpers such as click, type_into and pick; the program's dialog
 * requests then land in the same ScriptedDialogs object, where the test reads them back. For
 * workbooks, full_table() makes the data, table_rows() lays it out as cells and write_sheet()
 * saves it.
 */
#include "tests/ui_support.h"

#include <xlsxwriter.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <iostream>

#include "app/paths.h"
#include "app/salary_table.h"
#include "app/ui/choice_box.h"
#include "app/ui/range_spin_box.h"
#include "app/ui/record_list.h"

namespace hobong::test {

namespace {

// One QApplication for the whole test program, made when the tests start
// (not while GoogleTest only lists them).
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // A platform already chosen in the environment wins. The variable must be set before the
        // QApplication is constructed, since that is when Qt loads its platform plugin.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    // QApplication keeps a reference to argc and uses argv for its whole life, so these are
    // members declared before application_ and destroyed after it. The array holds the 11
    // characters of the name and the closing zero.
    int argc_ = 1;
    char name_[12] = "hobong_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

// GoogleTest takes ownership of the environment, so nothing here deletes it.
[[maybe_unused]] const auto* const qt_environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// The fallback parameter doubles as the result: the front answer is swapped into it and the
// leftover is popped. With true, false queued, the first call returns true and leaves false. An
// empty queue is a non-fatal failure, so the program under test still gets a value and carries on.
template <class T>
T next_answer(std::deque<T>& queue, const DialogCall& call, T fallback) {
    if (queue.empty()) {
        ADD_FAILURE() << "no answer scripted for " << call.kind.toStdString() << " \""
                      << call.title.toStdString() << "\"";
        return fallback;
    }
    // Swapped out rather than copied: GCC 12 warns falsely about a copied
    // std::optional<QString> being uninitialised.
    std::swap(fallback, queue.front());
    queue.pop_front();
    return fallback;
}

}  // namespace

void PrintTo(const DialogCall& call, std::ostream* os) {
    *os << "{" << call.kind.toStdString() << ", \"" << call.title.toStdString() << "\", \""
        << call.text.toStdString() << "\"}";
}

void ScriptedDialogs::record(const DialogCall& call) {
    // Stored before the callback runs, so on_call finds this dialog at the end of calls. The
    // answer is taken after record() returns, so on_call can still queue it.
    calls.push_back(call);
    if (on_call) {
        on_call(call);
    }
}

void ScriptedDialogs::info(const QString& title, const QString& text) {
    record({QStringLiteral("info"), title, text});
}

void ScriptedDialogs::error(const QString& title, const QString& text) {
    record({QStringLiteral("error"), title, text});
}

bool ScriptedDialogs::ask_yes_no(const QString& title, const QString& text) {
    const DialogCall call{QStringLiteral("yes_no"), title, text};
    record(call);
    return next_answer(answers, call, false);
}

std::optional<QString> ScriptedDialogs::ask_save_path(const QString& title,
                                                      const QString& default_suffix,
                                                      const QString& suggested_name,
                                                      const QString& filter) {
    const DialogCall call{QStringLiteral("save"), title, filter};
    // Set before record(), so that on_call can already read both.
    save_suffix = default_suffix;
    save_name = suggested_name;
    record(call);
    return next_answer(paths, call, std::optional<QString>());
}

std::optional<QString> ScriptedDialogs::ask_open_path(const QString& title, const QString& filter) {
    const DialogCall call{QStringLiteral("open"), title, filter};
    record(call);
    // Open and save dialogs draw from the same queue, so paths must be queued in the order the
    // dialogs appear. A queued nullopt plays a cancelled dialog.
    return next_answer(paths, call, std::optional<QString>());
}

// Installs the new buffer and keeps the old one in a single step. This relies on captured_ being
// declared before previous_, so that it is already constructed.
CerrCapture::CerrCapture() : previous_(std::cerr.rdbuf(captured_.rdbuf())) {}

CerrCapture::~CerrCapture() {
    // Must happen before captured_ is destroyed, or std::cerr would write to a dead buffer.
    std::cerr.rdbuf(previous_);
}

WindowTest::WindowTest()
    : db(std::make_unique<Database>(dir.file(QStringLiteral("pay_data.db")))) {}

WindowTest::~WindowTest() {
    // The window works on the database by reference, so it goes first.
    app_.reset();
    db->close();
}

App& WindowTest::open_window() {
    // Needed before window(), which dereferences app_. On a second call the new window is built
    // before the old one is destroyed.
    app_ = std::make_unique<App>(*db, dialogs);
    app_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(app_.get()));
    return *app_;
}

QPushButton* button(QWidget* area, const QString& caption) {
    QPushButton* found = nullptr;
    for (QPushButton* candidate : area->findChildren<QPushButton*>()) {
        if (candidate->text() == caption) {
            // The search goes on after a match so that a second button with the same caption is
            // reported. With no match the result is null.
            EXPECT_EQ(found, nullptr) << "two buttons " << caption.toStdString();
            found = candidate;
        }
    }
    EXPECT_NE(found, nullptr) << "no button " << caption.toStdString();
    return found;
}

QGroupBox* box(QWidget* window, const QString& caption) {
    for (QGroupBox* candidate : window->findChildren<QGroupBox*>()) {
        if (candidate->title() == caption) {
            return candidate;
        }
    }
    ADD_FAILURE() << "no box " << caption.toStdString();
    return nullptr;
}

void click(QAbstractButton* button) {
    ASSERT_TRUE(button->isVisible()) << button->text().toStdString() << " is hidden";
    QTest::mouseClick(button, Qt::LeftButton);
}

void type_into(QLineEdit* entry, const QString& text) {
    // Clears the old text by key events, so the entry sees the same edits a user would make.
    entry->setFocus();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Delete);
    // One key event per character with its text, as an input method that
    // commits each character would give; QTest's own typing knows ASCII only.
    for (const uint code_point : text.toUcs4()) {
        // Going by code point keeps a character outside the basic plane, two QChars long, in one
        // event.
        const QString character =
            QString::fromUcs4(reinterpret_cast<const char32_t*>(&code_point), 1);
        QTest::sendKeyEvent(QTest::Press, entry, Qt::Key_unknown, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, entry, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

void type_into(RangeSpinBox* spin_box, const QString& text) {
    type_into(spin_box->findChild<QLineEdit*>(), text);
}

void pick(ChoiceBox* drop_down, const QString& choice) {
    const int index = drop_down->findText(choice, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(index, 0) << "no choice " << choice.toStdString();
    QTest::mouseClick(drop_down, Qt::LeftButton);
    QAbstractItemView* view = drop_down->view();
    ASSERT_TRUE(view->isVisible()) << "a click did not open the choices";
    // Highlight the choice as the pointer would and take it with Enter: a
    // click on it right after the opening click is ignored as a double click.
    view->setCurrentIndex(view->model()->index(index, drop_down->modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_FALSE(view->isVisible()) << "the choices stayed open";
}

void click_row(RecordList* list, int row, bool add_to_selection) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    ASSERT_NE(item, nullptr) << "no row " << row;
    // The row must be in view, or the centre of its rectangle would lie outside the viewport,
    // which is what receives the clicks.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton,
                      add_to_selection ? Qt::ControlModifier : Qt::NoModifier,
                      list->visualItemRect(item).center());
}

QStringList choices(const ChoiceBox* drop_down) {
    QStringList texts;
    for (int i = 0; i < drop_down->count(); ++i) {
        texts << drop_down->itemText(i);
    }
    return texts;
}

std::vector<QStringList> rows(const RecordList* list) {
    std::vector<QStringList> result;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column) {
            cells << list->topLevelItem(row)->text(column);
        }
        result.push_back(cells);
    }
    return result;
}

SalaryData full_table(int steps, std::int64_t base) {
    SalaryData table;
    for (const QString& job : JOB_TYPES) {
        for (int step = 1; step <= steps; ++step) {
            // The salary depends on the step alone: with base 2,000,000, step 3 gives 2,003,000
            // for each job.
            table[{job, step}] = base + 1000 * step;
        }
    }
    return table;
}

void write_sheet(const QString& path, const SheetRows& rows, const QString& sheet_name) {
    lxw_workbook* workbook = workbook_new(library_path(path).c_str());
    ASSERT_NE(workbook, nullptr);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheet_name.toUtf8().constData());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t col = 0; col < rows[row].size(); ++col) {
            const Cell& cell = rows[row][col];
            const auto r = static_cast<lxw_row_t>(row);
            const auto c = static_cast<lxw_col_t>(col);
            // An empty cell matches neither branch, so nothing is written for it.
            if (const auto* text = std::get_if<QString>(&cell)) {
                worksheet_write_string(sheet, r, c, text->toUtf8().constData(), nullptr);
            } else if (const auto* number = std::get_if<double>(&cell)) {
                worksheet_write_number(sheet, r, c, *number, nullptr);
            }
        }
    }
    // Closing is what writes the file, so errors in saving show up here; it also frees the
    // workbook.
    const lxw_error closed = workbook_close(workbook);
    ASSERT_EQ(closed, LXW_NO_ERROR) << lxw_strerror(closed);
}

SheetRows table_rows(const SalaryData& table, const QStringList& jobs, int steps) {
    SheetRows sheet;
    std::vector<Cell> heading{QStringLiteral("호봉")};
    for (const QString& job : jobs) {
        heading.emplace_back(job);
    }
    sheet.push_back(heading);
    for (int step = 1; step <= steps; ++step) {
        std::vector<Cell> row{QStringLiteral("%1호봉").arg(step)};
        for (const QString& job : jobs) {
            const auto found = table.find({job, step});
            if (found == table.end()) {
                // A step missing from the table becomes an empty cell, which keeps the later jobs
                // in their columns.
                row.emplace_back();
            } else {
                // Converted explicitly because a Cell has no integer alternative.
                row.emplace_back(static_cast<double>(found->second));
            }
        }
        sheet.push_back(row);
    }
    return sheet;
}

}  // namespace hobong::test
