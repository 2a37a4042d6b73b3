// The employee area: the list, the form's checks and the three commands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <QDate>
#include <QItemSelectionModel>
#include <QLineEdit>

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
using test::click_row;
using test::DialogCall;
using test::pick;
using test::rows;
using test::Rows;
using test::type_into;

// Drives the employee area through its real widgets and checks what reaches the form, the list,
// the store, the recorded dialogs and the error stream. Tests that need stored employees write
// them to db before opening the window, then fill the form and press add, update or delete. The
// chosen employee (selected_id) and the list's highlight are separate states, and several tests
// drive them apart. Input the form refuses ends in a notice with the form left as typed; a failure
// in the store ends the command with text on cerr and no dialog.
const QString kNumbers = QStringLiteral("승급월·현재 연월·현재 호봉을 숫자로 입력하세요.");

// Builds the expected record of an information dialog. Tests compare it with the whole
// dialogs.calls vector, so an extra dialog fails them just as a missing one does.
DialogCall notice(const QString& text) {
    return {QStringLiteral("info"), QStringLiteral("안내"), text};
}

// What the user types or picks; an empty choice is left as it is.
struct Form {
    QString name;
    QString job;
    QString raise_month;
    QString year;
    QString month;
    QString step;

    // Compares the six fields as text, without reading numbers: "3" and "03" would differ.
    bool operator==(const Form&) const = default;
};

class EmployeeTest : public test::WindowTest {
protected:
    // Goes through the window at each call, so open_window has to come first.
    EmployeeTab& e() { return *window().emp; }

    // The three text entries are always overwritten, even with an empty string, while an empty job
    // or month leaves its box untouched. A form without a job therefore tests a missing job only
    // while the box is still empty, as it is right after the start.
    void fill(const Form& form) {
        type_into(e().name_entry, form.name);
        if (!form.job.isEmpty()) {
            pick(e().job_box, form.job);
        }
        if (!form.raise_month.isEmpty()) {
            pick(e().raise_month_box, form.raise_month);
        }
        type_into(e().base_year_entry, form.year);
        if (!form.month.isEmpty()) {
            pick(e().base_month_box, form.month);
        }
        type_into(e().base_step_box, form.step);
    }

    // Filled by position, so the order of the reads has to match the order of Form's fields.
    Form shown() {
        return {e().name_entry->text(),      e().job_box->text(),
                e().raise_month_box->text(), e().base_year_entry->text(),
                e().base_month_box->text(),  e().base_step_box->text()};
    }

    // The form at the start and after a successful add or delete: today's year and month, step 1,
    // the rest empty. It reads the clock at each call.
    static Form cleared() {
        const QDate today = QDate::currentDate();
        return {"", "", "", QString::number(today.year()), QString::number(today.month()), "1"};
    }

    bool any_row_highlighted() { return e().list->selectionModel()->hasSelection(); }

