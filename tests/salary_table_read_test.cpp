// read_table on small workbooks, each showing one feature of the layout or
// one fault a workbook can have: most as a table of cells and the table or
// the message they give, the rest where a workbook needs more than cells.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <cstdio>
#include <limits>
#include <variant>

#include "app/db.h"
#include "app/salary_table.h"
#include "tests/support/child_text.h"
#include "tests/support/file_bytes.h"
#include "tests/support/named_row.h"
#include "tests/support/qt_printers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xlsx_builder.h"
#include "tests/support/xlsx_writer.h"

#if !defined(_WIN32)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace hobong {
namespace {

using test::number_cell;
using test::row_xml;
using test::text_cell;

// The messages are compared word for word, so a change of wording in the reader has to be made
// here too. This one belongs to a sheet with nothing from column B on, whatever column A holds.
const QString NO_HEADINGS =
    QStringLiteral("엑셀 첫 줄(머리글)을 읽지 못했습니다. 양식을 확인해 주세요.");
// Differs from NO_HEADINGS in that the sheet does reach beyond column A, but every heading there
// is blank once trimmed.
const QString NO_JOBS = QStringLiteral("직종(머리글 2번째 칸부터)을 하나도 찾지 못했습니다.");
// Headings were found, yet no cell gave a value that has a job, a step and a readable amount all
// at once.
const QString NO_SALARIES =
    QStringLiteral("기본급 값을 하나도 읽지 못했습니다. 칸이 비어있는지 확인해 주세요.");
const QString WRONG_EXTENSION = QStringLiteral("엑셀 통합문서(.xlsx) 파일만 읽을 수 있습니다.");
const QString NO_WORKSHEET = QStringLiteral("통합문서에 워크시트가 없습니다.");

const QString HEAD = QStringLiteral("관장");
const QString CHIEF = QStringLiteral("사무국장");
// The line break is part of the name and so part of the key in SalaryData; a reader that joined
// the two lines would miss every entry under it.
const QString SPLIT_JOB = QStringLiteral("사회복지사\n(4급)");

// A cell as libxlsxwriter writes it: a text or a number.
struct Cell {
    // In A1 notation, as the CELL macro of libxlsxwriter takes it.
    const char* ref;
    // Salaries in the cases are written as doubles (100.0), the variant's own type, so that no
    // conversion from int has to choose an alternative.
    std::variant<const char*, double> value;
};

// 호봉 | 관장 | 사무국장, then two steps with salaries of `base` + 100 * step
// + column.
std::vector<Cell> small_table(double base = 1000) {
    // The base tells two sheets of one workbook apart: B2 holds 1101 by default and 5101 with a
    // base of 5000, so a test that reads the wrong sheet gets values that cannot match
    // small_table_data().
    return {{"A1", "호봉"},  {"B1", "관장"},     {"C1", "사무국장"},
            {"A2", "1호봉"}, {"B2", base + 101}, {"C2", base + 102},
            {"A3", "2호봉"}, {"B3", base + 201}, {"C3", base + 202}};
}

// What small_table writes with the default base.
SalaryData small_table_data() {
    // Has to change together with small_table: B2 there is 1000 + 100 * 1 + 1, which is the 1101
    // of the first entry here.
    return {{{HEAD, 1}, 1101}, {{CHIEF, 1}, 1102}, {{HEAD, 2}, 1201}, {{CHIEF, 2}, 1202}};
}

// Lets a case add rows to small_table() inside a braced initializer. The first operand is taken by
// value, so the caller's table stays as it was.
std::vector<Cell> operator+(std::vector<Cell> cells, const std::vector<Cell>& more) {
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

// Returns void because the ASSERT macros leave the function with a plain return. A failed write
// therefore ends only put; the caller goes on, with the test already marked as failed.
void put(lxw_worksheet* sheet, const std::vector<Cell>& cells) {
    for (const Cell& cell : cells) {
        if (const auto* text = std::get_if<const char*>(&cell.value)) {
            // CELL expands to two arguments, the row and the column, which is why the call seems
            // to be one argument short.
            ASSERT_EQ(worksheet_write_string(sheet, CELL(cell.ref), *text, nullptr), LXW_NO_ERROR);
        } else {
            ASSERT_EQ(worksheet_write_number(sheet, CELL(cell.ref), std::get<double>(cell.value),
                                             nullptr),
                      LXW_NO_ERROR);
        }
    }
}

// Each test in its own folder, with one workbook at path().
class ReadTableTest : public testing::Test {
protected:
    // The name is fixed, so a second write within a test replaces the first workbook. Tests that
    // go from a table at the bound to one beyond it rely on this.
    QString path() const { return dir_.file(QStringLiteral("표.xlsx")); }

    // The workbook at path() whose sheets `build` adds.
    void write(const std::function<void(lxw_workbook*)>& build) const {
        test::write_workbook(path(), build);
    }
    // One sheet, "Sheet1", holding cells.
    void write_cells(const std::vector<Cell>& cells) const {
        write([&](lxw_workbook* wb) { put(workbook_add_worksheet(wb, "Sheet1"), cells); });
    }
    // One sheet whose <sheetData> holds rows verbatim.
    void write_rows(const std::string& rows) const { test::write_sheet_xml(path(), rows); }

public:
    // The message of the read's failure; fails the test when the read succeeds.
    static QString failure_at(const QString& path) {
        // Public and static, unlike the rest of the fixture, so that ReadTableExtension, which
        // does not derive from it, can call it too. Only ReadError is caught; an exception of
        // another type leaves the function and fails the test by itself.
        try {
            read_table(path);
        } catch (const ReadError& error) {
            return error.message();
        }
        // ADD_FAILURE rather than FAIL, since FAIL returns no value and cannot stand in a function
        // that returns a QString. The empty message returned next matches none of the expected
        // ones.
        ADD_FAILURE() << "read_table succeeded on " << path.toStdString();
        return {};
    }

protected:
    QString failure() const { return failure_at(path()); }

    // Tests also put their other files here, such as the store, a name that does not exist or the
    // profile of LibreOffice.
    test::TempDir dir_;
};

// ---------------------------------------------------------------------------
// Cells and the table they give

struct TableCase : test::NamedRow {
    std::vector<Cell> cells;
    // In the order of the columns. A job named by two headings is listed twice here but has one
    // entry per step in the data.
    QStringList jobs;
    SalaryData data;
};

// The parameter comes in through WithParamInterface because ReadTableTest already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class ReadTableCells : public ReadTableTest, public testing::WithParamInterface<TableCase> {};

TEST_P(ReadTableCells, GiveTheTable) {
    write_cells(GetParam().cells);
    const auto [jobs, data] = read_table(path());
    EXPECT_EQ(jobs, GetParam().jobs);
    EXPECT_EQ(data, GetParam().data);
}

// Where two cells give a value for the same job and step, the one further right or further down
// wins, but only if it can be read. In the duplicate job case C2 turns 100 into 200, while step 2
// keeps B3's 300 because C3 is absent. In the repeated step case "1호봉" and 1.0 are the same step:
// B3 replaces 100 with 150, and the dash in C3 leaves the 200 above it alone. Trimming takes the
// ideographic space and U+001F from the ends of a heading.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTableCells,
    testing::Values(
        TableCase{
            "TheOnlySheetIsReadUnderAnotherName", small_table(), {HEAD, CHIEF}, small_table_data()},
        TableCase{"HeadingsAreTrimmedAtTheEndsWithInnerLineBreaksKept",
                  {{"B1", "관장 "},
                   {"C1", "\u3000사회복지사\n(4급)\x1f"},
                   {"A2", "1호봉"},
                   {"B2", 100.0},
                   {"C2", 200.0}},
                  {HEAD, SPLIT_JOB},
                  {{{HEAD, 1}, 100}, {{SPLIT_JOB, 1}, 200}}},
        TableCase{"DuplicateJobKeepsTheRightHandValueAndBothNames",
                  {{"B1", "관장"},
                   {"C1", "관장"},
                   {"A2", "1호봉"},
                   {"B2", 100.0},
                   {"C2", 200.0},
                   {"A3", "2호봉"},
                   {"B3", 300.0}},
                  {HEAD, HEAD},
                  {{{HEAD, 1}, 200}, {{HEAD, 2}, 300}}},
        TableCase{"BlankAndDashSalariesAreSkippedButTheJobIsListed",
                  {{"B1", "관장"},
                   {"C1", "사무국장"},
                   {"A2", "1호봉"},
                   {"B2", "-"},
                   {"C2", "1,500,000원"},
                   {"A3", "2호봉"},
                   {"B3", "  "},
                   {"C3", " - "}},
                  {HEAD, CHIEF},
                  {{{CHIEF, 1}, 1500000}}},
        TableCase{"RowWithoutAStepIsSkipped",
                  small_table() + std::vector<Cell>{{"A4", "합계"},
                                                    {"B4", 2302.0},
                                                    {"C4", 2304.0},
                                                    {"B5", 99.0}},  // no column A at all
                  {HEAD, CHIEF},
                  small_table_data()},
        TableCase{"RepeatedStepKeepsTheLowerRowWhereItHasAValue",
                  {{"B1", "관장"},
                   {"C1", "사무국장"},
                   {"A2", "1호봉"},
                   {"B2", 100.0},
                   {"C2", 200.0},
                   {"A3", 1.0},
                   {"B3", 150.0},
                   {"C3", "-"}},
                  {HEAD, CHIEF},
                  {{{HEAD, 1}, 150}, {{CHIEF, 1}, 200}}}),
    test::row_name);

struct FailureCase : test::NamedRow {
    std::vector<Cell> cells;
    QString message;
};

// Each case fails on the content of its cells alone; the workbook around them is a sound one.
class ReadTableCellsFailing : public ReadTableTest,
                              public testing::WithParamInterface<FailureCase> {};

TEST_P(ReadTableCellsFailing, WithTheirMessage) {
    write_cells(GetParam().cells);
    EXPECT_EQ(failure(), GetParam().message);
}

// The cases follow the reader's way through a sheet, from no column beyond A, to columns without a
// name, to names without a value. In the last one each amount drops out for its own reason: a
// dash, no heading above it, no step beside it, and 1e19, which exceeds 2^63, about 9.22e18.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTableCellsFailing,
    testing::Values(
        FailureCase{"EmptySheetFailsWithNoHeadings", {}, NO_HEADINGS},
        FailureCase{"ColumnAOnlyFailsWithNoHeadingsWhateverA1Holds",
                    {{"A1", "관장"}, {"A2", "1호봉"}, {"A3", 1500000.0}},
                    NO_HEADINGS},
        FailureCase{
            "BlankHeadingsFromBOnFailWithNoJobs",
            {{"A1", "호봉"}, {"B1", " \u3000\n"}, {"A2", "1호봉"}, {"B2", 1000.0}, {"C2", 2000.0}},
            NO_JOBS},
        FailureCase{"NoReadableSalaryFailsWithNoSalaries",
                    {{"A1", "호봉"},
                     {"B1", "관장"},
                     {"A2", "1호봉"},
                     {"B2", "-"},
                     {"C2", 1000.0},  // under no heading
                     {"B3", 1000.0},  // in a row without a step
                     {"A4", "2호봉"},
                     {"B4", 1e19}},  // beyond the 64-bit range
                    NO_SALARIES}),
    test::row_name);

