// read_table on small workbooks, each showing one feature of the layout.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "app/salary_table.h"
#include "tests/salary_table_support_test.h"
#include "tests/support/temp_dir.h"

namespace hobong {
namespace {

using test::number_cell;
using test::TempDir;
using test::text_cell;
using test::write_sheet_xml;
using test::write_workbook;

const QString NO_HEADINGS =
    QStringLiteral("엑셀 첫 줄(머리글)을 읽지 못했습니다. 양식을 확인해 주세요.");
const QString NO_JOBS = QStringLiteral("직종(머리글 2번째 칸부터)을 하나도 찾지 못했습니다.");
const QString NO_SALARIES =
    QStringLiteral("기본급 값을 하나도 읽지 못했습니다. 칸이 비어있는지 확인해 주세요.");
const QString WRONG_EXTENSION = QStringLiteral("엑셀 통합문서(.xlsx) 파일만 읽을 수 있습니다.");

const QString HEAD = QStringLiteral("관장");
const QString CHIEF = QStringLiteral("사무국장");

// The message of the read's failure; fails the test when the read succeeds.
QString read_failure(const QString& path) {
    try {
        read_table(path);
    } catch (const ReadError& error) {
        return error.message();
    }
    ADD_FAILURE() << "read_table succeeded on " << path.toStdString();
    return {};
}

void put(lxw_worksheet* sheet, const char* ref, const char* text) {
    ASSERT_EQ(worksheet_write_string(sheet, CELL(ref), text, nullptr), LXW_NO_ERROR);
}

void put(lxw_worksheet* sheet, const char* ref, double number) {
    ASSERT_EQ(worksheet_write_number(sheet, CELL(ref), number, nullptr), LXW_NO_ERROR);
}

// 호봉 | 관장 | 사무국장, then two steps with salaries of `base` + 100 * step
// + column.
void put_small_table(lxw_worksheet* sheet, double base = 1000) {
    put(sheet, "A1", "호봉");
    put(sheet, "B1", "관장");
    put(sheet, "C1", "사무국장");
    put(sheet, "A2", "1호봉");
    put(sheet, "B2", base + 101);
    put(sheet, "C2", base + 102);
    put(sheet, "A3", "2호봉");
    put(sheet, "B3", base + 201);
    put(sheet, "C3", base + 202);
}

// What put_small_table writes with the default base.
SalaryData small_table_data() {
    return {{{HEAD, 1}, 1101}, {{CHIEF, 1}, 1102}, {{HEAD, 2}, 1201}, {{CHIEF, 2}, 1202}};
}

std::string row(int r, const std::string& cells) {
    return "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>";
}

// ---------------------------------------------------------------------------
// Which sheet

TEST(ReadTableSheet, ReadsTheOnlySheetUnderAnotherName) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_workbook(path,
                   [](lxw_workbook* wb) { put_small_table(workbook_add_worksheet(wb, "Sheet1")); });
    const auto [jobs, data] = read_table(path);
    EXPECT_EQ(jobs, (QStringList{HEAD, CHIEF}));
    EXPECT_EQ(data, small_table_data());
}

TEST(ReadTableSheet, PrefersTheTableSheetWhereverItStands) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_workbook(path, [](lxw_workbook* wb) {
        put_small_table(workbook_add_worksheet(wb, "안내"), 5000);
        put_small_table(workbook_add_worksheet(wb, SHEET_NAME.toUtf8().constData()));
    });
    EXPECT_EQ(read_table(path).second, small_table_data());
}

TEST(ReadTableSheet, TakesTheFirstTabEvenHiddenNotTheActiveOne) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_workbook(path, [](lxw_workbook* wb) {
        lxw_worksheet* hidden = workbook_add_worksheet(wb, "숨김");
        lxw_worksheet* active = workbook_add_worksheet(wb, "보이는 표");
        put_small_table(hidden);
        put_small_table(active, 5000);
        worksheet_activate(active);
        worksheet_hide(hidden);
    });
    EXPECT_EQ(read_table(path).second, small_table_data());
}

