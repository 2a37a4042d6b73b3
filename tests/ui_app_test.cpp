// The main window: its boxes, their space, focus order, icon and the names
// that screen readers see.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <set>

#include "app/ui/app.h"
#include "app/ui/employee_tab.h"
#include "app/ui/query_section.h"
#include "app/ui/record_list.h"
#include "app/ui/salary_table_tab.h"
#include "tests/support/file_bytes.h"
#include "tests/support/store_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widgets.h"

namespace hobong {
namespace {

using test::box;

class AppTest : public test::WindowTest {};

TEST_F(AppTest, WindowHasItsTitleSizesAndBoxes) {
    App& app = open_window();
    EXPECT_EQ(app.windowTitle(), QStringLiteral("호봉·기본급 조회 프로그램"));
    EXPECT_EQ(app.size(), QSize(1000, 780));
    EXPECT_EQ(app.minimumSize(), QSize(900, 640));
    // QWIDGETSIZE_MAX is Qt's default maximum, so equality means that the window may grow without
    // a limit of its own.
    EXPECT_EQ(app.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The boxes are looked up by title and the areas through the window's members, so this ties
    // each title to the area that stands under it.
    EXPECT_TRUE(box(&app, QStringLiteral("조회"))->isAncestorOf(app.query));
    EXPECT_TRUE(box(&app, QStringLiteral("직원 관리"))->isAncestorOf(app.emp));
    EXPECT_TRUE(box(&app, QStringLiteral("급여테이블"))->isAncestorOf(app.table));
}

// Heights of the three boxes against their natural heights.
struct Heights {
    int query, emp, table;
};

// Opens the window before each test and keeps its three boxes at hand. The tests compare heights
// with size hints rather than fixed numbers, as those hints vary with font and style.
class AppLayoutTest : public AppTest {
protected:
    void SetUp() override {
        App& app = open_window();
        query = box(&app, QStringLiteral("조회"));
        emp = box(&app, QStringLiteral("직원 관리"));
        table = box(&app, QStringLiteral("급여테이블"));
    }

    // The width stays at 1000, so that a change in the boxes comes from the height alone. Pending
    // events are handled before returning, so that the tests measure a finished layout.
    void resize_window(int height) {
        window().resize(1000, height);
        QCoreApplication::processEvents();
    }

    // The height beyond the boxes' natural heights.
    int extra_height() const { return window().height() - test::natural_window_height(&window()); }

    // Pointers to widgets that belong to the window; they are valid only while it exists.
    QGroupBox* query = nullptr;
    QGroupBox* emp = nullptr;
    QGroupBox* table = nullptr;
};

TEST_F(AppLayoutTest, BoxesStandEightPixelsApartAndFromTheEdges) {
    for (QGroupBox* each : {query, emp, table}) {
        EXPECT_EQ(each->x(), 8);
        EXPECT_EQ(each->width(), 1000 - 16);
    }
    EXPECT_EQ(query->y(), 8);
    // QRect::bottom() is the last row inside the box, y + height - 1, hence the + 1. A box at y 8
    // and 200 high has its bottom at 207, its lower edge at 208, and the next box starts at 216.
    EXPECT_EQ(emp->y(), query->geometry().bottom() + 1 + 8);
    EXPECT_EQ(table->y(), emp->geometry().bottom() + 1 + 8);
    EXPECT_EQ(table->geometry().bottom() + 1, 780 - 8);
}

TEST_F(AppLayoutTest, ExtraHeightIsSharedEquallyAndTheSalaryBoxKeepsItsOwn) {
    const int extra = extra_height();
    // Without spare height there is nothing to share, and the sums below would not describe the
    // layout.
    ASSERT_GT(extra, 0) << "the boxes do not fit the window's first size";
    EXPECT_EQ(table->height(), table->sizeHint().height());
    // Integer division leaves the odd pixel to the employee box: of 41 spare pixels the query box
    // gets 20 and the employee box 21.
    EXPECT_EQ(query->height(), query->sizeHint().height() + extra / 2);
    EXPECT_EQ(emp->height(), emp->sizeHint().height() + extra - extra / 2);

    const int query_before = query->height();
    const int emp_before = emp->height();
    const int table_before = table->height();
    // 100 is even, so the odd pixel stays where it was and both boxes grow by exactly 50: shares
    // of 20 and 21 become 70 and 71.
    resize_window(780 + 100);
    EXPECT_EQ(query->height(), query_before + 50);
    EXPECT_EQ(emp->height(), emp_before + 50);
    EXPECT_EQ(table->height(), table_before);
    EXPECT_EQ(table->geometry().bottom() + 1, 880 - 8);
}

TEST_F(AppLayoutTest, ShortWindowServesTheSalaryBoxThenTheQueryBox) {
    // 640 is the minimum height of the window, so this is the least room the boxes can be given.
    resize_window(640);
    if (extra_height() >= 0) {
        GTEST_SKIP() << "the boxes fit even the smallest window";
    }
    EXPECT_EQ(table->height(), table->sizeHint().height());
    EXPECT_EQ(query->height(), query->sizeHint().height());
    // The other two boxes keep their natural heights, so the whole shortage falls on the employee
    // box.
    EXPECT_LT(emp->height(), emp->sizeHint().height());
}

// Every control of the employee area at least as high as it needs to be
// drawn whole.
void expect_nothing_squeezed(QWidget* area) {
    // The search goes down through every level of children, so controls inside the scrolled form
    // are found too.
    for (QWidget* control : area->findChildren<QWidget*>()) {
        const bool is_control =
            qobject_cast<QLabel*>(control) || qobject_cast<QLineEdit*>(control) ||
            qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractSpinBox*>(control) ||
            qobject_cast<QAbstractButton*>(control);
        // A spin box sizes its own entry to its text field.
        const bool inner_entry = qobject_cast<QAbstractSpinBox*>(control->parentWidget());
        // isVisibleTo asks whether the control would show if the area did. It leaves out controls
        // that were hidden on purpose, but still takes in those merely scrolled out of sight.
        if (is_control && !inner_entry && control->isVisibleTo(area)) {
            // The message names the class and the text of the control. A class without a "text"
            // property, such as a combo box, gives an empty string there.
            EXPECT_GE(control->height(), control->minimumSizeHint().height())
                << control->metaObject()->className() << " "
                << control->property("text").toString().toStdString();
        }
    }
}

TEST_F(AppLayoutTest, ShortWindowScrollsTheEmployeeFormRatherThanSqueezingIt) {
    resize_window(640);
    EmployeeTab* area = window().emp;
    if (area->height() >= area->sizeHint().height()) {
        GTEST_SKIP() << "the form fits even the smallest window";
    }
    expect_nothing_squeezed(area);
    auto* scroller = area->findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    // A maximum above 0 means that part of the form lies outside the viewport, without which the
    // Tab below would prove nothing.
    ASSERT_GT(scroller->verticalScrollBar()->maximum(), 0);
    // Tab onto a button out of sight scrolls it into view.
    window().activateWindow();
    // Keyboard focus goes to a widget only in the active window, so focusWidget() could not be
    // relied on before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    // Focus starts one stop before the button under test, so that it arrives there by a real Tab
    // key press, the way that makes a scroll area follow the focus.
    area->update_button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(area->update_button, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), area->delete_button);
    QCoreApplication::processEvents();
    // visibleRegion() is clipped by the parents, the viewport among them. It covers the button's
    // whole rectangle only when no edge is cut off.
    EXPECT_EQ(area->delete_button->visibleRegion().boundingRect(), area->delete_button->rect());
    // Not narrowed by the scroll bar either.
    EXPECT_GE(scroller->viewport()->width(), scroller->widget()->minimumSizeHint().width());
}

TEST_F(AppLayoutTest, EmployeeFormButtonsStandAlongTheBottomAndTheFormScrollsOnlyWhereItMust) {
    EmployeeTab* area = window().emp;
    // The form is reached through one of its buttons, and the geometry of a button is relative to
    // this parent.
    QWidget* form = area->delete_button->parentWidget();
    for (const int height : {780, 880}) {
        resize_window(height);
        for (QPushButton* button : {area->add_button, area->update_button, area->delete_button}) {
            // Both sides are edges one past the last row, 12 pixels apart: with the contents
            // ending at 300, each button must end at 288.
            EXPECT_EQ(button->geometry().bottom() + 1 + 12, form->contentsRect().bottom() + 1)
                << height;
        }
        expect_nothing_squeezed(area);
        auto* scroller = area->findChild<QScrollArea*>();
        ASSERT_NE(scroller, nullptr);
        // Applies where the form fits at its natural height. It must then have no scroll range and
        // be stretched to the scroller's height, which is what keeps the buttons at the bottom.
        if (scroller->height() >= form->sizeHint().height()) {
            EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 0) << height;
            EXPECT_EQ(form->height(), scroller->height()) << height;
        }
    }
}

TEST_F(AppTest, FocusMovesFromTheSalaryAreaToTheQueryAreaToTheEmployeeArea) {
    App& app = open_window();
    // The order of this list gives the indices recorded below: 0 salary, 1 query, 2 employee.
    const std::vector<QWidget*> areas{app.table, app.query, app.emp};
    std::vector<int> visited;
    // The focus chain is a ring that includes the window, so the walk ends when it comes back to
    // it.
    for (QWidget* w = app.nextInFocusChain(); w != &app; w = w->nextInFocusChain()) {
        // Focus policies are bit sets. Qt::StrongFocus contains the TabFocus bit and passes, while
        // Qt::ClickFocus does not and is skipped.
        if ((w->focusPolicy() & Qt::TabFocus) == 0) {
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            // Records an area only when it differs from the last one. Stops in areas 0, 0, 1, 2, 2
            // give {0, 1, 2}, while a return to the first area would show as {0, 1, 0, 2} and
            // fail.
            if (areas[i]->isAncestorOf(w) && (visited.empty() || visited.back() != i)) {
                visited.push_back(i);
            }
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
}

TEST_F(AppTest, EveryTabStopIsAControlThatShowsItsFocus) {
    App& app = open_window();
    app.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app));
    const std::set<QAccessible::Role> control_roles{
        QAccessible::PushButton, QAccessible::RadioButton, QAccessible::EditableText,
        QAccessible::ComboBox,   QAccessible::SpinBox,     QAccessible::Tree};
    // Qt draws a focus mark once the focus has come by the keyboard.
    QWidget* start = test::button(app.table, QStringLiteral("양식 다운로드"));
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(start, Qt::Key_Tab);
    QWidget* first = QApplication::focusWidget();
    std::vector<QWidget*> stops;
    // Goes round the Tab ring once, until the first stop comes back. The bound of 100 ends the
    // loop if the focus falls into a smaller ring that leaves out the first stop.
    for (QWidget* stop = first; stops.size() < 100; stop = QApplication::focusWidget()) {
        if (!stops.empty() && stop == first) {
            break;
        }
        stops.push_back(stop);
        const std::string what =
            stop->metaObject()->className() + std::string(" ") +
            QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name).toStdString();
        EXPECT_TRUE(control_roles.count(QAccessible::queryAccessibleInterface(stop)->role()))
            << what << " is a Tab stop";
        // The picture is taken while the control has the focus and compared with one taken after
        // Tab has moved on. Equal pictures mean that a keyboard user could not see where the focus
        // was.
        const QImage focused = stop->grab().toImage();
        QTest::keyClick(stop, Qt::Key_Tab);
        // Must be an assertion: a control that swallowed Tab would be visited again and again.
        ASSERT_NE(QApplication::focusWidget(), stop) << what << " keeps the focus";
        EXPECT_NE(stop->grab().toImage(), focused) << what << " shows no focus";
    }
    // The empty result list and the employee list are among them.
    EXPECT_NE(std::find(stops.begin(), stops.end(), app.query->month_result), stops.end());
    EXPECT_NE(std::find(stops.begin(), stops.end(), app.emp->list), stops.end());
}