// ---------------------------------------------------------------------------
// Sheet XML that libxlsxwriter does not write, and the table it gives

struct RowsCase : test::NamedRow {
    // Goes between the sheetData tags as it stands, so the order of rows and cells in the string
    // is their order in the file.
    std::string rows;
    QStringList jobs;
    SalaryData data;
};

class ReadTableRows : public ReadTableTest, public testing::WithParamInterface<RowsCase> {};

// The same checks as for the cells above; only the way the sheet is written differs.
TEST_P(ReadTableRows, GiveTheTable) {
    write_rows(GetParam().rows);
    const auto [jobs, data] = read_table(path());
    EXPECT_EQ(jobs, GetParam().jobs);
    EXPECT_EQ(data, GetParam().data);
}

// 1 and 999 nines: some 10 to the 1000th, a job name of the longest length.
const std::string THOUSAND_DIGITS = "1" + std::string(999, '9');
// FACE and FACE_2 share the high surrogate D83D and differ only in the low one, DE00 and DE01. If
// the halves were replaced one by one, both headings would turn into the same text.
const QString FACE = QString::fromUcs4(U"\U0001F600");
const QString FACE_2 = QString::fromUcs4(U"\U0001F601");

// Whole digits are kept as text, not passed through a double: 9007199254740993 is 2^53 + 1 and
// would come back ending in 992. Leading zeros still go. In EntriesAreOrderedByRowAndColumn, rows
// 2 and 3 both hold step 1, and the cell furthest down and right wins, C3 with 31; taking the
// file's order would leave 21 from row 2, and 40 instead of 41 for step 2. In CellStoredTwice the
// later A2 moves the whole row to step 2, so nothing remains under step 1. 9223372036854775808 in
// A3 is no step, so the 5 beside it is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTableRows,
    testing::Values(
        RowsCase{"NonTextHeadingsAreNamedByTheirTextForm",
                 row_xml(1, number_cell("B1", "3") + number_cell("C1", "3.0") +
                                R"(<c r="D1" t="b"><v>1</v></c><c r="E1" t="e"><v>#N/A</v></c>)") +
                     row_xml(2, text_cell("A2", "1호봉") + number_cell("B2", "10")),
                 {"3", "3.0", "True", "#N/A"},
                 {{{"3", 1}, 10}}},
        RowsCase{"HeadingOfWholeDigitsBeyondADoubleKeepsThem",
                 row_xml(1, number_cell("B1", "12345678901234567890") +
                                number_cell("C1", "-00009007199254740993")) +
                     row_xml(2, text_cell("A2", "1호봉") + number_cell("B2", "10") +
                                    number_cell("C2", "20")),
                 {"12345678901234567890", "-9007199254740993"},
                 {{{"12345678901234567890", 1}, 10}, {{"-9007199254740993", 1}, 20}}},
        // A job name of as many digits as the bound allows, far beyond a
        // double; the same digits as a salary are skipped.
        RowsCase{"HeadingOfWholeDigitsBeyondTheRangeOfADoubleKeepsThem",
                 row_xml(1, number_cell("B1", THOUSAND_DIGITS) + text_cell("C1", "관장")) +
                     row_xml(2, text_cell("A2", "1호봉") + number_cell("B2", "10") +
                                    number_cell("C2", THOUSAND_DIGITS)),
                 {QString::fromStdString(THOUSAND_DIGITS), HEAD},
                 {{{QString::fromStdString(THOUSAND_DIGITS), 1}, 10}}},
        RowsCase{"HeadingKeepsALeadingByteOrderMark",
                 row_xml(1, text_cell("B1", "\uFEFF관장") + text_cell("C1", "관장")) +
                     row_xml(2, text_cell("A2", "1호봉") + number_cell("B2", "10") +
                                    number_cell("C2", "20")),
                 {QStringLiteral("\uFEFF관장"), HEAD},
                 {{{QStringLiteral("\uFEFF관장"), 1}, 10}, {{HEAD, 1}, 20}}},
        RowsCase{"HeadingsOfEscapedSurrogatePairsStayDistinct",
                 row_xml(1, text_cell("B1", "_xD83D__xDE00_") + text_cell("C1", "_xD83D__xDE01_")) +
                     row_xml(2, text_cell("A2", "1호봉") + number_cell("B2", "10") +
                                    number_cell("C2", "20")),
                 {FACE, FACE_2},
                 {{{FACE, 1}, 10}, {{FACE_2, 1}, 20}}},
        // Rows 3, 1, 2 in the file; rows 2 and 3 share a step; cells of a row
        // stored right to left under two headings of the same job.
        RowsCase{"EntriesAreOrderedByRowAndColumnNotByFileOrder",
                 row_xml(3, number_cell("C3", "31") + number_cell("B3", "30") +
                                text_cell("A3", "1호봉")) +
                     row_xml(1, text_cell("C1", "관장") + text_cell("B1", "관장")) +
                     row_xml(2, number_cell("B2", "20") + text_cell("A2", "1호봉") +
                                    number_cell("C2", "21")) +
                     row_xml(4, number_cell("C4", "41") + number_cell("B4", "40") +
                                    text_cell("A4", "2호봉")),
                 {HEAD, HEAD},
                 {{{HEAD, 1}, 31}, {{HEAD, 2}, 41}}},
        // The heading row stored again after cells of its new column.
        RowsCase{"HeadingStoredAfterItsColumnsCellsStillCounts",
                 row_xml(1, text_cell("B1", "관장")) +
                     row_xml(2, text_cell("A2", "1호봉") + number_cell("B2", "10") +
                                    number_cell("C2", "20")) +
                     row_xml(1, text_cell("C1", "사무국장")),
                 {HEAD, CHIEF},
                 {{{HEAD, 1}, 10}, {{CHIEF, 1}, 20}}},
        RowsCase{"CellStoredTwiceCountsByItsLaterCopy",
                 row_xml(1, text_cell("B1", "관장")) +
                     row_xml(2, text_cell("A2", "1호봉") + number_cell("B2", "10") +
                                    text_cell("A2", "2호봉") + number_cell("B2", "20")),
                 {HEAD},
                 {{{HEAD, 2}, 20}}},
        RowsCase{"WholeNumberStoredWithZeroFractionGivesThatNumber",
                 row_xml(1, text_cell("B1", "관장")) +
                     row_xml(2, text_cell("A2", "1호봉") + number_cell("B2", "1500000.0")) +
                     row_xml(3, number_cell("A3", "2.0") + number_cell("B3", "1.6E6")),
                 {HEAD},
                 {{{HEAD, 1}, 1500000}, {{HEAD, 2}, 1600000}}},
        RowsCase{"FormulasCountByTheirSavedResult",
                 row_xml(1, R"(<c r="B1" t="str"><f>"관"&amp;"장"</f><v>관장</v></c>)") +
                     row_xml(2, text_cell("A2", "1호봉") +
                                    R"(<c r="B2"><f>1000+500</f><v>1500</v></c>)") +
                     row_xml(3, R"(<c r="A3" t="str"><f>"2호봉"</f><v>2호봉</v></c>)"
                                R"(<c r="B3"><f>1+1</f></c>)"),  // B3 has no saved value
                 {HEAD},
                 {{{HEAD, 1}, 1500}}},
        RowsCase{"ValuesBeyondTheSignedRangeAreSkippedAndTheRestKept",
                 row_xml(1, text_cell("B1", "관장") + text_cell("C1", "사무국장")) +
                     row_xml(2, text_cell("A2", "1호봉") + number_cell("B2", "1E19") +
                                    number_cell("C2", "-9223372036854775808")) +
                     row_xml(3, number_cell("A3", "9223372036854775808") + number_cell("B3", "5")),
                 {HEAD, CHIEF},
                 {{{CHIEF, 1}, std::numeric_limits<std::int64_t>::min()}}}),
    test::row_name);