// A chart sheet first, then the worksheet "Data" whose column B it charts.
void write_chart_first(const QString& path) {
    write_workbook(path, [](lxw_workbook* wb) {
        lxw_chartsheet* chartsheet = workbook_add_chartsheet(wb, "차트");
        put_small_table(workbook_add_worksheet(wb, "Data"));
        lxw_chart* chart = workbook_add_chart(wb, LXW_CHART_COLUMN);
        chart_add_series(chart, nullptr, "=Data!$B$2:$B$3");
        ASSERT_EQ(chartsheet_set_chart(chartsheet, chart), LXW_NO_ERROR);
    });
}

TEST(ReadTableSheet, PassesOverAChartSheet) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_chart_first(path);
    EXPECT_EQ(read_table(path).second, small_table_data());
}

TEST(ReadTableSheet, FailsWithoutAnyWorksheet) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_chart_first(path);
    std::string workbook = test::read_part(path, "xl/workbook.xml");
    const std::size_t data_sheet = workbook.find("<sheet name=\"Data\"");
    ASSERT_NE(data_sheet, std::string::npos);
    workbook.erase(data_sheet, workbook.find("/>", data_sheet) + 2 - data_sheet);
    test::replace_part(path, "xl/workbook.xml", workbook);
    EXPECT_EQ(read_failure(path), QStringLiteral("통합문서에 워크시트가 없습니다."));
}

// ---------------------------------------------------------------------------
// The file

struct NameCase {
    const char* name;
    const char* file_name;
};

class ReadTableExtension : public testing::TestWithParam<NameCase> {};

TEST_P(ReadTableExtension, FailsBeforeOpeningWhateverTheFileHolds) {
    TempDir dir;
    const QString path = dir.file(QString::fromUtf8(GetParam().file_name));
    write_workbook(path,
                   [](lxw_workbook* wb) { put_small_table(workbook_add_worksheet(wb, "Sheet1")); });
    EXPECT_EQ(read_failure(path), WRONG_EXTENSION);
}

INSTANTIATE_TEST_SUITE_P(Names, ReadTableExtension,
                         testing::Values(NameCase{"OlderFormat", "table.xls"},
                                         NameCase{"NoExtension", "table"},
                                         NameCase{"BackupCopy", "table.xlsx.bak"},
                                         NameCase{"OpenDocument", "table.ods"},
                                         NameCase{"DotNameOnly", ".xlsx"}),
                         test::CaseName());

TEST(ReadTableFile, ChecksTheExtensionBeforeLookingForTheFile) {
    TempDir dir;
    EXPECT_EQ(read_failure(dir.file(QStringLiteral("없는 파일.xls"))), WRONG_EXTENSION);
}

class ReadTableAcceptedExtension : public testing::TestWithParam<NameCase> {};

TEST_P(ReadTableAcceptedExtension, ReadsInAnyLetterCase) {
    TempDir dir;
    const QString path = dir.file(QString::fromUtf8(GetParam().file_name));
    write_workbook(path,
                   [](lxw_workbook* wb) { put_small_table(workbook_add_worksheet(wb, "Sheet1")); });
    EXPECT_EQ(read_table(path).second, small_table_data());
}

INSTANTIATE_TEST_SUITE_P(Names, ReadTableAcceptedExtension,
                         testing::Values(NameCase{"Workbook", "TABLE.XLSX"},
                                         NameCase{"MacroWorkbook", "table.Xlsm"},
                                         NameCase{"Template", "table.xltx"},
                                         NameCase{"MacroTemplate", "table.XLTM"}),
                         test::CaseName());

TEST(ReadTableFile, FailsWithTheReadersDescriptionForAFileThatIsNoWorkbook) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("호봉,관장\n1호봉,1000\n");
    file.close();
    const QString message = read_failure(path);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_NE(message, WRONG_EXTENSION);
    EXPECT_NE(message, NO_HEADINGS);
    EXPECT_FALSE(read_failure(dir.file(QStringLiteral("없는 파일.xlsx"))).isEmpty());
}

// ---------------------------------------------------------------------------
// The three messages

TEST(ReadTableHeadings, EmptySheetFailsWithMessage1) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_workbook(path, [](lxw_workbook* wb) { workbook_add_worksheet(wb, "Sheet1"); });
    EXPECT_EQ(read_failure(path), NO_HEADINGS);
}

TEST(ReadTableHeadings, ColumnAOnlyFailsWithMessage1WhateverA1Holds) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_workbook(path, [](lxw_workbook* wb) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "Sheet1");
        put(sheet, "A1", "관장");
        put(sheet, "A2", "1호봉");
        put(sheet, "A3", 1500000);
    });
    EXPECT_EQ(read_failure(path), NO_HEADINGS);
}