    // Writes straight to the store, past the form's checks. The base date is fixed at March 2020,
    // which the list shows as 2020.03.
    void store(const QString& name, const QString& job, int step, int raise_month = 3) {
        db->add_employee({name, job, raise_month, 2020, 3, step});
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Form's own namespace;
// it makes failed comparisons readable.
void PrintTo(const Form& f, std::ostream* os) {
    *os << "{" << f.name.toStdString() << ", " << f.job.toStdString() << ", "
        << f.raise_month.toStdString() << ", " << f.year.toStdString() << ", "
        << f.month.toStdString() << ", " << f.step.toStdString() << "}";
}

// Name, job and raise month are all empty here, yet one notice is expected: the check of the name
// comes first and ends the command.
TEST_F(EmployeeTest, AddRightAfterStartAsksForTheName) {
    open_window();
    EXPECT_EQ(shown(), cleared());
    click(e().add_button);
    EXPECT_EQ(dialogs.calls, (std::vector<DialogCall>{notice("이름을 입력하세요.")}));
}

struct RefusedCase : test::NamedRow {
    Form form;
    QString message;
};

class EmployeeFormRefuses : public EmployeeTest,
                            public ::testing::WithParamInterface<RefusedCase> {};

// The form is read back before the click, so the last check compares the widgets with themselves
// and not with the raw case data.
TEST_P(EmployeeFormRefuses, WithItsMessageAndStoresNothing) {
    open_window();
    fill(GetParam().form);
    const Form typed = shown();
    click(e().add_button);
    EXPECT_EQ(dialogs.calls, (std::vector<DialogCall>{notice(GetParam().message)}));
    EXPECT_TRUE(db->list_employees().empty());
    EXPECT_EQ(shown(), typed);
}

// Each case spoils one field of an otherwise valid form, so the message can come from that field
// alone. The blank name mixes a space, an ideographic space (U+3000) and a tab, all of which count
// as blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmployeeFormRefuses,
    ::testing::Values(
        RefusedCase{
            "BlankName", {" \u3000\t", "관장", "3", "2024", "3", "1"}, "이름을 입력하세요."},
        RefusedCase{"NoJob", {"홍길동", "", "3", "2024", "3", "1"}, "직종을 선택하세요."},
        RefusedCase{"NoRaiseMonth", {"홍길동", "관장", "", "2024", "3", "1"}, kNumbers},
        RefusedCase{"YearWithAPoint", {"홍길동", "관장", "3", "2024.0", "3", "1"}, kNumbers},
        RefusedCase{"YearWithAComma", {"홍길동", "관장", "3", "2,024", "3", "1"}, kNumbers},
        RefusedCase{"StepWithInnerBlank", {"홍길동", "관장", "3", "2024", "3", "1 2"}, kNumbers},
        RefusedCase{"StepEmpty", {"홍길동", "관장", "3", "2024", "3", ""}, kNumbers}),
    test::row_name);

// Such a number reads as a whole number, so the form lets it through and the
// store refuses it: nothing stored, nothing shown, the form as typed.
TEST_F(EmployeeTest, NumberBeyondTheStoresIntegersIsRefusedByTheStoreSilently) {
    store(QStringLiteral("가람"), QStringLiteral("관장"), 1);
    open_window();
    const Rows listed = rows(e().list);
    // Update needs a chosen employee; without this click it would stop at a notice and never reach
    // the store.
    click_row(e().list, 0);
    // The first year lies far above the 64-bit maximum 9223372036854775807; the second form's step
    // lies one below the minimum -9223372036854775808.
    for (const Form& form : {Form{"홍길동", "관장", "3", "99999999999999999999", "3", "1"},
                             Form{"홍길동", "관장", "3", "2024", "3", "-9223372036854775809"}}) {
        fill(form);
        const Form typed = shown();
        for (QPushButton* command : {e().add_button, e().update_button}) {
            // A fresh capture for each click, so the error text of add can't satisfy the check
            // made for update.
            test::CerrCapture cerr;
            click(command);
            EXPECT_THAT(cerr.text(), ::testing::HasSubstr("hobong::StoreError"));
            EXPECT_THAT(cerr.text(), ::testing::HasSubstr("does not fit a signed 64-bit integer"));
            EXPECT_TRUE(dialogs.calls.empty());
            EXPECT_EQ(shown(), typed);
            EXPECT_EQ(rows(e().list), listed);
        }
    }
    // The limits themselves are still accepted, which pins the boundary exactly.
    fill({"홍길동", "관장", "3", "9223372036854775807", "3", "-9223372036854775808"});
    click(e().add_button);
    EXPECT_EQ(rows(e().list).back(), (QStringList{"홍길동", "관장", "3", "9223372036854775807.03",
                                                  "-9223372036854775808"}));
}

// The store takes months 13 and 0 when written directly. Choosing such a row brings the value into
// the form, and the range check runs when update is pressed.
TEST_F(EmployeeTest, StoredMonthsOutsideOneToTwelveAreRefusedOnEdit) {
    db->add_employee({QStringLiteral("가"), QStringLiteral("관장"), 13, 2020, 3, 1});
    db->add_employee({QStringLiteral("나"), QStringLiteral("관장"), 3, 2020, 0, 1});
    open_window();
    click_row(e().list, 0);
    click(e().update_button);
    click_row(e().list, 1);
    click(e().update_button);
    EXPECT_EQ(dialogs.calls, (std::vector<DialogCall>{notice("승급월은 1~12 사이여야 합니다."),
                                                      notice("현재 월은 1~12 사이여야 합니다.")}));
}

TEST_F(EmployeeTest, AddStoresTrimmedValuesAndClearsTheForm) {
    store(QStringLiteral("가람"), QStringLiteral("관장"), 1);
    store(QStringLiteral("나래"), QStringLiteral("기능직"), 1);
    open_window();
    // The name carries a leading space and a trailing ideographic space, the year blanks and
    // full-width digits; they are stored as the bare name and 2024.
    fill({" 홍길동\u3000", "사무국장", "7", " ２０２４ ", "9", "40"});
    click(e().add_button);
    EXPECT_TRUE(dialogs.calls.empty());

    const std::vector<EmployeeRecord> stored = db->list_employees();
    const auto added = std::find_if(stored.begin(), stored.end(), [](const auto& r) {
        return r.name == QStringLiteral("홍길동");
    });
    // Has to be an ASSERT: the next line dereferences the iterator.
    ASSERT_NE(added, stored.end());
    EXPECT_EQ(*added, (EmployeeRecord{{"홍길동", "사무국장", 7, 2024, 9, 40}, added->id}));
    EXPECT_EQ(shown(), cleared());
    EXPECT_FALSE(e().selected_id);
    // The new row lands between the others because the list is ordered by job before name: 사무국장
    // comes after 관장 and before 기능직.
    EXPECT_EQ(rows(e().list), (Rows{{"가람", "관장", "3", "2020.03", "1"},
                                    {"홍길동", "사무국장", "7", "2024.09", "40"},
                                    {"나래", "기능직", "3", "2020.03", "1"}}));
    EXPECT_TRUE(test::choices(window().query->emp_selector).contains("홍길동 (사무국장)"));
}

// Zero and negative numbers are stored as typed. The list pads only the month, so year -5 with
// month 1 reads -5.01.
TEST_F(EmployeeTest, StepAndYearHaveNoBounds) {
    open_window();
    fill({"가", "관장", "1", "0", "1", "0"});
    click(e().add_button);
    fill({"나", "관장", "1", "-5", "1", "-3"});
    click(e().add_button);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(rows(e().list),
              (Rows{{"가", "관장", "1", "0.01", "0"}, {"나", "관장", "1", "-5.01", "-3"}}));
}

// Row 2 is chosen first and row 0 is added to the selection; the form and selected_id then follow
// row 0, the upper one.
TEST_F(EmployeeTest, ChoosingRowsFillsTheFormFromTheTopmost) {
    store(QStringLiteral("가람"), QStringLiteral("관장"), 4);
    store(QStringLiteral("나래"), QStringLiteral("관장"), 5);
    store(QStringLiteral("다솜"), QStringLiteral("관장"), 6);
    open_window();
    click_row(e().list, 2);
    click_row(e().list, 0, true);
    EXPECT_EQ(shown(), (Form{"가람", "관장", "3", "2020", "3", "4"}));
    EXPECT_EQ(e().selected_id, db->list_employees().at(0).id);
}

TEST_F(EmployeeTest, ChoosingARowShowsTheStartOfALongName) {
    // Three letters repeated 70 times give 210, too long for the entry to show at once.
    const QString name = QStringLiteral("김하늘").repeated(70);
    store(name, QStringLiteral("관장"), 1);
    open_window();
    click_row(e().list, 0);
    ASSERT_EQ(e().name_entry->text(), name);
    EXPECT_EQ(e().name_entry->cursorPosition(), 0);
    // Not scrolled: the first letter stands at the entry's left edge.
    EXPECT_LT(e().name_entry->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(),
              e().name_entry->width() / 10);
}

TEST_F(EmployeeTest, TakingTheHighlightOffKeepsTheChosenEmployee) {
    store(QStringLiteral("가람"), QStringLiteral("관장"), 4);
    store(QStringLiteral("나래"), QStringLiteral("관장"), 5);
    open_window();
    click_row(e().list, 1);
    // The third argument makes the click toggle the row, so a second click on it removes the
    // highlight.
    click_row(e().list, 1, true);
    ASSERT_FALSE(any_row_highlighted());
    EXPECT_EQ(shown().name, QStringLiteral("나래"));
    type_into(e().base_step_box, QStringLiteral("9"));
    // Update goes by the kept choice, not by the highlight, so it still reaches 나래 in row 1.
    click(e().update_button);
    EXPECT_EQ(rows(e().list).at(1).at(4), QStringLiteral("9"));
}

TEST_F(EmployeeTest, EditAndDeleteNeedAChosenEmployee) {
    store(QStringLiteral("가람"), QStringLiteral("관장"), 4);
    open_window();
    click(e().update_button);
    click(e().delete_button);
    EXPECT_EQ(dialogs.calls,
              (std::vector<DialogCall>{notice("먼저 목록에서 수정할 직원을 선택하세요."),
                                       notice("먼저 목록에서 삭제할 직원을 선택하세요.")}));
}

TEST_F(EmployeeTest, EditShowsTheNewValuesAndKeepsTheFormAndTheChoice) {
    store(QStringLiteral("가람"), QStringLiteral("관장"), 4);
    store(QStringLiteral("나래"), QStringLiteral("기능직"), 5);
    open_window();
    click_row(e().list, 0);
    fill({"가람", "관리직", "11", "2022", "12", "8"});
    click(e().update_button);
    const Form edited = shown();
    EXPECT_EQ(edited, (Form{"가람", "관리직", "11", "2022", "12", "8"}));
    EXPECT_EQ(rows(e().list), (Rows{{"가람", "관리직", "11", "2022.12", "8"},
                                    {"나래", "기능직", "3", "2020.03", "5"}}));
    // The highlight goes after an edit while the form and the choice stay, which is what lets the
    // second press below work.
    EXPECT_FALSE(any_row_highlighted());

    // A second press edits the same employee again.
    type_into(e().base_step_box, QStringLiteral("10"));
    click(e().update_button);
    EXPECT_EQ(rows(e().list).at(0).at(4), QStringLiteral("10"));
    EXPECT_EQ(db->list_employees().size(), 2u);
}

// Add ignores the chosen employee: 가람 stays unchanged, and the new row takes over the job, dates
// and step still standing in the form.
TEST_F(EmployeeTest, AddWithAChosenEmployeeAddsANewOne) {
    store(QStringLiteral("가람"), QStringLiteral("관장"), 4);
    open_window();
    click_row(e().list, 0);
    type_into(e().name_entry, QStringLiteral("새사람"));
    click(e().add_button);
    EXPECT_EQ(rows(e().list), (Rows{{"가람", "관장", "3", "2020.03", "4"},
                                    {"새사람", "관장", "3", "2020.03", "4"}}));
    EXPECT_FALSE(e().selected_id);
    EXPECT_EQ(shown(), cleared());
}

TEST_F(EmployeeTest, UploadTakesTheHighlightButKeepsTheFormAndTheChoice) {
    store(QStringLiteral("가람"), QStringLiteral("관장"), 4);
    open_window();
    click_row(e().list, 0);
    type_into(e().name_entry, QStringLiteral("고친 이름"));
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    test::write_sheet(path, test::table_rows(test::full_table(3), JOB_TYPES, 3));
    // The path is queued before the click, because the upload asks for its file while the click is
    // being handled.
    dialogs.paths.push_back(path);
    click(test::button(window().table, QStringLiteral("엑셀 업로드")));
    EXPECT_FALSE(any_row_highlighted());
    EXPECT_EQ(shown().name, QStringLiteral("고친 이름"));
    EXPECT_EQ(e().selected_id, db->list_employees().at(0).id);
}

TEST_F(EmployeeTest, DeleteAsksFirstAndOnlyYesDeletes) {
    store(QStringLiteral("가람"), QStringLiteral("관장"), 4);
    open_window();
    click_row(e().list, 0);
    const Form chosen = shown();
    // One answer for each press of delete, in order: the first press is declined and must change
    // nothing, the second goes through.
    dialogs.answers = {false, true};
    click(e().delete_button);
    EXPECT_EQ(dialogs.calls,
              (std::vector<DialogCall>{{QStringLiteral("yes_no"), QStringLiteral("삭제 확인"),
                                        QStringLiteral("이 직원을 삭제할까요?")}}));
    EXPECT_EQ(rows(e().list).size(), 1u);
    EXPECT_EQ(shown(), chosen);

    click(e().delete_button);
    EXPECT_TRUE(rows(e().list).empty());
    EXPECT_TRUE(db->list_employees().empty());
    EXPECT_EQ(shown(), cleared());
    EXPECT_FALSE(e().selected_id);
}

// A job that is not among the offered ones must survive an edit of another field instead of being
// dropped or replaced.
TEST_F(EmployeeTest, JobOutsideTheListIsShownAndKept) {
    store(QStringLiteral("가람"), QStringLiteral("원장"), 4);
    open_window();
    click_row(e().list, 0);
    EXPECT_EQ(e().job_box->text(), QStringLiteral("원장"));
    type_into(e().base_step_box, QStringLiteral("6"));
    click(e().update_button);
    EXPECT_EQ(db->list_employees().at(0).job, QStringLiteral("원장"));
    EXPECT_EQ(db->list_employees().at(0).base_step, 6);
}

TEST_F(EmployeeTest, StoreFailureEndsTheCommandAndTheNextOneWorks) {
    open_window();
    fill({"홍길동", "관장", "3", "2024", "3", "1"});
    const Form typed = shown();
    {
        SQLite::Database other = test::other_connection(db->path());
        // The second connection holds SQLite's exclusive lock, so the add can't write until the
        // ROLLBACK below. The same form is then added without retyping.
        other.exec("BEGIN EXCLUSIVE");
        test::CerrCapture cerr;
        click(e().add_button);  // waits for the lock, then fails
        EXPECT_THAT(cerr.text(), ::testing::HasSubstr("SQLITE_BUSY"));
        EXPECT_TRUE(dialogs.calls.empty());
        EXPECT_EQ(shown(), typed);
        other.exec("ROLLBACK");
    }
    click(e().add_button);
    EXPECT_EQ(rows(e().list), (Rows{{"홍길동", "관장", "3", "2024.03", "1"}}));
}

}  // namespace
}  // namespace hobong