// One digit more than the heading accepted in the table above, 1001 characters in all. The
// salaries are sound, so the length of the name is the only ground for refusing.
TEST_F(ReadTableTest, HeadingOfWholeDigitsBeyondTheJobNameBoundIsRefused) {
    write_rows(row_xml(1, number_cell("B1", THOUSAND_DIGITS + "0")) +
               row_xml(2, text_cell("A2", "1호봉") + number_cell("B2", "10")));
    EXPECT_EQ(failure(), QStringLiteral("표가 너무 커서 읽을 수 없습니다. 직종 이름(머리글)은 "
                                        "1000자까지 읽을 수 있습니다. B열 머리글을 줄여 주세요."));
}

// The two halves stand in different cells on purpose: next to each other in one cell, D800 and
// DC00 would form a valid pair.
TEST_F(ReadTableTest, HeadingWithHalfASurrogatePairFailsAsUnstorable) {
    // Apart, both would reach the store as U+FFFD and clash there.
    write_rows(
        row_xml(1,
                text_cell("B1", "관장") + text_cell("C1", "_xD800_") + text_cell("D1", "_xDC00_")) +
        row_xml(2, text_cell("A2", "1호봉") + number_cell("C2", "10") + number_cell("D2", "20")));
    // Both C and D are at fault; the message names the first of them.
    EXPECT_EQ(failure(), QStringLiteral("직종 이름(머리글) C열에 저장할 수 없는 문자가 있습니다. "
                                        "머리글을 다시 입력해 주세요."));
}

