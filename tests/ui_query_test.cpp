// The query area: the monthly list, one employee's raise, the hint line and
// how both follow changes made in the other areas.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "app/salary_table.h"
#include "app/ui/app.h"
#include "app/ui/choice_box.h"
#include "app/ui/employee_tab.h"
#include "app/ui/query_section.h"
#include "app/ui/range_spin_box.h"
#include "app/ui/record_list.h"
#include "app/ui/salary_table_tab.h"
#include "tests/support/cerr_capture.h"
#include "tests/support/named_row.h"
#include "tests/support/store_fixtures.h"
#include "tests/support/widgets.h"
#include "tests/support/xlsx_writer.h"

namespace hobong {
namespace {

using test::click;
using test::pick;
using test::rows;
using test::Rows;
using test::type_into;

// Drives the query area in its monthly and per-employee modes and checks the result rows, the hint
// line and the error stream. The expected steps follow one rule: the base step plus the years
// since the base year, not below 1 and, for jobs in the full table, not above 31; a row shows the
// step before and after the raise. Each mode keeps its own result list. Changes made in the
// employee and table areas rerun the per-employee look-up only while that mode is shown, and leave
// the monthly list as it was.
const QString kUploadFirst = QStringLiteral("먼저 아래 [급여테이블]에서 엑셀을 업로드하세요.");
const QString kKim = QStringLiteral("김하늘 (관장)");

// Tests write the table and the employees to db before open_window, then act through the widgets.
// The look-up helpers type, pick and click as a user would, so q() needs an open window.
class QueryTest : public test::WindowTest {
protected:
    QuerySection& q() { return *window().query; }
    QString hint() { return q().hint->text(); }

    // Salaries 2,000,000 + 1,000 per step, steps 1..31, for every job.
    void store_table() { db->save_salary_table(test::full_table(MAX_STEP)); }
    // Raise month 3, step 15 in March 2020.
    void store_kim() {
        // Worked example for the rows below: by March 2026 six years have passed, so the raise
        // leads to 15 + 6 = 21 from 20, with salaries 2,020,000 and 2,021,000.
        db->add_employee({QStringLiteral("김하늘"), QStringLiteral("관장"), 3, 2020, 3, 15});
    }

