// The salary-table area: saving the template and uploading a workbook.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include <SQLiteCpp/Database.h>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include "app/salary_table.h"
#include "app/ui/app.h"
#include "app/ui/salary_table_tab.h"
#include "app/xlsx/reader.h"
#include "tests/support/cerr_capture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/shown_path.h"
#include "tests/support/store_fixtures.h"
#include "tests/support/widgets.h"
#include "tests/support/xlsx_writer.h"

namespace hobong {
namespace {

using test::DialogCall;
using ::testing::HasSubstr;

// These tests drive the salary-table tab as a user would, by clicking its two buttons, and check
// the dialogs shown, the label and the store. File dialogs and yes/no questions are answered from
// queues, so a test fills dialogs.paths and dialogs.answers before the click and compares
// dialogs.calls afterwards. An upload runs in a fixed order: choose a file, read it, ask before
// replacing an existing table, save table and name, show a box, refresh the label. Failures are
// provoked with bad files, or by changing the database through a second connection once the window
// is open.
const QString kFilter = QStringLiteral("엑셀 파일 (*.xlsx)");
// Uses kFilter, so it must stay below it: constants in one file are initialised in order. For a
// file dialog the third field holds the filter, for a box its text.
const DialogCall kOpen{QStringLiteral("open"), QStringLiteral("급여테이블 엑셀 선택"), kFilter};
const QString kQuestion = QStringLiteral(
    "이미 저장된 급여테이블이 있습니다.\n(%1)\n\n기존 표를 지우고 새 파일로 덮어쓸까요?");

// The first arg fills %1 and the second %2, so saved(9, 279) expects "직종 9개, 값 279칸." in the box.
DialogCall saved(int jobs, int values) {
    return {
        QStringLiteral("info"), QStringLiteral("완료"),
        QStringLiteral("급여테이블을 저장했습니다.\n직종 %1개, 값 %2칸.").arg(jobs).arg(values)};
}

DialogCall overwrite_question(const QString& old_name) {
    return {QStringLiteral("yes_no"), QStringLiteral("덮어쓰기 확인"), kQuestion.arg(old_name)};
}

// Tests reach the tab through window(), so they call open_window() before using these helpers.
// Anything the tab should find at start must be put in db before that.
class SalaryTableTabTest : public test::WindowTest {
protected:
    SalaryTableTab& tab() { return *window().table; }
    QString label() { return tab().file_label->text(); }

    // Asks for the template, the save dialog answering path.
    void download(const QString& path) {
        // Queued before the click, because the save dialog takes its answer while the click is
        // being handled.
        dialogs.paths.push_back(path);
        test::click(test::button(&tab(), QStringLiteral("양식 다운로드")));
    }

    // Writes a workbook of the given table under name and uploads it.
    void upload(const QString& name, const SalaryData& table, int steps) {
        const QString path = dir.file(name);
        // steps should match the steps filled in table: the expected value counts are the nine
        // jobs times steps, for example 9 x 2 = 18.
        test::write_sheet(path, test::table_rows(table, JOB_TYPES, steps));
        dialogs.paths.push_back(path);
        test::click(test::button(&tab(), QStringLiteral("엑셀 업로드")));
    }
};

TEST_F(SalaryTableTabTest, DownloadSavesTheTemplateWhereTheUserChose) {
    open_window();
    const QString path = dir.file(QStringLiteral("양식.xlsx"));
    download(path);
    EXPECT_EQ(dialogs.save_suffix, QStringLiteral(".xlsx"));
    EXPECT_EQ(dialogs.save_name, QStringLiteral("급여테이블_양식.xlsx"));
    EXPECT_EQ(dialogs.calls,
              (std::vector<DialogCall>{
                  {QStringLiteral("save"), QStringLiteral("빈 양식 저장 위치 선택"), kFilter},
                  {QStringLiteral("info"), QStringLiteral("완료"),
                   QStringLiteral("빈 양식을 저장했습니다.\n") + test::shown_path(path) +
                       QStringLiteral("\n\n기본급을 채운 뒤 [엑셀 업로드]로 저장하세요.")}}));
    // Reads the saved file back, so a success box without a usable workbook would fail the test.
    // The ASSERT on the sheet count guards the call to front().
    const xlsx::Workbook workbook(path);
    ASSERT_EQ(workbook.sheets().size(), 1u);
    EXPECT_EQ(workbook.sheets().front().name, SHEET_NAME);
}

TEST_F(SalaryTableTabTest, DownloadThatCannotWriteShowsTheCause) {
    open_window();
    // The folder is never created, so writing fails after the dialog has already returned a path.
    download(dir.file(QStringLiteral("no such folder/양식.xlsx")));
    // Stops the test before calls[1] is read if no second dialog came; the first call is the save
    // dialog itself.
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1],
              (DialogCall{QStringLiteral("error"), QStringLiteral("오류"),
                          QStringLiteral("양식을 만들지 못했습니다.\n파일을 저장할 수 없습니다. "
                                         "저장할 폴더가 없습니다. 다른 폴더를 골라 주세요.")}));
}