// ---------------------------------------------------------------------------
// Which sheet

TEST_F(ReadTableTest, PrefersTheTableSheetWhereverItStands) {
    write([](lxw_workbook* wb) {
        // The other sheet comes first and holds a complete table of its own, so a reader that
        // simply took the first tab would succeed with 5101 in place of 1101.
        put(workbook_add_worksheet(wb, "안내"), small_table(5000));
        put(workbook_add_worksheet(wb, SHEET_NAME.toUtf8().constData()), small_table());
    });
    EXPECT_EQ(read_table(path()).second, small_table_data());
}

// Applies when no sheet bears the preferred name: position alone decides, not visibility and not
// which tab was open when the file was saved.
TEST_F(ReadTableTest, TakesTheFirstTabEvenHiddenNotTheActiveOne) {
    write([](lxw_workbook* wb) {
        lxw_worksheet* hidden = workbook_add_worksheet(wb, "숨김");
        lxw_worksheet* active = workbook_add_worksheet(wb, "보이는 표");
        put(hidden, small_table());
        put(active, small_table(5000));
        // libxlsxwriter makes the first sheet the active one unless told otherwise, and a hidden
        // sheet cannot be the active one, so the second has to be activated.
        worksheet_activate(active);
        worksheet_hide(hidden);
    });
    EXPECT_EQ(read_table(path()).second, small_table_data());
}

// A chart sheet first, then the worksheet "Data" whose column B it charts.
void write_chart_first(const QString& path) {
    // The chart sheet takes the first tab, so a reader that went by tab order without regard to
    // the kind of sheet would land on a part that has no cells.
    test::write_workbook(path, [](lxw_workbook* wb) {
        lxw_chartsheet* chartsheet = workbook_add_chartsheet(wb, "차트");
        put(workbook_add_worksheet(wb, "Data"), small_table());
        lxw_chart* chart = workbook_add_chart(wb, LXW_CHART_COLUMN);
        // The series refers to "Data" by name, so the sheet added just before has to keep that
        // name; FailsWithoutAnyWorksheet looks for it as well.
        chart_add_series(chart, nullptr, "=Data!$B$2:$B$3");
        ASSERT_EQ(chartsheet_set_chart(chartsheet, chart), LXW_NO_ERROR);
    });
}