    void look_up_month(const QString& year, const QString& month) {
        type_into(q().month_year, year);
        pick(q().month_month, month);
        click(q().month_lookup_button);
    }
    void emp_mode() { click(q().emp_mode_button); }
    // Works only after emp_mode(), since the per-employee bar is hidden at the start. The label
    // has the form "name (job)" as the selector lists it.
    void look_up_emp(const QString& label, const QString& year) {
        pick(q().emp_selector, label);
        type_into(q().emp_year, year);
        click(q().emp_lookup_button);
    }
};

TEST_F(QueryTest, StartsMonthlyWithNoMonthChosen) {
    open_window();
    EXPECT_EQ(q().mode, QStringLiteral("month"));
    EXPECT_TRUE(q().month_bar->isVisible());
    EXPECT_FALSE(q().emp_bar->isVisible());
    EXPECT_EQ(q().month_month->text(), QString());
    EXPECT_EQ(q().emp_selector->text(), QuerySection::PLACEHOLDER);
    // The month is still empty, so the look-up stops at the hint line; the query area opens no
    // dialog for it.
    click(q().month_lookup_button);
    EXPECT_EQ(hint(), QStringLiteral("연도와 월을 입력하세요."));
    EXPECT_TRUE(dialogs.calls.empty());
}

// The missing table is reported in both modes before any row is made, even though the month, the
// year and the employee are valid.
TEST_F(QueryTest, WithoutATableBothLookUpsAskForTheUpload) {
    store_kim();
    open_window();
    look_up_month(QStringLiteral("2026"), QStringLiteral("3"));
    EXPECT_EQ(hint(), kUploadFirst);
    EXPECT_TRUE(rows(q().month_result).empty());
    emp_mode();
    look_up_emp(kKim, QStringLiteral("2026"));
    EXPECT_EQ(hint(), kUploadFirst);
    EXPECT_TRUE(rows(q().emp_result).empty());
}

// 나래 is left out because her raise month is May. 다솜's base year lies ahead: 4 + (2026 - 2030) = 0,
// which is raised to step 1 on both sides. 가람 stands at the cap and stays at 31, yet is still
// listed. The rows follow the job order, not the order of adding.
TEST_F(QueryTest, MonthlyListsEveryRaiseOfTheMonthInJobOrder) {
    store_table();
    store_kim();
    db->add_employee(
        {QStringLiteral("가람"), QStringLiteral("기능직"), 3, 2024, 3, 31});  // at the cap
    db->add_employee({QStringLiteral("나래"), QStringLiteral("관장"), 5, 2024, 3, 2});
    db->add_employee({QStringLiteral("다솜"), QStringLiteral("사무국장"), 3, 2030, 3, 4});
    open_window();
    look_up_month(QStringLiteral("2026"), QStringLiteral("3"));
    EXPECT_EQ(rows(q().month_result),
              (Rows{{"김하늘", "관장", "20호봉 → 21호봉", "2,020,000원 → 2,021,000원"},
                    {"다솜", "사무국장", "1호봉 → 1호봉", "2,001,000원 → 2,001,000원"},
                    {"가람", "기능직", "31호봉 → 31호봉", "2,031,000원 → 2,031,000원"}}));
    EXPECT_EQ(hint(), QString());
}

TEST_F(QueryTest, MonthWithoutRaisesSaysSoAndEmptiesTheList) {
    store_table();
    store_kim();
    open_window();
    look_up_month(QStringLiteral("2026"), QStringLiteral("3"));
    ASSERT_EQ(rows(q().month_result).size(), 1u);
    // Blanks and full-width digits are read as 2026, and the hint shows the year in plain digits.
    // The row of the earlier look-up has to go, or it would stand under a message saying there is
    // none.
    look_up_month(QStringLiteral(" ２０２６ "), QStringLiteral("8"));
    EXPECT_EQ(hint(), QStringLiteral("2026년 8월에 승급(호봉 상승)하는 직원이 없습니다."));
    EXPECT_TRUE(rows(q().month_result).empty());
}

// 경비 has no rows in the table, so nothing caps the step: 31 + 6 = 37, above the 31 of the listed
// jobs. Both salaries show a dash.
TEST_F(QueryTest, JobMissingFromTheTableHasNoCapAndNoSalaries) {
    store_table();
    db->add_employee({QStringLiteral("문지기"), QStringLiteral("경비"), 3, 2020, 3, 31});
    open_window();
    emp_mode();
    look_up_emp(QStringLiteral("문지기 (경비)"), QStringLiteral("2026"));
    EXPECT_EQ(rows(q().emp_result), (Rows{{"2026", "3월", "36호봉 → 37호봉", "- → -"}}));
}

TEST_F(QueryTest, StepMissingFromTheTableShowsADashOnItsSideOnly) {
    SalaryData table = test::full_table(20);
    // Leaves a gap at step 19 inside the table. The raise of 2023 (17 to 18) doesn't touch it; the
    // raise of 2025 (19 to 20) has it on the left side only.
    table.erase({QStringLiteral("관장"), 19});
    db->save_salary_table(table);
    store_kim();
    open_window();
    emp_mode();
    look_up_emp(kKim, QStringLiteral("2023"));
    EXPECT_EQ(rows(q().emp_result),
              (Rows{{"2023", "3월", "17호봉 → 18호봉", "2,017,000원 → 2,018,000원"}}));
    look_up_emp(kKim, QStringLiteral("2025"));
    EXPECT_EQ(rows(q().emp_result), (Rows{{"2025", "3월", "19호봉 → 20호봉", "- → 2,020,000원"}}));
}

TEST_F(QueryTest, YearIsReadAsAWholeNumberAndShownInPlainDigits) {
    store_table();
    store_kim();
    open_window();
    emp_mode();
    for (const QString& typed :
         {QStringLiteral(" 2026 "), QStringLiteral("２０２６"), QStringLiteral("+2026")}) {
        look_up_emp(kKim, typed);
        EXPECT_EQ(rows(q().emp_result).at(0).at(0), QStringLiteral("2026")) << typed.toStdString();
    }
    // Outside the arrows' range, the typed year is used as it is.
    look_up_emp(kKim, QStringLiteral("2150"));
    // 15 + 130 years is far above the cap, so both sides show 31.
    EXPECT_EQ(rows(q().emp_result).at(0).at(2), QStringLiteral("31호봉 → 31호봉"));
    EXPECT_EQ(rows(q().emp_result).at(0).at(0), QStringLiteral("2150"));

    // An unreadable year empties the earlier result in this mode, whereas the monthly list keeps
    // its rows in the same situation.
    look_up_emp(kKim, QStringLiteral("20a6"));
    EXPECT_TRUE(rows(q().emp_result).empty());
    EXPECT_EQ(hint(), QStringLiteral("연도를 올바르게 입력하세요(예: 2026)."));
}

TEST_F(QueryTest, PerEmployeeLookUpNeedsAChosenEmployee) {
    store_table();
    store_kim();
    open_window();
    emp_mode();
    // The selector still shows its placeholder, which doesn't count as an employee.
    click(q().emp_lookup_button);
    EXPECT_EQ(hint(), QStringLiteral("직원을 선택하세요."));
}

// The base year -1000 and step 1000 are chosen to push the step past the limit: 1000 +
// 9223372036854775807 + 1000 is above the 64-bit maximum. With year 2020 and step 1 the result
// would still fit.
TEST_F(QueryTest, YearsFarOutsideAnyCalendar) {
    store_table();
    db->add_employee({QStringLiteral("문지기"), QStringLiteral("경비"), 3, -1000, 3, 1000});
    open_window();
    emp_mode();
    look_up_emp(QStringLiteral("문지기 (경비)"), QStringLiteral("-9223372036854775808"));
    // The smallest year drives the step far below 1, and the lower bound holds even for a job
    // without a cap.
    EXPECT_EQ(rows(q().emp_result),
              (Rows{{"-9223372036854775808", "3월", "1호봉 → 1호봉", "- → -"}}));

    // Without a cap the step leaves the store's 64-bit range: the salary
    // look-up fails and ends the look-up without a message.
    test::CerrCapture cerr;
    look_up_emp(QStringLiteral("문지기 (경비)"), QStringLiteral("9223372036854775807"));
    // The row of the first look-up is gone: the list is emptied before the failing salary look-up,
    // so no old result is left standing beside the new year.
    EXPECT_TRUE(rows(q().emp_result).empty());
    EXPECT_EQ(hint(), QString());
    EXPECT_THAT(cerr.text(), ::testing::HasSubstr("hobong::StoreError"));
    EXPECT_THAT(cerr.text(), ::testing::HasSubstr("does not fit a signed 64-bit integer"));
    EXPECT_TRUE(dialogs.calls.empty());
}

// The year itself may exceed 64 bits, because for these jobs the step is brought into 1 to 31
// before the salary is looked up. A huge negative year ends at step 1 in the same way.
TEST_F(QueryTest, YearsBeyondSixtyFourBitsGiveTheCappedJobsExactly) {
    store_table();
    store_kim();
    db->add_employee({QStringLiteral("가람"), QStringLiteral("기능직"), 3, 2024, 3, 2});
    open_window();
    look_up_month(QStringLiteral("99999999999999999999"), QStringLiteral("3"));
    EXPECT_EQ(rows(q().month_result),
              (Rows{{"김하늘", "관장", "31호봉 → 31호봉", "2,031,000원 → 2,031,000원"},
                    {"가람", "기능직", "31호봉 → 31호봉", "2,031,000원 → 2,031,000원"}}));
    EXPECT_EQ(hint(), QString());
    look_up_month(QStringLiteral("-99999999999999999999"), QStringLiteral("3"));
    EXPECT_EQ(rows(q().month_result),
              (Rows{{"김하늘", "관장", "1호봉 → 1호봉", "2,001,000원 → 2,001,000원"},
                    {"가람", "기능직", "1호봉 → 1호봉", "2,001,000원 → 2,001,000원"}}));
    look_up_month(QStringLiteral("99999999999999999999"), QStringLiteral("8"));
    EXPECT_EQ(hint(), QStringLiteral("99999999999999999999년 8월에 승급(호봉 상승)하는 직원이 "
                                     "없습니다."));

    emp_mode();
    // A plus sign and underscores between digits are accepted; the row shows the number without
    // them.
    look_up_emp(kKim, QStringLiteral("+99_999_999_999_999_999_999"));
    EXPECT_EQ(
        rows(q().emp_result),
        (Rows{{"99999999999999999999", "3월", "31호봉 → 31호봉", "2,031,000원 → 2,031,000원"}}));
}

TEST_F(QueryTest, MonthlyLookUpEndsSilentlyAtAStepBeyondTheStore) {
    store_table();
    store_kim();
    // 경비 is missing from the table, so its step has no cap and grows with the year beyond what the
    // store can take.
    db->add_employee({QStringLiteral("문지기"), QStringLiteral("경비"), 3, 2020, 3, 1});
    open_window();
    test::CerrCapture cerr;
    look_up_month(QStringLiteral("99999999999999999999"), QStringLiteral("3"));
    // The capped job's row comes first; the job without a cap ends it.
    EXPECT_EQ(rows(q().month_result),
              (Rows{{"김하늘", "관장", "31호봉 → 31호봉", "2,031,000원 → 2,031,000원"}}));
    EXPECT_EQ(hint(), QString());
    EXPECT_THAT(cerr.text(), ::testing::HasSubstr("hobong::StoreError"));
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(QueryTest, SalaryLeftAsTextByAnotherProgramEndsTheLookUpInsteadOfShowingZero) {
    store_table();
    store_kim();
    open_window();
    SQLite::Database other = test::other_connection(db->path());
    // SQLite keeps this value as text because it can't be converted to a number. Step 21 is the
    // upper side of 김하늘's raise in 2026, so the look-up is bound to read it. The change is made
    // after the window opened, which shows that salaries are read at the look-up.
    other.exec("UPDATE salary SET salary = '2,021,000원' WHERE job = '관장' AND step = 21");
    test::CerrCapture cerr;
    look_up_month(QStringLiteral("2026"), QStringLiteral("3"));
    EXPECT_TRUE(rows(q().month_result).empty());
    EXPECT_EQ(hint(), QString());
    EXPECT_THAT(cerr.text(), ::testing::HasSubstr("where an integer belongs"));
    EXPECT_TRUE(dialogs.calls.empty());
}

// Both lists are filled first, so that each switch can be checked for keeping the rows of the mode
// it leaves.
TEST_F(QueryTest, ModeSwitchEmptiesTheHintAndKeepsBothLists) {
    store_table();
    store_kim();
    open_window();
    look_up_month(QStringLiteral("2026"), QStringLiteral("3"));
    const Rows monthly = rows(q().month_result);
    emp_mode();
    look_up_emp(kKim, QStringLiteral("2026"));
    const Rows per_employee = rows(q().emp_result);
    ASSERT_EQ(per_employee.size(), 1u);

    click(q().month_mode_button);
    EXPECT_TRUE(q().month_result->isVisible());
    EXPECT_FALSE(q().emp_result->isVisible());
    EXPECT_EQ(rows(q().month_result), monthly);
    // A year that can't be read sets the hint but leaves the earlier monthly rows in place.
    type_into(q().month_year, QStringLiteral("x"));
    click(q().month_lookup_button);
    ASSERT_EQ(hint(), QStringLiteral("연도와 월을 입력하세요."));
    EXPECT_EQ(rows(q().month_result), monthly);

    emp_mode();
    EXPECT_EQ(hint(), QString());
    EXPECT_EQ(rows(q().emp_result), per_employee);

    // The mode already shown: only the hint goes.
    click(q().month_mode_button);
    // The year is still "x", so this brings the hint back for the next click to remove.
    click(q().month_lookup_button);
    ASSERT_FALSE(hint().isEmpty());
    click(q().month_mode_button);
    EXPECT_EQ(hint(), QString());
    EXPECT_EQ(q().mode, QStringLiteral("month"));
    EXPECT_EQ(q().month_year->text(), QStringLiteral("x"));
    EXPECT_EQ(q().month_month->text(), QStringLiteral("3"));
    EXPECT_EQ(rows(q().month_result), monthly);
}

// Eight employees with the same raise month give more rows than fit, so the count of six comes
// from the list's height and not from a lack of rows.
TEST_F(QueryTest, AtTheNaturalWindowHeightTheMonthlyListShowsSixWholeRows) {
    store_table();
    for (int i = 0; i < 8; ++i) {
        db->add_employee(
            {QStringLiteral("김하늘%1").arg(i), QStringLiteral("관장"), 3, 2020, 3, 1});
    }
    App& app = open_window();
    const int natural = test::natural_window_height(&app);
    app.resize(1000, natural);
    // Lets the resize and the layout take effect before the height is read.
    QCoreApplication::processEvents();
    // The window can refuse to become this small; the rows would then be counted at another
    // height, so the test is skipped.
    if (app.height() != natural) {
        GTEST_SKIP() << "the natural height " << natural << " is below the minimum";
    }
    look_up_month(QStringLiteral("2026"), QStringLiteral("3"));
    RecordList* list = q().month_result;
    ASSERT_EQ(list->row_count(), 8);
    int whole_rows = 0;
    for (int row = 0; row < list->row_count(); ++row) {
        // A row counts only if its whole rectangle lies inside the viewport; one cut off at the
        // edge does not.
        whole_rows +=
            list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0))) ? 1
                                                                                              : 0;
    }
    EXPECT_EQ(whole_rows, 6);
}