TEST(ReadTableHeadings, FormattedEmptyCellWidensTheRowSoMessage2) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_workbook(path, [](lxw_workbook* wb) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "Sheet1");
        lxw_format* bold = workbook_add_format(wb);
        format_set_bold(bold);
        put(sheet, "A1", "호봉");
        put(sheet, "A2", "1호봉");
        ASSERT_EQ(worksheet_write_blank(sheet, CELL("C5"), bold), LXW_NO_ERROR);
    });
    EXPECT_EQ(read_failure(path), NO_JOBS);
}

TEST(ReadTableHeadings, BlankHeadingsFromBOnFailWithMessage2) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_workbook(path, [](lxw_workbook* wb) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "Sheet1");
        put(sheet, "A1", "호봉");
        put(sheet, "B1", " \u3000\n");
        put(sheet, "A2", "1호봉");
        put(sheet, "B2", 1000);
        put(sheet, "C2", 2000);
    });
    EXPECT_EQ(read_failure(path), NO_JOBS);
}

TEST(ReadTableSalaries, NoReadableSalaryFailsWithMessage3) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_workbook(path, [](lxw_workbook* wb) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "Sheet1");
        put(sheet, "A1", "호봉");
        put(sheet, "B1", "관장");
        put(sheet, "A2", "1호봉");
        put(sheet, "B2", "-");
        put(sheet, "C2", 1000);  // under no heading
        put(sheet, "B3", 1000);  // in a row without a step
        put(sheet, "A4", "2호봉");
        put(sheet, "B4", 1e19);  // beyond the 64-bit range
    });
    EXPECT_EQ(read_failure(path), NO_SALARIES);
}

// ---------------------------------------------------------------------------
// Headings

TEST(ReadTableHeadings, TrimsTheEndsAndKeepsInnerLineBreaks) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_workbook(path, [](lxw_workbook* wb) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "Sheet1");
        put(sheet, "B1", "관장 ");
        put(sheet, "C1", "\u3000사회복지사\n(4급)\x1f");
        put(sheet, "A2", "1호봉");
        put(sheet, "B2", 100);
        put(sheet, "C2", 200);
    });
    const auto [jobs, data] = read_table(path);
    const QString split_job = QStringLiteral("사회복지사\n(4급)");
    EXPECT_EQ(jobs, (QStringList{HEAD, split_job}));
    EXPECT_EQ(data, (SalaryData{{{HEAD, 1}, 100}, {{split_job, 1}, 200}}));
}

TEST(ReadTableHeadings, NamesNonTextHeadingsByTheirTextForm) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_sheet_xml(path, row(1, number_cell("B1", "3") + number_cell("C1", "3.0") +
                                     R"(<c r="D1" t="b"><v>1</v></c>)"
                                     R"(<c r="E1" t="e"><v>#N/A</v></c>)") +
                              row(2, text_cell("A2", "1호봉") + number_cell("B2", "10")));
    EXPECT_EQ(read_table(path).first,
              (QStringList{QStringLiteral("3"), QStringLiteral("3.0"), QStringLiteral("True"),
                           QStringLiteral("#N/A")}));
}

TEST(ReadTableHeadings, NamesADateHeadingByItsDateAndTime) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_workbook(path, [](lxw_workbook* wb) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "Sheet1");
        lxw_format* date = workbook_add_format(wb);
        format_set_num_format(date, "yyyy-mm-dd");
        lxw_datetime new_year = {2024, 1, 15, 0, 0, 0};
        ASSERT_EQ(worksheet_write_datetime(sheet, CELL("B1"), &new_year, date), LXW_NO_ERROR);
        put(sheet, "A2", "1호봉");
        ASSERT_EQ(worksheet_write_datetime(sheet, CELL("B2"), &new_year, date), LXW_NO_ERROR);
        put(sheet, "A3", "2호봉");
        put(sheet, "B3", 300);
    });
    const auto [jobs, data] = read_table(path);
    const QString job = QStringLiteral("2024-01-15 00:00:00");
    EXPECT_EQ(jobs, QStringList{job});
    EXPECT_EQ(data, (SalaryData{{{job, 2}, 300}}));  // the date salary is skipped
}

