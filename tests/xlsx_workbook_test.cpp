// The workbook's structure: sheets, kinds, date system, namespaces and the
// ways writers name their parts.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include "tests/support/temp_dir.h"
#include "tests/support/xlsx_builder.h"

namespace hobong::xlsx {
namespace {

using test::number_cell;
using test::row_xml;
using test::worksheet_xml;

// Writes small workbooks to a temporary directory, opens them with the reader and checks what
// comes back. Structure is read from a Workbook, cells mostly through test::read_sheet, which
// takes the path, so the file must be written first. Starting from the parts the test builder
// makes, the tests change names, targets, prefixes, namespaces or encoding, and the reader must
// still find the same sheets and cells. The last test reads a file from libxlsxwriter, so a
// mistake shared by builder and reader would not stay hidden. Tests that index into the cells
// assert their number first.
const std::string CHART_SHEET =
    "<chartsheet xmlns=\"" + test::main_namespace() + "\"><sheetViews/><drawing/></chartsheet>";

// gtest creates a new fixture object for each test, so book.xlsx lies in a TempDir of its own.
class WorkbookTest : public ::testing::Test {
protected:
    QString path() const { return dir_.file("book.xlsx"); }

    // The parts of a one-sheet workbook with one part replaced or renamed.
    std::vector<test::ZipPart> one_sheet_parts(const std::string& sheet_data) const {
        return test::workbook_parts({{{"Sheet1", worksheet_xml(sheet_data)}}});
    }