// A hint line that grew or shrank with its text would push the employee area down or up at each
// message. Its position is therefore measured along with the heights.
TEST_F(QueryTest, HintLineKeepsItsHeightWithAndWithoutAMessage) {
    open_window();
    const auto heights = [this] {
        // Pending layout events have to run first, or the old geometry would be measured.
        QCoreApplication::processEvents();
        return std::vector<int>{q().hint->height(), q().sizeHint().height(),
                                window().emp->parentWidget()->y()};
    };
    const std::vector<int> empty = heights();
    click(q().month_lookup_button);
    ASSERT_FALSE(hint().isEmpty());
    EXPECT_EQ(heights(), empty);
    click(q().month_mode_button);
    ASSERT_TRUE(hint().isEmpty());
    EXPECT_EQ(heights(), empty);
}

// One way of pressing a mode button.
struct PressCase : test::NamedRow {
    // Receives the button to press. The test calls it twice: once to switch the mode and once on
    // the button already chosen.
    std::function<void(QAbstractButton*)> press;
};

// Presses a button the way assistive software does, through its accessible interface. A failed
// ASSERT leaves only this helper; the calling test goes on and fails in its own checks too.
void accessible_action(QAbstractButton* button, const QString& action) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    // Checked first because doAction returns nothing, so an unsupported action would not show
    // itself.
    ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(action))
        << action.toStdString();
    accessible->actionInterface()->doAction(action);
}