TEST_F(AppTest, EveryInputIsNamedByTheLabelBeforeIt) {
    App& app = open_window();
    std::vector<QWidget*> inputs;
    for (QWidget* w : app.findChildren<QWidget*>()) {
        // An editable combo box and a spin box hold a QLineEdit of their own. It is left out, as
        // the outer widget is the one that the label names.
        const bool inner_entry = qobject_cast<QLineEdit*>(w) != nullptr &&
                                 (qobject_cast<QComboBox*>(w->parentWidget()) != nullptr ||
                                  qobject_cast<QAbstractSpinBox*>(w->parentWidget()) != nullptr);
        if (!inner_entry && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w))) {
            inputs.push_back(w);
        }
    }
    EXPECT_EQ(inputs.size(), 4u + 6u);  // selector, two years, month; the form's six
    for (QWidget* input : inputs) {
        bool labelled = false;
        for (QLabel* label :
             input->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            // A label counts only as the buddy of the input, the link from which Qt takes the
            // accessible name, and only when both have the same parent. Standing next to the input
            // is not enough.
            labelled = labelled || label->buddy() == input;
        }
        EXPECT_TRUE(labelled) << input->metaObject()->className() << " without a label";
    }
    for (RecordList* list : app.findChildren<RecordList*>()) {
        EXPECT_FALSE(list->accessibleName().isEmpty());
    }
}