TEST_F(ReadTableTest, PassesOverAChartSheet) {
    write_chart_first(path());
    EXPECT_EQ(read_table(path()).second, small_table_data());
}

// Drops only the entry of "Data" from the list of sheets in the workbook part. The worksheet's own
// part stays in the package, so the test also shows that a sheet the workbook does not list is not
// picked up.
TEST_F(ReadTableTest, FailsWithoutAnyWorksheet) {
    write_chart_first(path());
    std::string workbook = test::read_zip_part(path(), "xl/workbook.xml");
    const std::size_t data_sheet = workbook.find("<sheet name=\"Data\"");
    // Has to come before the erase, which throws std::out_of_range when given npos as its
    // position.
    ASSERT_NE(data_sheet, std::string::npos);
    // The + 2 takes the closing "/>" along; without it the rest of the tag would stay behind and
    // the XML would be malformed, a different failure from the one meant here.
    workbook.erase(data_sheet, workbook.find("/>", data_sheet) + 2 - data_sheet);
    test::replace_zip_parts(path(), {{"xl/workbook.xml", workbook}});
    EXPECT_EQ(failure(), NO_WORKSHEET);
}

// A relationship that names another part of the package as the sheet.
TEST_F(ReadTableTest, SheetThatIsAnotherPartIsDamagedNotAHeadingProblem) {
    // A relative target is resolved from the folder of the workbook part, xl/, and one with a
    // leading slash from the root of the package. The first and the last entry thus name the same
    // part in the two ways.
    const char* const targets[] = {"_rels/workbook.xml.rels", "workbook.xml", "sharedStrings.xml",
                                   "/xl/_rels/workbook.xml.rels"};
    for (const char* target : targets) {
        test::WorkbookFixture fixture(
            {{"Sheet1", test::worksheet_xml(
                            row_xml(1, text_cell("B1", "관장")) +
                            row_xml(2, text_cell("A2", "1호봉") + number_cell("B2", "10")))}});
        // No cell uses these strings. They are here so that the package has the sharedStrings.xml
        // that the third target points to.
        fixture.shared_strings = test::shared_strings_xml({"<t>관장</t>"});
        auto parts = test::workbook_parts(fixture);
        // A reference into `parts`, so the replacement below changes what write_zip stores. With a
        // copy the workbook would stay intact and be read without an error.
        std::string& relationships = test::part_named(parts, "xl/_rels/workbook.xml.rels").content;
        const std::string sheet_target = "worksheets/sheet1.xml";
        relationships.replace(relationships.find(sheet_target), sheet_target.size(), target);
        test::write_zip(path(), parts);
        // These parts are well-formed XML without any headings, so the risk is that they pass for
        // an empty sheet and the user is told to check the layout.
        EXPECT_EQ(failure(), QStringLiteral("파일이 손상되어 읽을 수 없습니다.")) << target;
    }
}

// ---------------------------------------------------------------------------
// The file

struct NameCase : test::NamedRow {
    const char* file_name;
};

class ReadTableExtension : public testing::TestWithParam<NameCase> {};

// The file is a complete, readable workbook under the wrong name, so nothing but the name can lead
// to the refusal.
TEST_P(ReadTableExtension, FailsBeforeOpeningWhateverTheFileHolds) {
    test::TempDir dir;
    const QString path = dir.file(QString::fromUtf8(GetParam().file_name));
    test::write_workbook(
        path, [](lxw_workbook* wb) { put(workbook_add_worksheet(wb, "Sheet1"), small_table()); });
    EXPECT_EQ(ReadTableTest::failure_at(path), WRONG_EXTENSION);
}

// Only the last extension counts, which rules out table.xlsx.bak. A name that is nothing but
// ".xlsx" is refused too, although it ends in the right letters.
INSTANTIATE_TEST_SUITE_P(Names, ReadTableExtension,
                         testing::Values(NameCase{"OlderFormat", "table.xls"},
                                         NameCase{"NoExtension", "table"},
                                         NameCase{"BackupCopy", "table.xlsx.bak"},
                                         NameCase{"OpenDocument", "table.ods"},
                                         NameCase{"DotNameOnly", ".xlsx"}),
                         test::row_name);

class ReadTableAcceptedExtension : public testing::TestWithParam<NameCase> {};

// The content is the same for each name; a macro workbook or a template is represented here by its
// extension alone.
TEST_P(ReadTableAcceptedExtension, ReadsInAnyLetterCase) {
    test::TempDir dir;
    const QString path = dir.file(QString::fromUtf8(GetParam().file_name));
    test::write_workbook(
        path, [](lxw_workbook* wb) { put(workbook_add_worksheet(wb, "Sheet1"), small_table()); });
    EXPECT_EQ(read_table(path).second, small_table_data());
}

INSTANTIATE_TEST_SUITE_P(Names, ReadTableAcceptedExtension,
                         testing::Values(NameCase{"Workbook", "TABLE.XLSX"},
                                         NameCase{"MacroWorkbook", "table.Xlsm"},
                                         NameCase{"Template", "table.xltx"},
                                         NameCase{"MacroTemplate", "table.XLTM"}),
                         test::row_name);

// The file does not exist, so the two checks compete: were the file looked for first, the message
// would say that it cannot be found.
TEST_F(ReadTableTest, ChecksTheExtensionBeforeLookingForTheFile) {
    EXPECT_EQ(failure_at(dir_.file(QStringLiteral("없는 파일.xls"))), WRONG_EXTENSION);
}