class ModePress : public QueryTest, public ::testing::WithParamInterface<PressCase> {};

// The second press is the delicate one: the mode doesn't change, yet the hint must be emptied, and
// a toggle must not uncheck the chosen button.
TEST_P(ModePress, SwitchesTheModeAndOnTheChosenOneEmptiesTheHint) {
    open_window();
    click(q().month_lookup_button);
    ASSERT_FALSE(hint().isEmpty());
    GetParam().press(q().emp_mode_button);
    EXPECT_EQ(q().mode, QStringLiteral("emp"));
    EXPECT_TRUE(q().emp_bar->isVisible());
    EXPECT_FALSE(q().month_bar->isVisible());
    EXPECT_EQ(hint(), QString());

    // No employee is chosen, so this sets a hint for the second press to remove.
    click(q().emp_lookup_button);
    ASSERT_FALSE(hint().isEmpty());
    GetParam().press(q().emp_mode_button);
    EXPECT_EQ(q().mode, QStringLiteral("emp"));
    EXPECT_TRUE(q().emp_mode_button->isChecked());
    EXPECT_EQ(hint(), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ModePress,
    ::testing::Values(PressCase{"Mouse", [](QAbstractButton* b) { click(b); }},
                      PressCase{"Space",
                                [](QAbstractButton* b) {
                                    b->setFocus();
                                    QTest::keyClick(b, Qt::Key_Space);
                                }},
                      PressCase{"ScreenReaderToggle",
                                [](QAbstractButton* b) {
                                    accessible_action(b,
                                                      QAccessibleActionInterface::toggleAction());
                                }},
                      PressCase{"ScreenReaderPress",
                                [](QAbstractButton* b) {
                                    accessible_action(b, QAccessibleActionInterface::pressAction());
                                }}),
    test::row_name);

TEST_F(QueryTest, ArrowKeyOnTheModeBarSwitchesTheMode) {
    open_window();
    // Keys move the focus only in the active window.
    window().activateWindow();
    // Activation is carried out by the window system and may arrive later, so the test waits for
    // it before setting the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    q().month_mode_button->setFocus();
    QTest::keyClick(q().month_mode_button, Qt::Key_Right);
    EXPECT_EQ(q().mode, QStringLiteral("emp"));
    EXPECT_TRUE(q().emp_bar->isVisible());
}

// The names are stored out of order. Jobs come in their fixed order, 가람 precedes 하늘 within 관장, and
// 경비, which is not one of the listed jobs, goes to the end.
TEST_F(QueryTest, SelectorListsEmployeesInJobOrderWithForeignJobsLast) {
    for (const auto& [name, job] : std::vector<std::pair<QString, QString>>{{"하늘", "관장"},
                                                                            {"가람", "관장"},
                                                                            {"누리", "경비"},
                                                                            {"다솜", "기능직"},
                                                                            {"나래", "조리원"},
                                                                            {"라온", "사무국장"}}) {
        db->add_employee({name, job, 1, 2020, 1, 1});
    }
    open_window();
    EXPECT_EQ(test::choices(q().emp_selector),
              (QStringList{"가람 (관장)", "하늘 (관장)", "라온 (사무국장)", "다솜 (기능직)",
                           "나래 (조리원)", "누리 (경비)"}));
}

// The label holds only name and job, so the two can't be told apart in the selector, and one of
// them has to win.
TEST_F(QueryTest, TwoEmployeesWithOneLabelAppearOnceAndTheLaterIsQueried) {
    store_table();
    db->add_employee({QStringLiteral("김하늘"), QStringLiteral("관장"), 3, 2020, 3, 5});
    db->add_employee({QStringLiteral("김하늘"), QStringLiteral("관장"), 3, 2020, 3, 9});
    open_window();
    EXPECT_EQ(test::choices(q().emp_selector), QStringList{kKim});
    // The employee area lists both in the same order; the second one counts.
    const Rows listed = rows(window().emp->list);
    ASSERT_EQ(listed.size(), 2u);
    // The step is read from the employee list instead of being assumed, so the test doesn't depend
    // on which of the two comes second.
    const int later_step = listed[1][4].toInt();
    emp_mode();
    // One year after the base year, so the row must read the base step and the step after it, such
    // as 9 to 10.
    look_up_emp(kKim, QStringLiteral("2021"));
    EXPECT_EQ(rows(q().emp_result).at(0).at(2),
              QStringLiteral("%1호봉 → %2호봉").arg(later_step).arg(later_step + 1));
}

// Changes made in the other areas.
class QueryRefreshTest : public QueryTest {
protected:
    void SetUp() override {
        store_table();
        store_kim();
        open_window();
    }

    // Row 0 is 김하늘, as no other employee is stored.
    void choose_kim_in_the_employee_area() { test::click_row(window().emp->list, 0); }
    // Choosing the row first is required: update works on the chosen employee, and the click also
    // fills in the fields that stay as they are.
    void edit_kim_step(const QString& step) {
        choose_kim_in_the_employee_area();
        type_into(window().emp->base_step_box, step);
        click(window().emp->update_button);
    }
};

// No look-up is pressed after the edit. With step 5 in 2020, March 2026 gives 5 + 6 = 11, from 10.
TEST_F(QueryRefreshTest, EditInPerEmployeeModeRecomputesAtOnce) {
    emp_mode();
    look_up_emp(kKim, QStringLiteral("2026"));
    edit_kim_step(QStringLiteral("5"));
    EXPECT_EQ(q().emp_selector->text(), kKim);
    EXPECT_EQ(rows(q().emp_result),
              (Rows{{"2026", "3월", "10호봉 → 11호봉", "2,010,000원 → 2,011,000원"}}));
}

// Here the edit happens while the monthly mode is shown, so the per-employee row goes stale and
// coming back to the mode doesn't renew it; only the button does.
TEST_F(QueryRefreshTest, EditInMonthlyModeKeepsTheOlderRowUntilTheNextLookUp) {
    emp_mode();
    look_up_emp(kKim, QStringLiteral("2026"));
    const Rows before = rows(q().emp_result);
    click(q().month_mode_button);
    edit_kim_step(QStringLiteral("5"));
    emp_mode();
    EXPECT_EQ(rows(q().emp_result), before);
    click(q().emp_lookup_button);
    EXPECT_EQ(rows(q().emp_result).at(0).at(2), QStringLiteral("10호봉 → 11호봉"));
}

TEST_F(QueryRefreshTest, DeletedEmployeeResetsTheSelector) {
    emp_mode();
    look_up_emp(kKim, QStringLiteral("2026"));
    choose_kim_in_the_employee_area();
    // Queued before the click, as delete asks for confirmation and goes on only after a yes.
    dialogs.answers.push_back(true);
    click(window().emp->delete_button);
    EXPECT_EQ(q().emp_selector->text(), QuerySection::PLACEHOLDER);
    EXPECT_TRUE(rows(q().emp_result).empty());
    // The list of choices is empty although the placeholder is shown: the placeholder is not one
    // of the choices.
    EXPECT_TRUE(test::choices(q().emp_selector).isEmpty());
}

TEST_F(QueryRefreshTest, UploadRerunsThePerEmployeeLookUpButNotTheMonthlyList) {
    look_up_month(QStringLiteral("2026"), QStringLiteral("3"));
    const Rows monthly = rows(q().month_result);
    emp_mode();
    look_up_emp(kKim, QStringLiteral("2026"));

    const QString path = dir.file(QStringLiteral("새 표.xlsx"));
    // The new table starts from 3,000,000, so step 20 pays 3,020,000 instead of 2,020,000 and a
    // rerun is visible in the row.
    test::write_sheet(path,
                      test::table_rows(test::full_table(MAX_STEP, 3'000'000), JOB_TYPES, MAX_STEP));
    dialogs.paths.push_back(path);
    dialogs.answers.push_back(true);
    click(test::button(window().table, QStringLiteral("엑셀 업로드")));

    EXPECT_EQ(rows(q().emp_result),
              (Rows{{"2026", "3월", "20호봉 → 21호봉", "3,020,000원 → 3,021,000원"}}));
    // The monthly rows still show the old salaries until that look-up is pressed again.
    EXPECT_EQ(rows(q().month_result), monthly);
}

}  // namespace
}  // namespace hobong