TEST_F(SalaryTableTabTest, CancellingEitherDialogDoesNothing) {
    open_window();
    // An empty optional stands for a cancelled dialog, one for each of the two clicks.
    dialogs.paths = {std::nullopt, std::nullopt};
    test::click(test::button(&tab(), QStringLiteral("양식 다운로드")));
    test::click(test::button(&tab(), QStringLiteral("엑셀 업로드")));
    // Exactly the two file dialogs: a cancel brings neither an error nor a completion box.
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1], kOpen);
    EXPECT_FALSE(db->has_table());
}

TEST_F(SalaryTableTabTest, FirstUploadAsksNothingAndShowsTheNewNameAfterTheBox) {
    open_window();
    EXPECT_EQ(label(), QStringLiteral("(없음)"));
    QString label_while_box_open;
    // Runs while a dialog is being shown, which makes it possible to see that the label still has
    // its old text when the completion box is up.
    dialogs.on_call = [&](const DialogCall& call) {
        if (call.kind == QStringLiteral("info")) {
            label_while_box_open = label();
        }
    };
    upload(QStringLiteral("2026년 급여.xlsx"), test::full_table(MAX_STEP), MAX_STEP);
    EXPECT_EQ(dialogs.calls, (std::vector<DialogCall>{kOpen, saved(9, 279)}));
    EXPECT_EQ(label_while_box_open, QStringLiteral("(없음)"));
    EXPECT_EQ(label(), QStringLiteral("2026년 급여.xlsx"));
    // The first job's values in full_table are 2,000,000 plus 1,000 per step, so step 31 gives
    // 2,031,000.
    EXPECT_EQ(db->get_salary(JOB_TYPES[0], 31), 2'031'000);
    EXPECT_EQ(db->get_salary_file(), QStringLiteral("2026년 급여.xlsx"));
}

TEST_F(SalaryTableTabTest, CountsEveryJobColumnAndEveryValue) {
    open_window();
    // Two columns of one name, one column without any value.
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    // Three job columns are counted, the repeated and the empty one included. Three cells are
    // filled, but both 관장 columns have a value for step 1, which counts once: steps 1 and 2 make
    // two values.
    test::write_sheet(path, {{QStringLiteral("호봉"), QStringLiteral("관장"),
                              QStringLiteral("관장"), QStringLiteral("기능직")},
                             {QStringLiteral("1호봉"), 100.0, 200.0, {}},
                             {QStringLiteral("2호봉"), {}, 300.0, {}}});
    dialogs.paths.push_back(path);
    test::click(test::button(&tab(), QStringLiteral("엑셀 업로드")));
    EXPECT_EQ(dialogs.calls.back(), saved(3, 2));
}

TEST_F(SalaryTableTabTest, SecondUploadAsksWithTheFirstName) {
    open_window();
    upload(QStringLiteral("첫째.xlsx"), test::full_table(3), 3);
    // Drops the dialogs of the first upload, so that the next comparison covers the second upload
    // alone.
    dialogs.calls.clear();

    dialogs.answers.push_back(false);
    upload(QStringLiteral("둘째.xlsx"), test::full_table(3, 5'000'000), 3);
    EXPECT_EQ(dialogs.calls, (std::vector<DialogCall>{kOpen, overwrite_question("첫째.xlsx")}));
    EXPECT_EQ(label(), QStringLiteral("첫째.xlsx"));
    // The refused file would have given 5,001,000 here.
    EXPECT_EQ(db->get_salary(JOB_TYPES[0], 1), 2'001'000);

    dialogs.answers.push_back(true);
    // Two steps instead of three on purpose: a maximum step of 2 afterwards shows that the old
    // table was replaced, not merged with the new one.
    upload(QStringLiteral("둘째.xlsx"), test::full_table(2, 5'000'000), 2);
    EXPECT_EQ(label(), QStringLiteral("둘째.xlsx"));
    EXPECT_EQ(db->get_salary(JOB_TYPES[0], 1), 5'001'000);
    EXPECT_EQ(db->max_step(JOB_TYPES[0]), 2);
}