TEST(ReadTableHeadings, DuplicateJobKeepsTheRightHandValueAndBothNames) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_workbook(path, [](lxw_workbook* wb) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "Sheet1");
        put(sheet, "B1", "관장");
        put(sheet, "C1", "관장");
        put(sheet, "A2", "1호봉");
        put(sheet, "B2", 100);
        put(sheet, "C2", 200);
        put(sheet, "A3", "2호봉");
        put(sheet, "B3", 300);
    });
    const auto [jobs, data] = read_table(path);
    EXPECT_EQ(jobs, (QStringList{HEAD, HEAD}));
    EXPECT_EQ(data, (SalaryData{{{HEAD, 1}, 200}, {{HEAD, 2}, 300}}));
}

// ---------------------------------------------------------------------------
// Steps and salaries

TEST(ReadTableSalaries, SkipsBlankAndDashCellsButListsTheJob) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_workbook(path, [](lxw_workbook* wb) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "Sheet1");
        put(sheet, "B1", "관장");
        put(sheet, "C1", "사무국장");
        put(sheet, "A2", "1호봉");
        put(sheet, "B2", "-");
        put(sheet, "C2", "1,500,000원");
        put(sheet, "A3", "2호봉");
        put(sheet, "B3", "  ");
        put(sheet, "C3", " - ");
    });
    const auto [jobs, data] = read_table(path);
    EXPECT_EQ(jobs, (QStringList{HEAD, CHIEF}));
    EXPECT_EQ(data, (SalaryData{{{CHIEF, 1}, 1500000}}));
}

TEST(ReadTableSalaries, SkipsARowWithoutAStep) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_workbook(path, [](lxw_workbook* wb) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "Sheet1");
        put_small_table(sheet);
        put(sheet, "A4", "합계");
        put(sheet, "B4", 2302);
        put(sheet, "C4", 2304);
        put(sheet, "B5", 99);  // no column A at all
    });
    EXPECT_EQ(read_table(path).second, small_table_data());
}

TEST(ReadTableSalaries, RepeatedStepKeepsTheLowerRowWhereItHasAValue) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_workbook(path, [](lxw_workbook* wb) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "Sheet1");
        put(sheet, "B1", "관장");
        put(sheet, "C1", "사무국장");
        put(sheet, "A2", "1호봉");
        put(sheet, "B2", 100);
        put(sheet, "C2", 200);
        put(sheet, "A3", 1.0);
        put(sheet, "B3", 150);
        put(sheet, "C3", "-");
    });
    EXPECT_EQ(read_table(path).second, (SalaryData{{{HEAD, 1}, 150}, {{CHIEF, 1}, 200}}));
}

TEST(ReadTableSalaries, OrdersEntriesByRowAndColumnNotByFileOrder) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    // Rows 3, 1, 2 in the file; rows 2 and 3 share a step; cells of a row
    // stored right to left under two headings of the same job.
    write_sheet_xml(
        path,
        row(3, number_cell("C3", "31") + number_cell("B3", "30") + text_cell("A3", "1호봉")) +
            row(1, text_cell("C1", "관장") + text_cell("B1", "관장")) +
            row(2, number_cell("B2", "20") + text_cell("A2", "1호봉") + number_cell("C2", "21")) +
            row(4, number_cell("C4", "41") + number_cell("B4", "40") + text_cell("A4", "2호봉")));
    EXPECT_EQ(read_table(path).second, (SalaryData{{{HEAD, 1}, 31}, {{HEAD, 2}, 41}}));
}

TEST(ReadTableSalaries, CellStoredTwiceCountsByItsLaterCopy) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_sheet_xml(path, row(1, text_cell("B1", "관장")) +
                              row(2, text_cell("A2", "1호봉") + number_cell("B2", "10") +
                                         text_cell("A2", "2호봉") + number_cell("B2", "20")));
    EXPECT_EQ(read_table(path).second, (SalaryData{{{HEAD, 2}, 20}}));
}

TEST(ReadTableSalaries, WholeNumberStoredWithZeroFractionGivesThatNumber) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_sheet_xml(path, row(1, text_cell("B1", "관장")) +
                              row(2, text_cell("A2", "1호봉") + number_cell("B2", "1500000.0")) +
                              row(3, number_cell("A3", "2.0") + number_cell("B3", "1.6E6")));
    EXPECT_EQ(read_table(path).second, (SalaryData{{{HEAD, 1}, 1500000}, {{HEAD, 2}, 1600000}}));
}

