#include "tests/support/widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/ui/choice_box.h"
#include "app/ui/range_spin_box.h"
#include "app/ui/record_list.h"

namespace hobong::test {

WindowTest::WindowTest()
    : db(std::make_unique<Database>(dir.file(QStringLiteral("pay_data.db")))) {}

// The window goes first because it works on *db. The store is then closed before the members are
// destroyed, and dir, declared first, removes its folder last.
WindowTest::~WindowTest() {
    app_.reset();
    db->close();
}

App& WindowTest::open_window(const std::function<void(App&)>& before_show) {
    app_ = std::make_unique<App>(*db, dialogs);
    if (before_show) {
        before_show(*app_);
    }
    app_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(app_.get()));
    return *app_;
}

QPushButton* button(QWidget* area, const QString& caption) {
    QPushButton* found = nullptr;
    for (QPushButton* candidate : area->findChildren<QPushButton*>()) {
        if (candidate->text() == caption) {
            // The search goes on after a match so that a second button with the caption is
            // noticed; the last one found is returned.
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

int natural_window_height(QWidget* window) {
    int height = 8 + 4 + 4 + 4 + 8 + 4;
    for (const char* caption : {"조회", "직원 관리", "급여테이블"}) {
        height += box(window, QString::fromUtf8(caption))->sizeHint().height();
    }
    return height;
}

void click(QAbstractButton* button) {
    // A user could not click a hidden button, so the click is not sent to one.
    ASSERT_TRUE(button->isVisible()) << button->text().toStdString() << " is hidden";
    QTest::mouseClick(button, Qt::LeftButton);
}

void type_into(QLineEdit* entry, const QString& text) {
    entry->setFocus();
    // Selecting all and deleting empties the field, so the text replaces the old content instead
    // of joining it.
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Delete);
    // One key event per character with its text, as an input method that
    // commits each character would give; QTest's own typing knows ASCII only.
    for (const uint code_point : text.toUcs4()) {
        // A character beyond U+FFFF goes out as one event holding both its surrogates, not as two
        // halves.
        const QString character =
            QString::fromUcs4(reinterpret_cast<const char32_t*>(&code_point), 1);
        QTest::sendKeyEvent(QTest::Press, entry, Qt::Key_unknown, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, entry, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

void type_into(RangeSpinBox* spin_box, const QString& text) {
    // Types into the line edit inside the spin box, so the text passes through the box's own input
    // handling.
    type_into(spin_box->findChild<QLineEdit*>(), text);
}

void pick(ChoiceBox* drop_down, const QString& choice) {
    // The choice must match in full and in case; findText gives -1 when there is none.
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
    const QModelIndex cell = list->model()->index(row, 0);
    ASSERT_TRUE(cell.isValid()) << "no row " << row;
    list->scrollTo(cell);
    QTest::mouseClick(list->viewport(), Qt::LeftButton,
                      add_to_selection ? Qt::ControlModifier : Qt::NoModifier,
                      list->visualRect(cell).center());
}

QStringList choices(const ChoiceBox* drop_down) {
    QStringList texts;
    for (int i = 0; i < drop_down->count(); ++i) {
        texts << drop_down->itemText(i);
    }
    return texts;
}

Rows rows(const RecordList* list) {
    Rows result;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column) {
            cells << model->index(row, column).data().toString();
        }
        result.push_back(cells);
    }
    return result;
}

}  // namespace hobong::test