TEST_F(ReadTableTest, FileThatIsNoWorkbookOrNoFileAtAllFailsWithTheReadersMessage) {
    // Comma-separated text under an .xlsx name passes the check of the extension and fails only
    // when the file is opened as a workbook.
    test::write_bytes(path(), "호봉,관장\n1호봉,1000\n");
    EXPECT_EQ(failure(), QStringLiteral("엑셀 파일(.xlsx)로 열 수 없습니다."));
    EXPECT_EQ(failure_at(dir_.file(QStringLiteral("없는 파일.xlsx"))),
              QStringLiteral("파일을 찾을 수 없습니다."));
}

// ---------------------------------------------------------------------------
// Workbooks that need more than cells

TEST_F(ReadTableTest, FormattedEmptyCellWidensTheRowSoItFailsWithNoJobs) {
    write([](lxw_workbook* wb) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "Sheet1");
        lxw_format* bold = workbook_add_format(wb);
        format_set_bold(bold);
        put(sheet, {{"A1", "호봉"}, {"A2", "1호봉"}});
        // libxlsxwriter stores a blank cell only if it has a format, hence the bold. The cell has
        // no value, but it extends the sheet to column C, which turns NO_HEADINGS into NO_JOBS.
        ASSERT_EQ(worksheet_write_blank(sheet, CELL("C5"), bold), LXW_NO_ERROR);
    });
    EXPECT_EQ(failure(), NO_JOBS);
}

TEST_F(ReadTableTest, DateHeadingIsNamedByItsDateAndTime) {
    write([](lxw_workbook* wb) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "Sheet1");
        lxw_format* date = workbook_add_format(wb);
        // A workbook stores a date as a plain number, and only the number format marks it as a
        // date. This format shows no time, yet the heading's text ends in 00:00:00: what the cell
        // displays does not decide the name.
        format_set_num_format(date, "yyyy-mm-dd");
        lxw_datetime new_year = {2024, 1, 15, 0, 0, 0};
        ASSERT_EQ(worksheet_write_datetime(sheet, CELL("B1"), &new_year, date), LXW_NO_ERROR);
        // B3 is a usable salary beside the date in B2. Without it the read would end with
        // NO_SALARIES and never give the job's name.
        put(sheet, {{"A2", "1호봉"}, {"A3", "2호봉"}, {"B3", 300.0}});
        ASSERT_EQ(worksheet_write_datetime(sheet, CELL("B2"), &new_year, date), LXW_NO_ERROR);
    });
    const auto [jobs, data] = read_table(path());
    const QString job = QStringLiteral("2024-01-15 00:00:00");
    EXPECT_EQ(jobs, QStringList{job});
    EXPECT_EQ(data, (SalaryData{{{job, 2}, 300}}));  // the date salary is skipped
}

TEST_F(ReadTableTest, RichTextReadsAsItsPlainCharacters) {
    write([](lxw_workbook* wb) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "Sheet1");
        lxw_format* bold = workbook_add_format(wb);
        format_set_bold(bold);
        // libxlsxwriter declares the string of a tuple as a plain char*, so the literals need the
        // const_cast.
        lxw_rich_string_tuple job_start = {bold, const_cast<char*>("관")};
        lxw_rich_string_tuple job_end = {nullptr, const_cast<char*>("장 ")};
        // The null pointer ends the list of runs; libxlsxwriter gets no count and reads on until
        // it finds one.
        lxw_rich_string_tuple* job[] = {&job_start, &job_end, nullptr};
        lxw_rich_string_tuple amount = {bold, const_cast<char*>("1,500,000")};
        lxw_rich_string_tuple unit = {nullptr, const_cast<char*>(" 원")};
        lxw_rich_string_tuple* salary[] = {&amount, &unit, nullptr};
        ASSERT_EQ(worksheet_write_rich_string(sheet, CELL("B1"), job, nullptr), LXW_NO_ERROR);
        put(sheet, {{"A2", "1호봉"}});
        ASSERT_EQ(worksheet_write_rich_string(sheet, CELL("B2"), salary, nullptr), LXW_NO_ERROR);
    });
    // Both texts exist only once the runs are joined. "관" and "장 " make the heading 관장 after
    // trimming, and "1,500,000" and " 원" make an amount the salary parser accepts, giving 1500000.
    EXPECT_EQ(read_table(path()).second, (SalaryData{{{HEAD, 1}, 1500000}}));
}

// The job name reaches the store and comes back as it was read.
TEST_F(ReadTableTest, LeadingByteOrderMarkSurvivesTheStore) {
    const QString job = QStringLiteral("\uFEFF관장");
    write_rows(row_xml(1, text_cell("B1", job.toStdString())) +
               row_xml(2, text_cell("A2", "1호봉") + number_cell("B2", "10")));
    const auto [jobs, data] = read_table(path());
    ASSERT_EQ(jobs, QStringList{job});
    Database db(dir_.file(QStringLiteral("pay_data.db")));
    db.save_salary_table(data);
    EXPECT_EQ(db.get_salary(job, 1), 10);
    // Shows that the mark is kept rather than dropped on both sides: if the store removed it when
    // saving and when looking up, the line above would still pass, but 관장 would then be found too.
    EXPECT_EQ(db.get_salary(HEAD, 1), std::nullopt);
    // The mark leads both the name and the job, so each text column of an employee is checked on
    // its way in and out.
    db.add_employee({job, job, 3, 2024, 1, 1});
    const auto employees = db.list_employees();
    ASSERT_EQ(employees.size(), 1u);
    EXPECT_EQ(employees[0].name, job);
    EXPECT_EQ(employees[0].job, job);
}

// ---------------------------------------------------------------------------
// The bounds on a table: far beyond a real one, at the bound and beyond