TEST(ReadTableSalaries, TakesFormulasBySavedResult) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_sheet_xml(
        path, row(1, R"(<c r="B1" t="str"><f>"관"&amp;"장"</f><v>관장</v></c>)") +
                  row(2, text_cell("A2", "1호봉") + R"(<c r="B2"><f>1000+500</f><v>1500</v></c>)") +
                  row(3, R"(<c r="A3" t="str"><f>"2호봉"</f><v>2호봉</v></c>)"
                         R"(<c r="B3"><f>1+1</f></c>)"));
    const auto [jobs, data] = read_table(path);
    EXPECT_EQ(jobs, QStringList{HEAD});
    EXPECT_EQ(data, (SalaryData{{{HEAD, 1}, 1500}}));  // B3 has no saved value
}

TEST(ReadTableSalaries, ReadsRichTextAsItsPlainCharacters) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_workbook(path, [](lxw_workbook* wb) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "Sheet1");
        lxw_format* bold = workbook_add_format(wb);
        format_set_bold(bold);
        lxw_rich_string_tuple job_start = {bold, const_cast<char*>("관")};
        lxw_rich_string_tuple job_end = {nullptr, const_cast<char*>("장 ")};
        lxw_rich_string_tuple* job[] = {&job_start, &job_end, nullptr};
        lxw_rich_string_tuple amount = {bold, const_cast<char*>("1,500,000")};
        lxw_rich_string_tuple unit = {nullptr, const_cast<char*>(" 원")};
        lxw_rich_string_tuple* salary[] = {&amount, &unit, nullptr};
        ASSERT_EQ(worksheet_write_rich_string(sheet, CELL("B1"), job, nullptr), LXW_NO_ERROR);
        put(sheet, "A2", "1호봉");
        ASSERT_EQ(worksheet_write_rich_string(sheet, CELL("B2"), salary, nullptr), LXW_NO_ERROR);
    });
    EXPECT_EQ(read_table(path).second, (SalaryData{{{HEAD, 1}, 1500000}}));
}

TEST(ReadTableSalaries, SkipsValuesBeyondTheSignedRangeAndKeepsTheRest) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("표.xlsx"));
    write_sheet_xml(path,
                    row(1, text_cell("B1", "관장") + text_cell("C1", "사무국장")) +
                        row(2, text_cell("A2", "1호봉") + number_cell("B2", "1E19") +
                                   number_cell("C2", "-9223372036854775808")) +
                        row(3, number_cell("A3", "9223372036854775808") + number_cell("B3", "5")));
    EXPECT_EQ(read_table(path).second,
              (SalaryData{{{CHIEF, 1}, std::numeric_limits<std::int64_t>::min()}}));
}

// ---------------------------------------------------------------------------
// A workbook saved by a spreadsheet program

TEST(ReadTableSpreadsheetProgram, ReadsAWorkbookSavedByLibreOffice) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        GTEST_SKIP() << "LibreOffice (soffice) is not on PATH: the saved-workbook case is not run";
    }
    TempDir dir;
    const QString source = QStringLiteral(HOBONG_TEST_FIXTURES "/salary_table_saved.fods");
    QProcess convert;
    convert.start(soffice,
                  {QStringLiteral("-env:UserInstallation=file://") + dir.file("profile"),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                   QStringLiteral("xlsx"), QStringLiteral("--outdir"), dir.path(), source});
    ASSERT_TRUE(convert.waitForFinished(120000)) << "soffice did not finish";
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const auto [jobs, data] = read_table(dir.file(QStringLiteral("salary_table_saved.xlsx")));
    EXPECT_EQ(jobs, (QStringList{HEAD, CHIEF, QStringLiteral("사회복지사\n(4급)")}));
    EXPECT_EQ(data, (SalaryData{{{HEAD, 1}, 2500000},
                                {{HEAD, 2}, 2600000},
                                {{CHIEF, 1}, 2300000},
                                {{QStringLiteral("사회복지사\n(4급)"), 1}, 2000000},
                                {{QStringLiteral("사회복지사\n(4급)"), 2}, 2100000}}));
}

}  // namespace
}  // namespace hobong
