// The small widgets that fill gaps of the toolkit, and the window's layout.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <numeric>
#include <stdexcept>

#include "app/ui/widgets/busy_cursor.h"
#include "app/ui/widgets/choice_box.h"
#include "app/ui/widgets/equal_share_header.h"
#include "app/ui/widgets/look.h"
#include "app/ui/widgets/natural_share_layout.h"
#include "app/ui/widgets/range_spin_box.h"
#include "app/ui/widgets/record_list.h"
#include "tests/support/named_row.h"
#include "tests/support/widgets.h"

namespace hobong {
namespace {

using test::pick;
using test::type_into;

// One key press on a box that ranges from 2000 to 2100. The modifiers come last and default to
// none, so a row names them only when Ctrl is part of the case.
struct ArrowCase : test::NamedRow {
    QString start;
    Qt::Key key;
    QString expected;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

class RangeSpinBoxArrows : public ::testing::TestWithParam<ArrowCase> {};

// The start text is put in by set_text, which also takes texts outside the range or without a
// number. That way the first step from such a text can be tested without typing it.
TEST_P(RangeSpinBoxArrows, StepByOneWithinTheRange) {
    RangeSpinBox box(2000, 2100);
    box.show();
    box.set_text(GetParam().start);
    QTest::keyClick(&box, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(box.text(), GetParam().expected);
}

// A plain Qt spin box moves ten steps on a page key or with Ctrl; these rows hold this one to a
// single step, so PageUp takes 2026 to 2027. From outside the range, either direction lands on the
// nearest bound: 2150 goes to 2100 with Up and with Down. Full-width digits count as a number, and
// a text that is no number steps to the minimum.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeSpinBoxArrows,
    ::testing::Values(ArrowCase{"Up", "2026", Qt::Key_Up, "2027"},
                      ArrowCase{"Down", "2026", Qt::Key_Down, "2025"},
                      ArrowCase{"UpAtTheTop", "2100", Qt::Key_Up, "2100"},
                      ArrowCase{"DownAtTheBottom", "2000", Qt::Key_Down, "2000"},
                      ArrowCase{"DownFromAboveTheRange", "2150", Qt::Key_Down, "2100"},
                      ArrowCase{"UpFromBelowTheRange", "1990", Qt::Key_Up, "2000"},
                      ArrowCase{"UpFromAboveTheRange", "2150", Qt::Key_Up, "2100"},
                      ArrowCase{"DownFromBelowTheRange", "1990", Qt::Key_Down, "2000"},
                      ArrowCase{"PageUpFromAboveTheRange", "2150", Qt::Key_PageUp, "2100"},
                      ArrowCase{"PageUp", "2026", Qt::Key_PageUp, "2027"},
                      ArrowCase{"PageDown", "2026", Qt::Key_PageDown, "2025"},
                      ArrowCase{"PageDownAtTheBottom", "2000", Qt::Key_PageDown, "2000"},
                      ArrowCase{"CtrlUp", "2026", Qt::Key_Up, "2027", Qt::ControlModifier},
                      ArrowCase{"CtrlPageDown", "2026", Qt::Key_PageDown, "2025",
                                Qt::ControlModifier},
                      ArrowCase{"UpFromFullWidthDigits", "２０２６", Qt::Key_Up, "2027"},
                      ArrowCase{"UpFromNoNumber", "abc", Qt::Key_Up, "2000"}),
    test::row_name);

// A window holding a spin box and, below it, an entry the focus can go to.
struct SpinBoxBesideEntry {
    // Both widgets are children of the window, which deletes them with itself, so the plain
    // pointers here own nothing and are valid as long as the struct lives.
    SpinBoxBesideEntry(int minimum, int maximum)
        : box(new RangeSpinBox(minimum, maximum, &window)), other(new QLineEdit(&window)) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
    }