    test::TempDir dir_;
};

TEST_F(WorkbookTest, SheetsComeInTabOrderWithKindAndHiddenState) {
    // The last sheet gives neither kind nor state and must come out visible. The dialog sheet
    // holds ordinary worksheet XML, so its kind cannot come from the content of the part.
    test::write_workbook(path(), {{{"Chart", CHART_SHEET, "chartsheet"},
                                   {"Hidden", worksheet_xml(""), "worksheet", "hidden"},
                                   {"Dialog", worksheet_xml(""), "dialogsheet"},
                                   {"직종별 호봉표", worksheet_xml("")}}});
    const Workbook workbook(path());
    const auto& sheets = workbook.sheets();
    ASSERT_EQ(sheets.size(), 4u);
    EXPECT_EQ(sheets[0].name, "Chart");
    EXPECT_EQ(sheets[0].kind, SheetKind::Chartsheet);
    EXPECT_EQ(sheets[1].kind, SheetKind::Worksheet);
    EXPECT_TRUE(sheets[1].hidden);
    EXPECT_EQ(sheets[2].kind, SheetKind::Other);
    EXPECT_EQ(sheets[3].name, QStringLiteral("직종별 호봉표"));
    EXPECT_FALSE(sheets[3].hidden);
    // Without workbook properties the 1900 date system applies.
    EXPECT_FALSE(workbook.date1904());
}

TEST_F(WorkbookTest, ReadingCellsOfAChartSheetFails) {
    test::write_workbook(path(), {{{"Chart", CHART_SHEET, "chartsheet"}}});
    // Opening must succeed even though the book has no worksheet; the error belongs to reading the
    // cells.
    const Workbook workbook(path());
    EXPECT_THROW(workbook.read_cells(0, [](auto, auto, const CellValue&) {}), ReadError);
    // Index 1 is one past the last sheet and must give a ReadError too, not an access out of
    // range.
    EXPECT_THROW(workbook.read_cells(1, [](auto, auto, const CellValue&) {}), ReadError);
}

TEST_F(WorkbookTest, StrictNamespacesAreRead) {
    // Strictness is set twice: the true here applies to the sheet's XML, and fixture.strict below
    // to the workbook around it.
    test::WorkbookFixture fixture(
        {{"Strict", worksheet_xml(row_xml(1, number_cell("B1", "5")), true)}});
    // The flag is spelled "true" here and "1" in the test of extensions; both must switch the date
    // system.
    fixture.properties = "<workbookPr date1904=\"true\"/>";
    fixture.strict = true;
    test::write_workbook(path(), fixture);
    const Workbook workbook(path());
    ASSERT_EQ(workbook.sheets().size(), 1u);
    EXPECT_TRUE(workbook.date1904());
    const auto sheet = test::read_sheet(path());
    ASSERT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(sheet.cells[0].value.number, 5);
}

TEST_F(WorkbookTest, PrefixedElementsAreMatchedByNamespace) {
    auto parts = test::workbook_parts({{{"Sheet1", ""}}});
    const std::string ns = test::main_namespace();
    // The relationships part stays as built, so the id has to remain rId1. The prefix rel in place
    // of the usual r shows that this attribute too is matched by its namespace.
    test::part_named(parts, "xl/workbook.xml").content =
        "<x:workbook xmlns:x=\"" + ns +
        "\" xmlns:rel=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<x:sheets><x:sheet name=\"P\" sheetId=\"1\" rel:id=\"rId1\"/></x:sheets></x:workbook>";
    test::part_named(parts, "xl/worksheets/sheet1.xml").content =
        "<x:worksheet xmlns:x=\"" + ns +
        "\"><x:sheetData><x:row r=\"2\"><x:c r=\"A2\" t=\"inlineStr\"><x:is><x:t>p</x:t></x:is>"
        "</x:c></x:row></x:sheetData></x:worksheet>";
    test::write_zip(path(), parts);
    EXPECT_EQ(Workbook(path()).sheets().at(0).name, "P");
    const auto sheet = test::read_sheet(path());
    ASSERT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(sheet.cells[0].value.text, "p");
}

TEST_F(WorkbookTest, ElementsOfOtherNamespacesAreNotTakenForCells) {
    // The foreign cell has the same local name and a valid reference. One cell in column 2 proves
    // that B1 was kept and A1 skipped.
    const std::string sheet_data =
        "<row r=\"1\" xmlns:o=\"urn:other\"><o:c r=\"A1\"><o:v>1</o:v></o:c>" +
        number_cell("B1", "2") + "</row>";
    test::write_zip(path(), one_sheet_parts(sheet_data));
    const auto sheet = test::read_sheet(path());
    ASSERT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(sheet.cells[0].col, 2u);
}

TEST_F(WorkbookTest, WorkbookPropertiesInsideExtensionsDoNotResetTheDateSystem) {
    test::WorkbookFixture fixture({{"Sheet1", worksheet_xml("")}});
    // Both later elements say 0 and come after the real one, so a match on the local name would
    // end with false. The second has no prefix but redeclares the default namespace, so comparing
    // the written name would not be enough either.
    fixture.properties =
        "<workbookPr date1904=\"1\"/><extLst><ext uri=\"{1}\" xmlns:x15=\"urn:x15\">"
        "<x15:workbookPr date1904=\"0\"/><workbookPr xmlns=\"urn:other\" date1904=\"0\"/>"
        "</ext></extLst>";
    test::write_workbook(path(), fixture);
    EXPECT_TRUE(Workbook(path()).date1904());
}

TEST_F(WorkbookTest, PartNamesAreFoundWithBackslashesAndAnyLetterCase) {
    auto parts = one_sheet_parts(row_xml(1, number_cell("A1", "9")));
    test::part_named(parts, "xl/worksheets/sheet1.xml").name = "XL/Worksheets/Sheet1.XML";
    // A reference into parts, so the edits reach write_zip; parts must not grow while it is in
    // use.
    auto& relationships = test::part_named(parts, "xl/_rels/workbook.xml.rels");
    const auto at = relationships.content.find("worksheets/sheet1.xml");
    ASSERT_NE(at, std::string::npos);
    // 21 is the length of "worksheets/sheet1.xml". The target now differs from the stored part
    // name both in its separator and in letter case.
    relationships.content.replace(at, 21, "worksheets\\sheet1.xml");
    relationships.name = "xl\\_rels\\workbook.xml.rels";
    test::write_zip(path(), parts);
    const auto sheet = test::read_sheet(path());
    ASSERT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(sheet.cells[0].value.number, 9);
}

TEST_F(WorkbookTest, AbsoluteRelationshipTargetsAreFound) {
    auto parts = one_sheet_parts(row_xml(1, number_cell("A1", "4")));
    auto& relationships = test::part_named(parts, "xl/_rels/workbook.xml.rels");
    // The search includes the opening quote, so inserting at at + 1 lands just inside the
    // attribute value and gives "/xl/worksheets/sheet1.xml".
    const auto at = relationships.content.find("\"worksheets/sheet1.xml\"");
    ASSERT_NE(at, std::string::npos);
    relationships.content.replace(at + 1, 0, "/xl/");
    test::write_zip(path(), parts);
    EXPECT_EQ(test::read_sheet(path()).cells.size(), 1u);
}

TEST_F(WorkbookTest, XmlInUtf16IsRead) {
    auto parts = one_sheet_parts("");
    std::string utf8 = worksheet_xml(row_xml(1, test::text_cell("A1", "한글")));
    // The declaration has to agree with the bytes written below, or the document would contradict
    // itself. If "UTF-8" were not found, replace would throw and fail the test.
    utf8.replace(utf8.find("UTF-8"), 5, "UTF-16");
    const QString xml = QString::fromStdString(utf8);
    // size() counts 16-bit units, hence the factor 2. The units are in the machine's byte order,
    // while the mark FF FE announces little-endian, so the test presumes a little-endian machine.
    std::string utf16(reinterpret_cast<const char*>(xml.utf16()), xml.size() * 2);
    test::part_named(parts, "xl/worksheets/sheet1.xml").content = "\xFF\xFE" + utf16;
    test::write_zip(path(), parts);
    const auto sheet = test::read_sheet(path());
    ASSERT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(sheet.cells[0].value.text, QStringLiteral("한글"));
}

// A workbook from another program's writer, in the shape spreadsheet
// programs save: shared strings, a styles part, a chart sheet first.
TEST_F(WorkbookTest, WorkbookFromAnotherWriterReadsBack) {
    lxw_workbook* book = workbook_new(path().toUtf8().constData());
    ASSERT_NE(book, nullptr);
    // Added first, so the table has index 1, which read_sheet is given below.
    lxw_chartsheet* charts = workbook_add_chartsheet(book, "Chart");
    lxw_worksheet* table = workbook_add_worksheet(book, "직종별 호봉표");
    lxw_worksheet* hidden = workbook_add_worksheet(book, "Hidden");
    lxw_chart* chart = workbook_add_chart(book, LXW_CHART_COLUMN);
    chart_add_series(chart, nullptr, "='직종별 호봉표'!$B$2:$B$3");
    chartsheet_set_chart(charts, chart);
    worksheet_hide(hidden);
    lxw_format* date_format = workbook_add_format(book);
    format_set_num_format(date_format, "yyyy\"년\" m\"월\" d\"일\"");
    // The library counts rows and columns from 0, so 0, 1 is cell B1.
    worksheet_write_string(table, 0, 1, "관장", nullptr);
    worksheet_write_number(table, 1, 1, 3000000, nullptr);
    // The library does not calculate: the last argument is stored as the formula's result, and
    // that is the value the reader must return.
    worksheet_write_formula_num(table, 2, 1, "=B2+1", nullptr, 3000001);
    lxw_datetime date = {2024, 3, 1, 0, 0, 0};
    // Stored as a serial number; the format alone makes it a date, so this also covers the styles
    // part.
    worksheet_write_datetime(table, 3, 1, &date, date_format);
    worksheet_write_boolean(table, 4, 1, 1, nullptr);
    // A blank with a format is stored as a cell without a value, here D6. It counts as the sixth
    // cell, of kind Empty, and stretches the extent to row 6 and column 4.
    worksheet_write_blank(table, 5, 3, date_format);
    // Writes the file and frees the book, so the pointers above must not be used afterwards.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    const Workbook workbook(path());
    ASSERT_EQ(workbook.sheets().size(), 3u);
    EXPECT_EQ(workbook.sheets()[0].kind, SheetKind::Chartsheet);
    EXPECT_EQ(workbook.sheets()[1].name, QStringLiteral("직종별 호봉표"));
    EXPECT_TRUE(workbook.sheets()[2].hidden);
    const auto sheet = test::read_sheet(path(), 1);
    ASSERT_EQ(sheet.cells.size(), 6u);
    EXPECT_EQ(sheet.cells[0].value.text, QStringLiteral("관장"));
    EXPECT_EQ(sheet.cells[1].value.number, 3000000);
    EXPECT_EQ(sheet.cells[2].value.number, 3000001);
    ASSERT_EQ(sheet.cells[3].value.kind, CellKind::Date);
    EXPECT_EQ(sheet.cells[3].value.date.year, 2024);
    EXPECT_EQ(sheet.cells[3].value.date.day, 1);
    EXPECT_EQ(sheet.cells[4].value.kind, CellKind::Boolean);
    EXPECT_EQ(sheet.cells[5].value.kind, CellKind::Empty);
    EXPECT_EQ(sheet.extent.last_row, 6u);
    EXPECT_EQ(sheet.extent.last_col, 4u);
}

}  // namespace
}  // namespace hobong::xlsx