TEST_F(AppTest, BuildingFailsWhenTheStoreFails) {
    // The table is dropped through a second connection while the fixture's store is already open,
    // so the failure arises when the window is built and not when the store is opened.
    SQLite::Database other = test::other_connection(dir.file(QStringLiteral("pay_data.db")));
    other.exec("DROP TABLE employee");
    EXPECT_THROW({ App app(*db, dialogs); }, StoreError);
}

TEST(LoadIcon, GivesNothingForAMissingOrUnreadableFile) {
    const test::TempDir dir;
    EXPECT_FALSE(load_icon(dir.file(QStringLiteral("icon.png"))));

    const QString broken = dir.file(QStringLiteral("broken.png"));
    // The file exists and starts with the PNG signature, so the failure comes from reading the
    // picture and not from a missing file or an unknown format.
    test::write_bytes(broken, "\x89PNG\r\n\x1a\n but nothing after the signature");
    EXPECT_FALSE(load_icon(broken));

    // The good picture is saved under the name that was missing at first, which shows that it was
    // the absence of the file, not its name or folder, that gave nothing.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(dir.file(QStringLiteral("icon.png"))));
    const std::optional<QIcon> icon = load_icon(dir.file(QStringLiteral("icon.png")));
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->isNull());
}

}  // namespace
}  // namespace hobong