TEST_F(SalaryTableTabTest, TableWithoutRecordedNameIsTheExistingTable) {
    // Stores a table but no file name. The label then reads as if there were none, yet the upload
    // must still ask, with a general wording in place of the name.
    db->save_salary_table(test::full_table(2));
    open_window();
    EXPECT_EQ(label(), QStringLiteral("(없음)"));
    dialogs.answers.push_back(false);
    upload(QStringLiteral("새 표.xlsx"), test::full_table(2), 2);
    EXPECT_EQ(dialogs.calls.back(), overwrite_question(QStringLiteral("기존 표")));
}

TEST_F(SalaryTableTabTest, UnfilledTemplateIsRefusedBeforeAnyQuestion) {
    db->save_salary_table(test::full_table(2));
    db->set_salary_file(QStringLiteral("이전.xlsx"));
    open_window();
    const QString path = dir.file(QStringLiteral("빈 양식.xlsx"));
    // A fresh template has no salary values, so reading it fails. No answer is queued, since the
    // question must not be reached even though a table is stored.
    make_template(path);
    dialogs.paths.push_back(path);
    test::click(test::button(&tab(), QStringLiteral("엑셀 업로드")));
    EXPECT_EQ(dialogs.calls,
              (std::vector<DialogCall>{
                  kOpen,
                  {QStringLiteral("error"), QStringLiteral("읽기 오류"),
                   QStringLiteral("엑셀을 읽지 못했습니다.\n기본급 값을 하나도 읽지 못했습니다. "
                                  "칸이 비어있는지 확인해 주세요.")}}));
    EXPECT_EQ(label(), QStringLiteral("이전.xlsx"));
    EXPECT_EQ(db->max_step(JOB_TYPES[0]), 2);
}

TEST_F(SalaryTableTabTest, FileThatIsNoWorkbookShowsTheReadersDescription) {
    open_window();
    const QString path = dir.file(QStringLiteral("메모.xlsx"));
    test::write_bytes(path, "just some text");
    dialogs.paths.push_back(path);
    test::CerrCapture cerr;
    test::click(test::button(&tab(), QStringLiteral("엑셀 업로드")));
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].title, QStringLiteral("읽기 오류"));
    const QString prefix = QStringLiteral("엑셀을 읽지 못했습니다.\n");
    EXPECT_TRUE(dialogs.calls[1].text.startsWith(prefix)) << dialogs.calls[1].text.toStdString();
    // The reader's wording is not fixed here, only that some description follows the prefix.
    EXPECT_GT(dialogs.calls[1].text.size(), prefix.size());
    EXPECT_FALSE(db->has_table());
}