const QString TOO_LARGE = QStringLiteral("표가 너무 커서 읽을 수 없습니다. ");

// A sheet of `columns` headings, each `name_length` characters long and
// ending in its number, over `rows` step rows with a salary under each.
// Written from generated pieces, so that the largest stays small in memory.
void write_grid(const QString& path, int columns, int rows, int name_length) {
    // `name_length` must be at least the number of digits in the largest column number, since the
    // subtraction is unsigned and would wrap around. Column 7 at length 4 is "jjj7" and column 999
    // is "j999", so no two headings are equal.
    const auto heading = [name_length](int col) {
        const std::string number = std::to_string(col);
        return std::string(name_length - number.size(), 'j') + number;
    };
    std::string headings;
    std::string salaries;
    for (int col = 0; col < columns; ++col) {
        // Column numbers count from 1 and column A holds the steps, so heading 0 stands in column
        // 2, which is B.
        headings += text_cell(test::column_letters(col + 2) + "1", heading(col));
        // Without a reference a cell takes the place after the one before it. The step comes first
        // in each row, so the salaries fall under B and onward, and one string can serve every
        // row.
        salaries += "<c><v>1</v></c>";
    }
    test::write_one_sheet(path, test::generated_part(
                                    test::worksheet_start() + row_xml(1, headings), rows,
                                    [&salaries](std::uint64_t row) {
                                        // Each row has a step of its own. Otherwise later rows
                                        // would overwrite earlier ones and the table would hold
                                        // fewer than columns * rows values.
                                        return "<row><c><v>" + std::to_string(row + 1) +
                                               "</v></c>" + salaries + "</row>";
                                    },
                                    test::worksheet_end()));
}

TEST_F(ReadTableTest, TableOfAMillionValuesIsReadAndOneMoreIsRefused) {
    // 1000 columns by 1000 rows is the bound itself. The second grid has one more row, 1,001,000
    // values. The names have only four characters, so neither their length nor the room in the
    // store comes into play.
    write_grid(path(), 1000, 1000, 4);
    EXPECT_EQ(read_table(path()).second.size(), 1'000'000u);
    write_grid(path(), 1000, 1001, 4);
    EXPECT_EQ(failure(), TOO_LARGE + QStringLiteral("기본급 값은 1000000칸까지 읽을 수 있습니다."));
}

TEST_F(ReadTableTest, JobNameOfAThousandCharactersIsReadAndOneMoreIsRefused) {
    write_grid(path(), 2, 3, 1000);
    // The second heading, 999 times j and then a 1. Checking its size shows that the name arrives
    // uncut.
    EXPECT_EQ(read_table(path()).first[1].size(), 1000);
    write_grid(path(), 2, 3, 1001);
    // Every heading in this grid is too long; the message names the first one, in column B.
    EXPECT_EQ(failure(), TOO_LARGE + QStringLiteral("직종 이름(머리글)은 1000자까지 읽을 수 "
                                                    "있습니다. B열 머리글을 줄여 주세요."));
}