    // Stays the first member: members are built in the order declared, and the initializers of the
    // two children already take this window's address as their parent.
    QWidget window;
    RangeSpinBox* box;
    QLineEdit* other;
};

// The notches are signed: a positive count turns the wheel up and raises the value, a negative one
// lowers it.
struct WheelCase : test::NamedRow {
    bool focused;
    Qt::KeyboardModifiers modifiers;
    int notches;
    QString expected;
};

class RangeSpinBoxWheel : public ::testing::TestWithParam<WheelCase> {};

// The same wheel event is sent to the box whether or not it has the focus, and the text, the
// event's accepted flag and the focus are compared afterwards. The second entry exists to hold the
// focus in the case where the box must ignore the wheel.
TEST_P(RangeSpinBoxWheel, StepsByOneANotchOnlyWithTheFocus) {
    SpinBoxBesideEntry shown(2000, 2100);
    QWidget& window = shown.window;
    RangeSpinBox* box = shown.box;
    QLineEdit* other = shown.other;
    box->set_text(QStringLiteral("2026"));
    window.show();
    window.activateWindow();
    // Qt reports a focus widget only in an active window, so being exposed is not enough here:
    // without this wait setFocus() might not show in QApplication::focusWidget() yet.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    (GetParam().focused ? static_cast<QWidget*>(box) : other)->setFocus();
    const QPointF centre = QRectF(box->rect()).center();
    // Qt counts a wheel turn in eighths of a degree, and a usual notch is 120 of them. Two notches
    // down thus arrive as -240, which must take 2026 to 2024.
    QWheelEvent wheel(centre, box->mapToGlobal(centre), QPoint(),
                      QPoint(0, 120 * GetParam().notches), Qt::NoButton, GetParam().modifiers,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers at once and leaves the event with the caller, so its accepted flag can be
    // read below. A posted event would be deleted after delivery.
    QCoreApplication::sendEvent(box, &wheel);
    EXPECT_EQ(box->text(), GetParam().expected);
    // Passed on to what holds the box, which scrolls.
    EXPECT_EQ(wheel.isAccepted(), GetParam().focused);
    // The wheel must leave the focus where it was, in both directions: the box keeps it if it had
    // it and does not gain it if the entry had it.
    EXPECT_EQ(QApplication::focusWidget() == box, GetParam().focused);
    // The check above covers one event that the test sent itself; the policy is what Qt goes by
    // when a real wheel turns over the box.
    EXPECT_NE(box->focusPolicy(), Qt::WheelFocus) << "the wheel would take the focus";
}

// Ctrl must not enlarge the step, so one notch with it still gives 2027. Without the focus the
// text stays at 2026.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeSpinBoxWheel,
    ::testing::Values(WheelCase{"Up", true, Qt::NoModifier, 1, "2027"},
                      WheelCase{"DownTwoNotches", true, Qt::NoModifier, -2, "2024"},
                      WheelCase{"UpWithCtrl", true, Qt::ControlModifier, 1, "2027"},
                      WheelCase{"WithoutTheFocus", false, Qt::NoModifier, 1, "2026"}),
    test::row_name);

// Collects the parts of a widget that are painted.
class PaintedRegion : public QObject {
public:
    // The filter is a QObject, so Qt takes it off the widget when it is destroyed. Declare it
    // after the widget it watches, as the test below does, and it goes first.
    explicit PaintedRegion(QWidget* widget) { widget->installEventFilter(this); }
    // The union of the paint events seen so far, in the widget's own coordinates. It is not reset,
    // so use a new object for each change to be watched.
    QRegion region;

protected:
    // Returning false lets the event go on to the widget, which then paints as usual; true would
    // swallow it and change what is being observed.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// Asks the style where it draws one arrow. The option is filled by hand because the box's own
// initStyleOption() is protected; the frame is copied since it shifts the arrows. The result is in
// the box's coordinates, the same as those of PaintedRegion.
QRect arrow_rect(const QAbstractSpinBox& box, QStyle::SubControl arrow) {
    QStyleOptionSpinBox option;
    option.initFrom(&box);
    option.frame = box.hasFrame();
    option.subControls = QStyle::SC_All;
    return box.style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, &box);
}

// The text starts at 1, the bottom of the range 1 to 31, where Down has nowhere to go, and changes
// to 5, where both arrows can step. Repainting the text alone would leave the arrows as they were
// drawn for the old value.
TEST(RangeSpinBox, ArrowsArePaintedAgainWhenTheTextChanges) {
    const std::vector<std::pair<const char*, std::function<void(RangeSpinBox&)>>> changes = {
        {"set by the program", [](RangeSpinBox& box) { box.set_text(QStringLiteral("5")); }},
        {"typed", [](RangeSpinBox& box) { type_into(&box, QStringLiteral("5")); }},
    };
    for (const auto& [how, change] : changes) {
        RangeSpinBox box(1, 31);
        box.set_text(QStringLiteral("1"));
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        // Lets the paints that come from showing the box finish before the filter is installed.
        // Otherwise they would cover the arrows and the test would pass without any repaint after
        // the change.
        QCoreApplication::processEvents();
        PaintedRegion painted(&box);
        change(box);
        // Qt gathers repaint requests and carries them out in the event loop, so the region is
        // filled only once the events have run.
        QCoreApplication::processEvents();
        EXPECT_TRUE(painted.region.contains(arrow_rect(box, QStyle::SC_SpinBoxDown))) << how;
        EXPECT_TRUE(painted.region.contains(arrow_rect(box, QStyle::SC_SpinBoxUp))) << how;
    }
}

// The value is read from the text at the time of asking: blanks around 2026 do not matter, and
// 20a6 gives an invalid QVariant rather than the last good number. Writing through the interface
// must end up in the shown text.
TEST(RangeSpinBox, ScreenReadersGetTheTypedValueAndTheRange) {
    RangeSpinBox box(2000, 2100);
    box.set_text(QStringLiteral(" 2026 "));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(accessible, nullptr);
    QAccessibleValueInterface* value = accessible->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toLongLong(), 2026);
    EXPECT_EQ(value->minimumValue().toLongLong(), 2000);
    EXPECT_EQ(value->maximumValue().toLongLong(), 2100);
    EXPECT_EQ(value->minimumStepSize().toLongLong(), 1);
    box.set_text(QStringLiteral("20a6"));
    EXPECT_FALSE(value->currentValue().isValid());
    value->setCurrentValue(2030);
    EXPECT_EQ(box.text(), QStringLiteral("2030"));
}

// A standard Qt spin box corrects its text when the focus leaves. This one must keep it as typed:
// 40 is above the range, 0 below it, 3.5 is no whole number, and the last text has blanks around a
// good value that must stay too.
TEST(RangeSpinBox, KeepsTypedTextOutsideTheRangeAndNoNumbersAlike) {
    SpinBoxBesideEntry shown(1, 31);
    QWidget& window = shown.window;
    RangeSpinBox* box = shown.box;
    QLineEdit* other = shown.other;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QString& typed : {QStringLiteral("40"), QStringLiteral("0"), QStringLiteral("3.5"),
                                 QStringLiteral("  7 ")}) {
        type_into(box, typed);
        other->setFocus();
        // A key in the other entry makes sure the user has really gone on to another field before
        // the text is compared.
        QTest::keyClick(other, Qt::Key_A);
        EXPECT_EQ(box->text(), typed);
    }
}