// A workbook failure shows its own Korean message, its technical cause in the
// report; any other failure a Korean sentence, its kind in the report.
TEST(WorkbookFailureText, KoreanForTheClerkTheCauseInTheReport) {
    const struct {
        const char* name;
        std::function<void()> fail;
        QString shown;
        std::string reported;
    } cases[] = {
        {"workbook",
         [] { throw ReadError(QStringLiteral("파일이 손상되어 읽을 수 없습니다."), "bad CRC"); },
         QStringLiteral("파일이 손상되어 읽을 수 없습니다."), "hobong: bad CRC"},
        {"other", [] { throw std::logic_error("unexpected state"); },
         QStringLiteral("예상하지 못한 오류입니다. 프로그램을 다시 시작해 보세요."),
         "std::logic_error: unexpected state"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the report of one case cannot satisfy the check of the
        // next.
        test::CerrCapture cerr;
        QString shown;
        // If fail() did not throw, shown would stay empty and the comparison below would fail.
        try {
            c.fail();
        } catch (...) {
            // Takes no argument and works from the exception being handled, so it has to be called
            // inside the catch block.
            shown = workbook_failure_text();
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_THAT(cerr.text(), testing::HasSubstr(c.reported)) << c.name;
    }
}

TEST_F(SalaryTableTabTest, StoreFailureEndsTheUploadAtTheFailingStep) {
    open_window();
    SQLite::Database other = test::other_connection(db->path());
    // Done after the window has opened, so that only the upload meets the missing table.
    other.exec("DROP TABLE salary_file");
    test::CerrCapture cerr;
    upload(QStringLiteral("표.xlsx"), test::full_table(2), 2);
    // Recording its name failed, so the table did not go in either; no box
    // and no refresh.
    EXPECT_EQ(dialogs.calls, (std::vector<DialogCall>{kOpen}));
    EXPECT_THAT(cerr.text(), HasSubstr("hobong::StoreError"));
    // The report has to name the table, which ties the failure to recording the name and not to
    // some other step.
    EXPECT_THAT(cerr.text(), HasSubstr("salary_file"));
    EXPECT_FALSE(db->has_table());
    EXPECT_EQ(label(), QStringLiteral("(없음)"));

    // The window goes on with the next command.
    download(dir.file(QStringLiteral("양식.xlsx")));
    EXPECT_EQ(dialogs.calls.back().title, QStringLiteral("완료"));
}

TEST_F(SalaryTableTabTest, NoDialogIsShownUnderTheBusyCursorAndNoneIsLeftAfterACommand) {
    open_window();
    // Collects over the whole test and is never cleared, so one dialog under a busy cursor also
    // fails the later checks. The callback holds a reference to it, so it must not run after the
    // test body ends.
    std::vector<QString> busy_dialogs;
    dialogs.on_call = [&busy_dialogs](const DialogCall& call) {
        if (QGuiApplication::overrideCursor() != nullptr) {
            busy_dialogs.push_back(call.title);
        }
    };
    const auto expect_no_busy_cursor = [&busy_dialogs](const char* command) {
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << command;
        EXPECT_TRUE(busy_dialogs.empty()) << command;
    };

    download(dir.file(QStringLiteral("양식.xlsx")));
    expect_no_busy_cursor("download");
    download(dir.file(QStringLiteral("missing/양식.xlsx")));
    // The ASSERT before each cursor check makes sure the command really took the intended path;
    // otherwise the check could pass without testing it.
    ASSERT_EQ(dialogs.calls.back().title, QStringLiteral("오류"));
    expect_no_busy_cursor("download that fails");

    upload(QStringLiteral("표.xlsx"), test::full_table(2), 2);
    ASSERT_EQ(dialogs.calls.back(), saved(9, 18));
    expect_no_busy_cursor("upload");
    // Uploads the blank template saved by the first download, which serves here as a file without
    // values.
    dialogs.paths.push_back(dir.file(QStringLiteral("양식.xlsx")));
    test::click(test::button(&tab(), QStringLiteral("엑셀 업로드")));
    ASSERT_EQ(dialogs.calls.back().title, QStringLiteral("읽기 오류"));
    expect_no_busy_cursor("upload that cannot be read");

    SQLite::Database other = test::other_connection(db->path());
    other.exec("DROP TABLE salary_file");
    test::CerrCapture cerr;
    dialogs.answers.push_back(true);
    upload(QStringLiteral("표2.xlsx"), test::full_table(2), 2);
    ASSERT_THAT(cerr.text(), HasSubstr("hobong::StoreError"));
    expect_no_busy_cursor("upload that the store refuses");
}

TEST_F(SalaryTableTabTest, UploadWhoseNameCannotBeStoredKeepsTheOldTableUnderItsName) {
    db->save_salary_table(test::full_table(2));
    // Must come before the trigger is created, which would refuse this name as well.
    db->set_salary_file(QStringLiteral("이전.xlsx"));
    open_window();
    SQLite::Database other = test::other_connection(db->path());
    // A trigger instead of a dropped table: the old name can still be read, and only writing a new
    // one fails, with the text "refused" that the report is searched for.
    other.exec(
        "CREATE TRIGGER refuse_name BEFORE INSERT ON salary_file "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    dialogs.answers.push_back(true);
    test::CerrCapture cerr;
    upload(QStringLiteral("새 표.xlsx"), test::full_table(3, 5'000'000), 3);
    EXPECT_THAT(cerr.text(), HasSubstr("refused"));
    // Both values belong to the old table; the new one would give 5,001,000 and three steps. Table
    // and name must therefore be kept or replaced together.
    EXPECT_EQ(db->get_salary(JOB_TYPES[0], 1), 2'001'000);
    EXPECT_EQ(db->max_step(JOB_TYPES[0]), 2);
    EXPECT_EQ(db->get_salary_file(), QStringLiteral("이전.xlsx"));
    EXPECT_EQ(label(), QStringLiteral("이전.xlsx"));
}

}  // namespace
}  // namespace hobong