// Each value of a job named with 1000 bytes takes some 6,150 bytes as
// SQLite writes it (its row, on a page with two others, and its index
// entry, whose name goes on to an overflow page of its own): 21,827 of them
// fit in 128 MiB, 237 under each of 92 such jobs.
TEST_F(ReadTableTest, TableUpToWhatTheStoreMayTakeIsReadAndBeyondIsRefused) {
    // Both grids stay far below a million values and keep their names at the accepted 1000
    // characters, so only the estimate of the room in the store can refuse one. A single row, 92
    // values, separates the two.
    write_grid(path(), 92, 238, 1000);  // 21,896 values
    EXPECT_EQ(failure(),
              TOO_LARGE + QStringLiteral("직종 이름을 줄이거나 기본급 값의 수를 줄여 주세요."));
    write_grid(path(), 92, 237, 1000);  // 21,804 values
    EXPECT_EQ(read_table(path()).second.size(), 21'804u);
}

// Number text longer than any step or salary is skipped, however many cells
// name it: shared strings of 300 characters as salary and as step label.
TEST_F(ReadTableTest, NumberTextBeyondAnyStepOrSalaryIsSkipped) {
    // The zeros do not change the value: read as a number, the second shared string would be
    // 1500000 and the third step 4. Their length alone disqualifies them.
    const std::string zeros(300, '0');
    test::WorkbookFixture fixture(
        {{"Sheet1",
          test::worksheet_xml(
              row_xml(1, text_cell("A1", "호봉") + text_cell("B1", "관장")) +
              row_xml(2, test::shared_string_cell("A2", 0) + test::shared_string_cell("B2", 1)) +
              row_xml(3, test::shared_string_cell("A3", 2) + number_cell("B3", "10")) +
              row_xml(4, test::shared_string_cell("A4", 2) + number_cell("B4", "11")) +
              row_xml(5, text_cell("A5", "2호봉") + test::shared_string_cell("B5", 1)) +
              row_xml(6, text_cell("A6", "3호봉") + number_cell("B6", "30")))}});
    // The cells refer to these by position: 0 is a proper step label, 1 the overlong salary and 2
    // the overlong label.
    fixture.shared_strings = test::shared_strings_xml(
        {"<t>1호봉</t>", "<t>" + zeros + "1500000</t>", "<t>" + zeros + "4호봉</t>"});
    test::write_workbook(path(), fixture);
    // Row 2 has a step but an overlong salary, rows 3 and 4 have salaries but an overlong label,
    // and row 5 fails like row 2. Only row 6 gives a value, and the overlong cells do not make the
    // read fail.
    EXPECT_EQ(read_table(path()), std::make_pair(QStringList{HEAD}, SalaryData{{{HEAD, 3}, 30}}));
}

// A heading after its column's cells makes the sheet read twice: both reads
// spend one bound, so a sheet of more than half of it is refused then.
TEST_F(ReadTableTest, SheetReadTwiceSpendsOneBound) {
    // The heading 사무국장 is stored after C2, the cell it names, and that order is what calls for the
    // second read. With the rows in their usual order the larger sheet would spend only about half
    // the bound.
    const std::string sheet = test::worksheet_xml(
        row_xml(1, text_cell("B1", "관장")) +
        row_xml(2, text_cell("A2", "1호봉") + number_cell("B2", "10") + number_cell("C2", "20")) +
        row_xml(1, text_cell("C1", "사무국장")));
    const auto write_of_size = [&](std::uint64_t bytes) {
        // The sheet is brought up to `bytes` bytes, so `bytes` must not be less than its own size,
        // or the unsigned difference wraps around. The last value marks the end of the rows, in
        // front of the closing sheetData tag.
        test::write_one_sheet(path(),
                              {"", sheet, bytes - sheet.size(), sheet.find("</sheetData>")});
    };
    // Taken from the reader's own defaults, so the test follows when the limit is changed.
    const std::uint64_t bound = xlsx::PartLimits{}.sheet;
    write_of_size(bound / 2);
    EXPECT_EQ(read_table(path()).second, (SalaryData{{{HEAD, 1}, 10}, {{CHIEF, 1}, 20}}));
    // With a bound of 100, two reads of 50 spend exactly 100 and pass, while two of 51 need 102.
    // Each read alone is far within the bound, so a reader that began a fresh count for the second
    // would accept this sheet.
    write_of_size(bound / 2 + 1);
    EXPECT_EQ(failure(), QStringLiteral("파일의 내용이 너무 커서 읽을 수 없습니다."));
}

#if defined(__SANITIZE_ADDRESS__)
// Two ways to ask the same question: GCC defines __SANITIZE_ADDRESS__, Clang answers through
// __has_feature. The check of the feature is nested, not joined with &&, because a preprocessor
// without __has_feature could not parse the call.
#define HOBONG_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOBONG_ADDRESS_SANITIZER 1
#endif
#endif

TEST_F(ReadTableTest, LackOfMemoryFailsWithItsOwnMessage) {
#if defined(_WIN32)
    GTEST_SKIP() << "the address space of a process is bounded with setrlimit, which Windows lacks";
#elif defined(HOBONG_ADDRESS_SANITIZER)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any bound would allow";
#else
    write_grid(path(), 1000, 500, 4);  // half a million values: some 50 MB of table
    // The read runs in a child process, since a lowered limit would stay in force for every later
    // test in this one. The child hands back the message as text.
    const std::string message = test::text_from_child([this] {
        // 16 MiB beyond what the process holds now.
        long pages = 0;
        // The first number in statm is the size of the address space in pages, the same quantity
        // that RLIMIT_AS bounds.
        FILE* statm = std::fopen("/proc/self/statm", "r");
        if (!statm || std::fscanf(statm, "%ld", &pages) != 1) {
            // Ends the child at once, without the exit handlers it took over from the test
            // program. No message reaches the parent, so the comparison below fails.
            _exit(2);
        }
        std::fclose(statm);
        // With 50,000 pages of 4096 bytes the bound is 204,800,000 + 16,777,216 bytes. The margin
        // is relative to what is already mapped, so it does not depend on the size of the test
        // program, and it is well below what the table needs.
        const rlim_t bound = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (16 << 20);
        const rlimit limit{bound, bound};
        setrlimit(RLIMIT_AS, &limit);
        try {
            read_table(path());
        } catch (const ReadError& error) {
            return std::string(error.what());
        }
        // Reached if the read succeeds in spite of the limit; an empty text cannot match the
        // expected message.
        return std::string();
    });
    EXPECT_EQ(message,
              "메모리가 부족하여 파일을 읽지 못했습니다. 다른 프로그램을 닫고 다시 "
              "시도해 주세요.");
#endif
}

// ---------------------------------------------------------------------------
// A workbook saved by a spreadsheet program

TEST_F(ReadTableTest, ReadsAWorkbookSavedByLibreOffice) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        // Skipped, not failed, so that the suite also runs on machines without LibreOffice.
        GTEST_SKIP() << "LibreOffice (soffice) is not on PATH: the saved-workbook case is not run";
    }
    const QString source = QStringLiteral(HOBONG_TEST_FIXTURES "/salary_table_saved.fods");
    QProcess convert;
    convert.start(soffice,
                  {QStringLiteral("-env:UserInstallation=file://") + dir_.file("profile"),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                   QStringLiteral("xlsx"), QStringLiteral("--outdir"), dir_.path(), source});
    // Up to two minutes, in milliseconds, because the first start with a new profile has to set
    // that profile up.
    ASSERT_TRUE(convert.waitForFinished(120000)) << "soffice did not finish";
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    // The converter keeps the base name of the source and changes the extension, so the result
    // lies in the folder given with --outdir under this name.
    const auto [jobs, data] = read_table(dir_.file(QStringLiteral("salary_table_saved.xlsx")));
    EXPECT_EQ(jobs, (QStringList{HEAD, CHIEF, SPLIT_JOB}));
    // The second job has an entry for step 1 only, while the other two have both steps: a job
    // without a value at some step is still listed among the jobs, and no zero is filled in.
    EXPECT_EQ(data, (SalaryData{{{HEAD, 1}, 2500000},
                                {{HEAD, 2}, 2600000},
                                {{CHIEF, 1}, 2300000},
                                {{SPLIT_JOB, 1}, 2000000},
                                {{SPLIT_JOB, 2}, 2100000}}));
}

}  // namespace
}  // namespace hobong