// The cursor must be free at the start, or the last check would say nothing about BusyCursor
// giving it back.
TEST(BusyCursor, ShowsTheBusyCursorWhileItLivesAlsoWhenTheWorkFails) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    try {
        const BusyCursor busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Leaves the block by an exception, so that the cursor is given back by the destructor
        // during unwinding and not by a call at the end of the work.
        throw std::runtime_error("the work failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A text outside the choices is shown all the same and leaves the current index at -1, and so does
// the empty text in between. Once the text matches a choice, the index follows: the second choice
// gives 1.
TEST(ChoiceBox, ShowsAnyTextThatTheProgramSets) {
    ChoiceBox box({QStringLiteral("관장"), QStringLiteral("관리직")});
    box.set_text(QStringLiteral("원장"));
    EXPECT_EQ(box.text(), QStringLiteral("원장"));
    EXPECT_EQ(box.currentIndex(), -1);
    box.set_text(QString());
    EXPECT_EQ(box.text(), QString());
    box.set_text(QStringLiteral("관리직"));
    EXPECT_EQ(box.currentIndex(), 1);
    // Screen readers see the shown text itself, not a placeholder.
    box.set_text(QStringLiteral("직원 선택"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("직원 선택"));
}

TEST(ChoiceBox, LetsTheUserPickButNotType) {
    ChoiceBox box({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.set_text(QString());
    box.setFocus();
    // No choice begins with 7, so neither the search by first letter nor typing may change the
    // empty text.
    QTest::keyClicks(&box, QStringLiteral("77"));
    EXPECT_EQ(box.text(), QString());
    pick(&box, QStringLiteral("3"));
    EXPECT_EQ(box.text(), QStringLiteral("3"));
}

// The key cases below lean on this order and on the first letters: Home must reach the first
// entry, End the last, and the last is the only one that begins with its syllable.
const QStringList JOBS{QStringLiteral("관장"), QStringLiteral("관리직"),
                       QStringLiteral("사무국장")};

// A case either opens the list or changes the text. The expected text is compared only when the
// list stays closed, so the opening cases leave it empty.
struct KeyCase : test::NamedRow {
    std::function<void(ChoiceBox&)> keys;
    bool opens;
    QString shown;  // when it does not open
};

class ChoiceBoxKeys : public ::testing::TestWithParam<KeyCase> {};

// The box starts with a text that is no choice, so no entry is current and a key that picks one
// must change the shown text.
TEST_P(ChoiceBoxKeys, WorkItAsAPlainDropDown) {
    ChoiceBox box(JOBS);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.set_text(QStringLiteral("원장"));  // no choice
    box.setFocus();
    GetParam().keys(box);
    EXPECT_EQ(box.view()->isVisible(), GetParam().opens);
    if (!GetParam().opens) {
        EXPECT_EQ(box.text(), GetParam().shown);
    }
    // The opening cases leave the list up; it is closed here so that no popup is left over when
    // the box is destroyed.
    box.hidePopup();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceBoxKeys,
    ::testing::Values(
        KeyCase{"SpaceOpens", [](ChoiceBox& b) { QTest::keyClick(&b, Qt::Key_Space); }, true, {}},
        KeyCase{"F4Opens", [](ChoiceBox& b) { QTest::keyClick(&b, Qt::Key_F4); }, true, {}},
        KeyCase{"AltDownOpens",
                [](ChoiceBox& b) { QTest::keyClick(&b, Qt::Key_Down, Qt::AltModifier); },
                true,
                {}},
        KeyCase{"TypingPicksByTheFirstLetter",
                [](ChoiceBox& b) {
                    // QTest's own typing knows ASCII only.
                    QTest::sendKeyEvent(QTest::Press, &b, Qt::Key_unknown, QStringLiteral("사"),
                                        Qt::NoModifier);
                },
                false, QStringLiteral("사무국장")},
        KeyCase{"HomeGoesToTheFirst",
                [](ChoiceBox& b) {
                    // Goes to the last entry first, so that Home has to move from one choice to
                    // another rather than from no choice.
                    QTest::keyClick(&b, Qt::Key_End);
                    QTest::keyClick(&b, Qt::Key_Home);
                },
                false, QStringLiteral("관장")},
        KeyCase{"EndGoesToTheLast", [](ChoiceBox& b) { QTest::keyClick(&b, Qt::Key_End); }, false,
                QStringLiteral("사무국장")}),
    test::row_name);

// Both boxes show the same text, one as its single real choice and one as a text outside its list,
// and their pictures are compared pixel by pixel. Any placeholder look, such as paler text, would
// make them differ.
TEST(ChoiceBox, LooksLikeAPlainDropDownAlsoWithATextThatIsNoChoice) {
    ChoiceBox chosen({QStringLiteral("원장")});
    chosen.set_text(QStringLiteral("원장"));
    ChoiceBox set_by_program(JOBS);
    set_by_program.set_text(QStringLiteral("원장"));
    for (ChoiceBox* box : {&chosen, &set_by_program}) {
        EXPECT_FALSE(box->isEditable());
        EXPECT_EQ(box->findChild<QLineEdit*>(), nullptr);
        // The two lists have different entries, so their natural widths can differ. Images of
        // unequal size are never equal, hence one fixed width.
        box->setFixedSize(200, box->sizeHint().height());
    }
    // Makes sure the boxes really are in the two different states before the pictures are
    // compared; two real choices would look alike without proving anything.
    ASSERT_EQ(chosen.currentIndex(), 0);
    ASSERT_EQ(set_by_program.currentIndex(), -1);
    EXPECT_EQ(chosen.grab().toImage(), set_by_program.grab().toImage());
}

// Tries the ways in which an assistive program could write: setting the value on the box itself,
// then the editing interface of the box and of its direct children. A part without that interface
// offers nothing to write through and is passed over.
TEST(ChoiceBox, ScreenReadersCannotWriteItsText) {
    ChoiceBox box(JOBS);
    box.set_text(QStringLiteral("원장"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(accessible, nullptr);
    EXPECT_FALSE(accessible->state().editable);
    accessible->setText(QAccessible::Value, QStringLiteral("x"));
    std::vector<QAccessibleInterface*> parts{accessible};
    for (int i = 0; i < accessible->childCount(); ++i) {
        parts.push_back(accessible->child(i));
    }
    for (QAccessibleInterface* part : parts) {
        ASSERT_NE(part, nullptr);
        if (QAccessibleEditableTextInterface* editable = part->editableTextInterface()) {
            editable->insertText(0, QStringLiteral("x"));
            editable->replaceText(0, 1, QStringLiteral("y"));
        }
    }
    // The shown text and the value told to screen readers are compared separately, since one could
    // change without the other.
    EXPECT_EQ(box.text(), QStringLiteral("원장"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("원장"));
}

// What a screen reader is told about a drop-down: its name, its value, its
// text, and the choices marked in its list.
struct Told {
    QString name;
    QString value;
    QString text;
    QStringList marked;
};

// Collects the answers through Qt's accessibility interfaces, as a screen reader would. A missing
// text interface or list leaves its field empty, so a case that expects something there fails on
// the comparison and not on a null pointer.
Told told(ChoiceBox& box) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    Told result{accessible->text(QAccessible::Name), accessible->text(QAccessible::Value), {}, {}};
    if (QAccessibleTextInterface* text = accessible->textInterface()) {
        result.text = text->text(0, text->characterCount());
    }
    QAccessibleInterface* list = accessible->child(0);
    // The list is the first child of the drop-down and is read as a table, whose selected cells
    // are the marked choices.
    if (list != nullptr && list->tableInterface() != nullptr) {
        for (QAccessibleInterface* cell : list->tableInterface()->selectedCells()) {
            result.marked << cell->text(QAccessible::Name);
        }
    }
    return result;
}

// The shown text is what value and text must both give. An empty list of marks means that no
// choice may be reported as current.
struct ToldCase : test::NamedRow {
    std::function<void(ChoiceBox&)> change;
    QString shown;
    QStringList marked;
};

class ChoiceBoxScreenReader : public ::testing::TestWithParam<ToldCase> {};

// Each case starts with the second job chosen and the list opened once, then makes its change with
// the list closed. The mark must follow that change without the list being opened again.
TEST_P(ChoiceBoxScreenReader, TellsTheShownTextTheLabelAndTheCurrentChoice) {
    QWidget window;
    auto* box = new ChoiceBox(JOBS, &window);
    auto* label = buddy_label(QStringLiteral("직종"), box, &window);
    // Opened on another choice first, so that nothing stays of what Qt
    // marks when it opens.
    box->set_text(QStringLiteral("관리직"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    box->showPopup();
    box->hidePopup();
    GetParam().change(*box);
    const Told result = told(*box);
#ifdef Q_OS_WIN
    // The name differs by platform: on Windows it is the label's text, elsewhere the shown text.
    // The label itself is checked further down for both, through the relation that ties it to the
    // box.
    EXPECT_EQ(result.name, QStringLiteral("직종"));
#else
    EXPECT_EQ(result.name, GetParam().shown);
#endif
    EXPECT_EQ(result.value, GetParam().shown);
    EXPECT_EQ(result.text, GetParam().shown);
    EXPECT_EQ(result.marked, GetParam().marked);
    const auto labels = QAccessible::queryAccessibleInterface(box)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), static_cast<QObject*>(label));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceBoxScreenReader,
    ::testing::Values(
        ToldCase{"AChoiceSetByTheProgram",
                 [](ChoiceBox& b) { b.set_text(QStringLiteral("사무국장")); },
                 QStringLiteral("사무국장"),
                 {QStringLiteral("사무국장")}},
        ToldCase{"AChoicePickedByKey",
                 [](ChoiceBox& b) { QTest::keyClick(&b, Qt::Key_Home); },
                 QStringLiteral("관장"),
                 {QStringLiteral("관장")}},
        ToldCase{"ATextThatIsNoChoice",
                 [](ChoiceBox& b) { b.set_text(QStringLiteral("간호사")); },
                 QStringLiteral("간호사"),
                 {}},
        ToldCase{"NoText", [](ChoiceBox& b) { b.set_text(QString()); }, QString(), {}},
        ToldCase{"NewChoices",
                 [](ChoiceBox& b) {
                     // The text shown before, the second job, is kept, but it moves from index 1
                     // to index 0. The mark must go by the text and not stay on the old row.
                     b.set_choices({QStringLiteral("관리직"), QStringLiteral("간호사")});
                 },
                 QStringLiteral("관리직"),
                 {QStringLiteral("관리직")}}),
    test::row_name);

TEST(ChoiceBox, TellsScreenReadersWhetherItIsOpen) {
    ChoiceBox box(JOBS);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    // Reads the state anew at every call, because it is a copy and does not follow the box. The
    // check inside is an EXPECT since ASSERT returns without a value, which a lambda with a result
    // does not allow.
    const auto open_and_closed = [accessible] {
        const QAccessible::State state = accessible->state();
        EXPECT_TRUE(state.expandable);
        return std::pair<bool, bool>(state.expanded, state.collapsed);
    };
    EXPECT_EQ(open_and_closed(), std::pair(false, true));
    QTest::keyClick(&box, Qt::Key_F4);
    EXPECT_EQ(open_and_closed(), std::pair(true, false));
    // The key goes to the list and not to the box, because an open popup is what receives the
    // keys.
    QTest::keyClick(box.view(), Qt::Key_Escape);
    EXPECT_EQ(open_and_closed(), std::pair(false, true));
}

// The text is no choice of the first list. When the new list contains it, the text stays and the
// index becomes 0, the place where it now stands.
TEST(ChoiceBox, NewChoicesKeepTheShownText) {
    ChoiceBox box({QStringLiteral("a (관장)")});
    box.set_text(QStringLiteral("b (관장)"));
    box.set_choices({QStringLiteral("b (관장)"), QStringLiteral("c (관장)")});
    EXPECT_EQ(box.text(), QStringLiteral("b (관장)"));
    EXPECT_EQ(box.currentIndex(), 0);
}

// The starting widths add up to 470. At 520 the 50 extra pixels give each of the five columns 10;
// at 460 the missing 10 take 2 from each. The shares are equal in pixels, not in proportion to the
// widths.
TEST(EqualShareHeader, SharesTheDifferenceEquallyAmongTheColumns) {
    const EqualShareHeader header({100, 150, 60, 90, 70});
    EXPECT_EQ(header.widths_for(470), (std::vector<int>{100, 150, 60, 90, 70}));
    EXPECT_EQ(header.widths_for(520), (std::vector<int>{110, 160, 70, 100, 80}));
    EXPECT_EQ(header.widths_for(460), (std::vector<int>{98, 148, 58, 88, 68}));
    // A remainder is spread one pixel at a time; the sum is always met.
    for (const int total : {477, 463, 471}) {
        // At 477 seven pixels go to five columns, so the shares are 1 or 2; at 463 they are -1 or
        // -2. Which columns take the remainder is left open: the test asks for the exact sum and
        // for shares at most one apart.
        const std::vector<int> widths = header.widths_for(total);
        EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), total) << total;
        const std::vector<int> starts{100, 150, 60, 90, 70};
        std::vector<int> shares;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            shares.push_back(widths[i] - starts[i]);
        }
        const auto [low, high] = std::minmax_element(shares.begin(), shares.end());
        EXPECT_LE(*high - *low, 1) << total;
    }
}

// The columns start at 80, 70 and 170, together 320, so the widths tried lie on both sides of
// that: 700 and 400 stretch the columns, 251 squeezes them.
TEST(RecordList, ColumnsFollowTheListsWidth) {
    RecordList list(
        {{QStringLiteral("a"), 80}, {QStringLiteral("b"), 70}, {QStringLiteral("c"), 170}}, 6);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    for (const int width : {700, 400, 251}) {
        list.resize(width, 300);
        QCoreApplication::processEvents();
        // The columns share the viewport, not the whole list, whose width also includes the frame.
        // A total that differs from the viewport would leave a gap or call for sideways scrolling.
        const int viewport = list.viewport()->width();
        const auto* header = static_cast<EqualShareHeader*>(list.header());
        const std::vector<int> expected = header->widths_for(viewport);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(header->sectionSize(i), expected[i]) << width << " column " << i;
        }
        EXPECT_EQ(header->length(), viewport) << width;
    }
}

// Row 2 is clicked first and row 0 added with Ctrl. Qt's selection model then lists row 2 first,
// while selected_ids() must give 10 before 30, as the rows stand in the list.
TEST(RecordList, ReportsTheSelectionInListOrder) {
    RecordList list({{QStringLiteral("name"), 100}}, 5);
    for (const int id : {10, 20, 30}) {
        list.add_row({QString::number(id)}, id);
    }
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    test::click_row(&list, 2);
    test::click_row(&list, 0, true);
    // These two checks show that Qt's order really differs from the list's here; without that, the
    // last comparison could pass with no sorting at all.
    ASSERT_EQ(list.selectionModel()->selectedRows().size(), 2);
    EXPECT_EQ(list.selectionModel()->selectedRows().front().row(), 2);  // click order
    EXPECT_EQ(list.selected_ids(), (std::vector<std::int64_t>{10, 30}));
}

TEST(RecordList, NaturalHeightHoldsItsRows) {
    // Rows of digits, and rows in the script of the headings, whose glyphs
    // may come from a taller fallback font.
    const std::vector<std::pair<QString, std::function<QString(int)>>> contents = {
        {QStringLiteral("name"), [](int i) { return QString::number(i); }},
        {QStringLiteral("이름"), [](int i) { return QStringLiteral("김하늘%1 관장").arg(i); }},
    };
    for (const auto& [heading, cell] : contents) {
        for (const int rows : {6, 7}) {
            const std::string what = heading.toStdString() + ", " + std::to_string(rows) + " rows";
            RecordList list({{heading, 100}}, rows);
            for (int i = 0; i < rows; ++i) {
                list.add_row({cell(i)}, i);
            }
            // The natural size is asked for after the rows are in, and a vertical scroll range of
            // 0 then means that all of them fit.
            list.resize(list.sizeHint());
            list.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
            EXPECT_EQ(list.verticalScrollBar()->maximum(), 0) << what;
            // Exactly that many rows: no part of another one fits.
            EXPECT_EQ(list.viewport()->height(),
                      rows * list.visualRect(list.model()->index(0, 0)).height())
                << what;
            // One row more must bring the scroll range above 0, which shows that the 0 before came
            // from a fitting height and not from a list that cannot scroll.
            list.add_row({QStringLiteral("one more")}, rows);
            QCoreApplication::processEvents();
            EXPECT_GT(list.verticalScrollBar()->maximum(), 0) << what;
        }
    }
}

// The text of the tooltip shown now, as the user reads it.
QString shown_tooltip() {
    if (!QToolTip::isVisible()) {
        return QString();
    }
    // The tooltip's text is read as rich text and turned back into plain text. Markup that was not
    // escaped would vanish here, and blanks that were not protected would shrink to one, so the
    // comparison catches both.
    QTextDocument document;
    document.setHtml(QToolTip::text());
    return document.toPlainText();
}

TEST(RecordList, CellCutShortShowsItsWholeTextAsATooltip) {
    // Holds what rich text would alter: tags, an ampersand and two blanks in a row. The tooltip
    // must show them literally.
    const QString long_name = QStringLiteral("<b>김하늘</b> & 아주  긴 이름을 가진 직원");
    RecordList list({{QStringLiteral("이름"), 80}, {QStringLiteral("직종"), 80}}, 6);
    list.add_row({QStringLiteral("김"), long_name}, 1);
    list.resize(list.sizeHint());
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Sends the tooltip event that resting the mouse on a cell would cause. The cell is cut to the
    // visible part first, so that its centre is a point the user could reach, and the event goes
    // to the viewport, where an item view handles it.
    const auto ask_tip = [&list](int column) {
        const QRect cell =
            list.visualRect(list.model()->index(0, column)).intersected(list.viewport()->rect());
        QHelpEvent event(QEvent::ToolTip, cell.center(),
                         list.viewport()->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(list.viewport(), &event);
    };
    // The cell that fits is asked first, before this test has raised a tooltip of its own that
    // could still be on show.
    ask_tip(0);
    EXPECT_EQ(shown_tooltip(), QString()) << "a whole text has no tooltip";
    ask_tip(1);
    EXPECT_EQ(shown_tooltip(), long_name);
}

// The tool tip's window while one is shown.
QWidget* shown_tooltip_window() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel") && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

struct LongTextCase : test::NamedRow {
    QString text;
    bool breaks_at_blanks;
};

class RecordListLongText : public ::testing::TestWithParam<LongTextCase> {};

// The cell is far narrower than the text, so a tooltip must come up. It must break into several
// lines, lie wholly inside the usable part of the screen and still hold the whole text.
TEST_P(RecordListLongText, TooltipWrapsWithinTheScreen) {
    const QString& text = GetParam().text;
    RecordList list({{QStringLiteral("이름"), 80}}, 6);
    list.add_row({text}, 1);
    list.resize(list.sizeHint());
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QRect cell = list.visualRect(list.model()->index(0, 0));
    QHelpEvent event(QEvent::ToolTip, cell.center(), list.viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(list.viewport(), &event);
    const QWidget* tip = shown_tooltip_window();
    ASSERT_NE(tip, nullptr);
    const QRect screen = list.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(tip->frameGeometry()))
        << tip->frameGeometry().width() << " pixels wide on a screen of " << screen.width();
    const QStringList lines = shown_tooltip().split(QLatin1Char('\n'));
    EXPECT_GT(lines.size(), 1);
    // The lines are joined with nothing between them, so a break may neither drop nor add a
    // character; a blank at a break has to stay at the end of its line.
    EXPECT_EQ(lines.join(QString()), text);
    if (GetParam().breaks_at_blanks) {
        // The last line is left out, because it ends with the text and not at a break.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_TRUE(lines[i].endsWith(QLatin1Char(' '))) << lines[i].toStdString();
        }
    }
    // Takes the tooltip down, so that the next case cannot find this one's window and pass on it.
    QToolTip::hideText();
}

// The first text is 200 syllables with no blank, so it has to be broken between characters. The
// second has blanks, and there the breaks must not split a word; the trimming drops the blank
// after the last word.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordListLongText,
    ::testing::Values(
        LongTextCase{"HangulWithoutBlanks", QStringLiteral("김").repeated(200), false},
        LongTextCase{"WordsWithBlanks", QStringLiteral("김하늘 사회복지사 ").repeated(30).trimmed(),
                     true}),
    test::row_name);

// A widget that wants a fixed natural height.
class Natural : public QWidget {
public:
    Natural(int height, QWidget* parent) : QWidget(parent), height_(height) {}
    // The width of 50 counts only towards the layout's own size hint; when arranged, the boxes are
    // as wide as the host allows.
    QSize sizeHint() const override { return {50, height_}; }

private:
    int height_;
};

// The window's arrangement: a fixed box against the bottom, then two growing
// boxes from the top.
class NaturalShareLayoutTest : public ::testing::Test {
protected:
    // With their margins (left, top, right, bottom) the boxes take 100 + 12, 200 + 12 and 300 + 8
    // pixels, together 632, the height the tests start from. The last argument says whether a box
    // grows. The order of the calls matters too, since it decides who is served first when the
    // height is short.
    NaturalShareLayoutTest()
        : layout(new NaturalShareLayout(&host)),
          fixed(new Natural(100, &host)),
          first(new Natural(200, &host)),
          second(new Natural(300, &host)) {
        using Edge = NaturalShareLayout::Edge;
        layout->add(fixed, Edge::Bottom, QMargins(8, 4, 8, 8), false);
        layout->add(first, Edge::Top, QMargins(8, 8, 8, 4), true);
        layout->add(second, Edge::Top, QMargins(8, 4, 8, 4), true);
    }

    // Calls the layout directly, so the host need not be shown or resized. A width of 600 less the
    // side margins of 8 each gives the 584 in the expected rectangles.
    void arrange(int height) { layout->setGeometry(QRect(0, 0, 600, height)); }

    // Declared first because the initializers of the layout and the boxes take its address. It
    // also deletes the boxes, which are its children.
    QWidget host;
    NaturalShareLayout* layout;
    Natural* fixed;
    Natural* first;
    Natural* second;
};

TEST_F(NaturalShareLayoutTest, NaturalSizeIsTheSumOfTheBoxesAndTheirMargins) {
    // The width is that of the widest box, 50, plus 8 on either side, which gives 66; the heights
    // are added up.
    EXPECT_EQ(layout->sizeHint(), QSize(66, 112 + 212 + 308));
}

// The 100 pixels above 632 give each grower 50, so 200 becomes 250 and 300 becomes 350, while the
// fixed box keeps its 100 at the bottom.
TEST_F(NaturalShareLayoutTest, ExtraHeightIsSharedEquallyByTheGrowers) {
    arrange(632 + 100);
    EXPECT_EQ(first->geometry(), QRect(8, 8, 584, 250));
    EXPECT_EQ(second->geometry(), QRect(8, 8 + 250 + 4 + 4, 584, 350));
    EXPECT_EQ(fixed->geometry(), QRect(8, 732 - 8 - 100, 584, 100));

    // An odd pixel cannot be shared: of 101 extra, the first grower gets 50 and the one placed
    // last gets 51, so no gap is left.
    arrange(632 + 101);
    EXPECT_EQ(first->height(), 250);
    EXPECT_EQ(second->height(), 351);
    EXPECT_EQ(fixed->height(), 100);
}

// At 500 the fixed box takes its 112 and the first its 212; the second has 176 left, which is 168
// without its margins. The shortage is not shared among the growers as extra height is.
TEST_F(NaturalShareLayoutTest, ShortHeightServesTheBoxesInTheOrderPlaced) {
    arrange(500);
    EXPECT_EQ(fixed->geometry(), QRect(8, 500 - 8 - 100, 584, 100));
    EXPECT_EQ(first->geometry(), QRect(8, 8, 584, 200));
    EXPECT_EQ(second->geometry(), QRect(8, 212 + 4, 584, 500 - 112 - 212 - 8));

    // After the fixed box 138 pixels remain, less than the 212 the first wants, so it gets 126
    // inside its margins. The second must come out at 0 and not at a negative height.
    arrange(250);
    EXPECT_EQ(fixed->height(), 100);
    EXPECT_EQ(first->height(), 250 - 112 - 12);
    EXPECT_EQ(second->height(), 0);
}

// The 212 pixels of the hidden box, margins included, go to the one grower left, which moves up to
// its own top margin of 4. The host is not shown, so no box is visible here; what sets this one
// apart is the explicit hide().
TEST_F(NaturalShareLayoutTest, HiddenBoxTakesNoSpace) {
    first->hide();
    arrange(632);
    EXPECT_EQ(second->geometry(), QRect(8, 4, 584, 300 + 212));
}

}  // namespace
}  // namespace hobong
