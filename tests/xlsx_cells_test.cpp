// Cell values, kinds, positions and extents as the workbook reader delivers them.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "tests/support/temp_dir.h"
#include "tests/support/xlsx_builder.h"

namespace hobong::xlsx {
namespace {

using test::number_cell;
using test::ReadSheet;
using test::row_xml;
using test::text_cell;
using test::worksheet_xml;

// The tests here write sheet XML into a one-sheet workbook in a temporary directory, read it back
// through test::read_sheet and compare the delivered cells and the extent with what was written.
// read() does that round trip, and find() and text_at() then pick cells out of the result by row
// and column, both counted from 1. The cell list and the extent are checked separately because
// they can differ: a value that cannot be read is missing from the list, yet its position may
// still widen the extent.
class CellsTest : public ::testing::Test {
protected:
    // sheet_data is only the row markup, which worksheet_xml wraps, while shared_strings and
    // styles are whole parts and properties is an element such as workbookPr. A second call in the
    // same test overwrites the same book.xlsx, but an earlier ReadSheet stays usable because it is
    // returned by value.
    ReadSheet read(const std::string& sheet_data, const std::string& shared_strings = {},
                   const std::string& styles = {}, const std::string& properties = {}) {
        const QString path = dir_.file("book.xlsx");
        test::WorkbookFixture fixture({{"Sheet1", worksheet_xml(sheet_data)}});
        fixture.shared_strings = shared_strings;
        fixture.styles = styles;
        fixture.properties = properties;
        test::write_workbook(path, fixture);
        return test::read_sheet(path);
    }

    test::TempDir dir_;
};

// A null result means that no cell was delivered at that position, which is not the same as a
// delivered cell of kind Empty. The pointer leads into sheet.cells, so the sheet must outlive it.
// Tests that dereference it at once depend on the cell being there.
const CellValue* find(const ReadSheet& sheet, std::uint32_t row, std::uint32_t col) {
    for (const auto& cell : sheet.cells) {
        if (cell.row == row && cell.col == col) {
            return &cell.value;
        }
    }
    return nullptr;
}

QString text_at(const ReadSheet& sheet, std::uint32_t row, std::uint32_t col) {
    const CellValue* value = find(sheet, row, col);
    if (!value || value->kind != CellKind::Text) {
        // Recording a failure matters here: the null QString returned below compares equal to "",
        // so without it a missing cell would pass a test that expects empty text.
        ADD_FAILURE() << "no text cell at " << row << "," << col;
        return {};
    }
    return value->text;
}

TEST_F(CellsTest, SharedInlineAndRichStringsReadAsPlainTextWithoutPhoneticGuides) {
    const auto sheet = read(
        row_xml(1,
                "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                "<c r=\"C1\" t=\"s\"><v>2</v></c>"
                "<c r=\"D1\" t=\"inlineStr\"><is><r><t>in</t></r><r><rPr><b/></rPr>"
                "<t>line</t></r><rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></is></c>"
                "<c r=\"E1\" t=\"str\"><f>A1&amp;\"!\"</f><v>plain!</v></c>"),
        test::shared_strings_xml({"<t>plain</t>", "<r><t>ri</t></r><r><rPr><i/></rPr><t>ch</t></r>",
                                  "<t>漢字</t><rPh sb=\"0\" eb=\"2\"><t>かんじ</t></rPh>"}));
    EXPECT_EQ(text_at(sheet, 1, 1), "plain");
    // B1 points at index 1, whose two runs "ri" and "ch" are joined without a separator. D1
    // likewise joins "in" and "line" but drops the "x" of its phonetic run.
    EXPECT_EQ(text_at(sheet, 1, 2), "rich");
    EXPECT_EQ(text_at(sheet, 1, 3), QStringLiteral("漢字"));
    EXPECT_EQ(text_at(sheet, 1, 4), "inline");
    // For a formula with a text result the saved value is delivered, not the formula.
    EXPECT_EQ(text_at(sheet, 1, 5), "plain!");
}

TEST_F(CellsTest, EscapedControlCharactersInStringsAreDecoded) {
    const auto sheet = read(row_xml(1,
                                    "<c r=\"A1\" t=\"s\"><v>0</v></c>"
                                    "<c r=\"B1\" t=\"inlineStr\"><is><t>c_x000a_d</t></is></c>"),
                            test::shared_strings_xml({"<t>a_x000D_b _x005F_x000D_</t>"}));
    // _x000D_ stands for a carriage return and _x005F_ for an underscore. The text is decoded once
    // only: the underscore that comes out of _x005F_ must not start a new escape with the x000D_
    // after it, so those characters stay literal.
    EXPECT_EQ(text_at(sheet, 1, 1), "a\rb _x000D_");
    // Hexadecimal digits in lower case are accepted too, and inline strings are decoded like
    // shared ones.
    EXPECT_EQ(text_at(sheet, 1, 2), "c\nd");
}

TEST_F(CellsTest, EmptySharedStringEntriesKeepTheirIndex) {
    const auto sheet =
        read(row_xml(1,
                     "<c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" t=\"s\"><v>2</v></c>"
                     "<c r=\"C1\" t=\"s\"><v>3</v></c>"),
             "<sst xmlns=\"" + test::main_namespace() +
                 "\"><si><t>a</t></si><si/><si><t/></si><si><t>d</t></si></sst>");
    // Index 1 is an entry with no children and index 2 one with an empty t element. If the reader
    // dropped either of them, index 3 would no longer lead to "d".
    EXPECT_EQ(text_at(sheet, 1, 1), "");
    EXPECT_EQ(text_at(sheet, 1, 2), "");
    EXPECT_EQ(text_at(sheet, 1, 3), "d");
}

TEST_F(CellsTest, NumbersFormattedAsDatesOrDurationsComeAsSuch) {
    // Cell formats: 0 General, 1 built-in 14, 2 "yyyy-mm-dd", 3 East Asian 31,
    // 4 "[h]:mm", 5 a quoted "d" in a number format, 6 built-in 46 [h]:mm:ss.
    const std::string styles =
        test::styles_xml({{164, "yyyy\\-mm\\-dd"}, {165, "[h]:mm"}, {166, "&quot;d&quot;0.00"}},
                         {0, 14, 164, 31, 165, 166, 46});
    // The last argument of number_cell is an index into the cell format list above, not a number
    // format id: index 2 leads to id 164 and so to the custom date format.
    const auto sheet =
        read(row_xml(1, number_cell("A1", "45000", 0) + number_cell("B1", "45000", 1) +
                            number_cell("C1", "45000.75", 2) + number_cell("D1", "45000", 3) +
                            number_cell("E1", "1.5", 4) + number_cell("F1", "45000", 5) +
                            number_cell("G1", "-0.25", 6) + number_cell("H1", "0.5", 1)),
             {}, styles);
    // Stops the test when a cell is missing, before the lookups below dereference a null pointer.
    ASSERT_EQ(sheet.cells.size(), 8u);
    EXPECT_EQ(find(sheet, 1, 1)->kind, CellKind::Number);
    // The three columns hold the same day but are recognised as dates by different routes: a
    // built-in id, a custom format code and an East Asian built-in id.
    for (const std::uint32_t col : {2u, 3u, 4u}) {
        const CellValue& value = *find(sheet, 1, col);
        ASSERT_EQ(value.kind, CellKind::Date) << "column " << col;
        EXPECT_EQ(value.date.year, 2023);
        EXPECT_EQ(value.date.month, 3);
        EXPECT_EQ(value.date.day, 15);
        EXPECT_TRUE(value.date.has_date);
        // A whole serial such as 45000 still counts as having a time, namely midnight, since a
        // number cannot tell "no time" from 00:00.
        EXPECT_TRUE(value.date.has_time);
    }
    // The fraction is the share of the day: 0.75 * 24 = 18.
    EXPECT_EQ(find(sheet, 1, 3)->date.hour, 18);
    // 1.5 days is split into 1 day and 0.5 * 86400 = 43200 seconds.
    const CellValue& duration = *find(sheet, 1, 5);
    ASSERT_EQ(duration.kind, CellKind::Duration);
    EXPECT_EQ(duration.duration.days, 1);
    EXPECT_EQ(duration.duration.seconds, 43200);
    // A letter d inside quotes is literal text in a format code and must not turn the number into
    // a date.
    EXPECT_EQ(find(sheet, 1, 6)->kind, CellKind::Number);
    // Days are rounded down, so the seconds are never negative here: -0.25 becomes -1 day plus
    // 0.75 * 86400 = 64800 seconds.
    const CellValue& negative = *find(sheet, 1, 7);
    ASSERT_EQ(negative.kind, CellKind::Duration);
    EXPECT_EQ(negative.duration.days, -1);
    EXPECT_EQ(negative.duration.seconds, 64800);
    // This cell has the same date format as B1, but 0.5 has no whole day, so only the time is
    // reported: 0.5 * 24 = 12 o'clock.
    const CellValue& time_only = *find(sheet, 1, 8);
    ASSERT_EQ(time_only.kind, CellKind::Date);
    EXPECT_FALSE(time_only.date.has_date);
    EXPECT_EQ(time_only.date.hour, 12);
}

TEST_F(CellsTest, The1904DateSystemCountsFromItsOwnEpoch) {
    const auto sheet = read(row_xml(1, number_cell("A1", "1", 1)), {},
                            test::styles_xml({}, {0, 14}), "<workbookPr date1904=\"1\"/>");
    // In this system serial 0 is 1 January 1904, so serial 1 is the day after. Read with the
    // default epoch, the same cell would land in 1900.
    const CellValue& value = *find(sheet, 1, 1);
    ASSERT_EQ(value.kind, CellKind::Date);
    EXPECT_EQ(value.date.year, 1904);
    EXPECT_EQ(value.date.month, 1);
    EXPECT_EQ(value.date.day, 2);
}

TEST_F(CellsTest, FormulaWithoutSavedValueIsEmptyAndOneWithAValueCountsByIt) {
    const auto sheet =
        read(row_xml(1, "<c r=\"A1\"><f>B1*2</f></c><c r=\"B1\"><f>1+1</f><v>2</v></c>"));
    // A formula without a saved value is still delivered as a cell, and nothing is calculated in
    // its place: A1 stays Empty although B1*2 could be worked out as 4.
    ASSERT_EQ(sheet.cells.size(), 2u);
    EXPECT_EQ(find(sheet, 1, 1)->kind, CellKind::Empty);
    EXPECT_EQ(find(sheet, 1, 2)->kind, CellKind::Number);
    EXPECT_EQ(find(sheet, 1, 2)->number, 2);
}

TEST_F(CellsTest, BooleanErrorAndIsoDateCells) {
    const auto sheet =
        read(row_xml(1,
                     "<c r=\"A1\" t=\"b\"><v>1</v></c><c r=\"B1\" t=\"b\"><v>0</v></c>"
                     "<c r=\"C1\" t=\"e\"><v>#N/A</v></c>"
                     "<c r=\"D1\" t=\"d\"><v>2024-02-29</v></c>"
                     "<c r=\"E1\" t=\"d\"><v>2024-02-29T08:30:15.25</v></c>"
                     "<c r=\"F1\" t=\"d\"><v>08:30:00</v></c>"));
    ASSERT_EQ(sheet.cells.size(), 6u);
    EXPECT_EQ(find(sheet, 1, 1)->kind, CellKind::Boolean);
    EXPECT_TRUE(find(sheet, 1, 1)->boolean);
    EXPECT_FALSE(find(sheet, 1, 2)->boolean);
    EXPECT_EQ(find(sheet, 1, 3)->kind, CellKind::Error);
    EXPECT_EQ(find(sheet, 1, 3)->text, "#N/A");
    const DateTime date_only = find(sheet, 1, 4)->date;
    EXPECT_EQ(find(sheet, 1, 4)->kind, CellKind::Date);
    EXPECT_TRUE(date_only.has_date);
    // ISO text shows whether a time was written, so has_time is false here, unlike for a whole
    // serial number under a date format.
    EXPECT_FALSE(date_only.has_time);
    EXPECT_EQ(date_only.day, 29);
    const DateTime both = find(sheet, 1, 5)->date;
    EXPECT_TRUE(both.has_date && both.has_time);
    EXPECT_EQ(both.second, 15);
    // The fraction .25 of a second is kept apart from the whole seconds, as 250000 microseconds.
    EXPECT_EQ(both.microsecond, 250000);
    const DateTime time_only = find(sheet, 1, 6)->date;
    EXPECT_FALSE(time_only.has_date);
    EXPECT_EQ(time_only.hour, 8);
    EXPECT_EQ(time_only.minute, 30);
}

TEST_F(CellsTest, NumberStoredAsPlainDigitsIsMarkedIntegral) {
    const auto sheet = read(row_xml(1, number_cell("A1", "3") + number_cell("B1", "-12") +
                                           number_cell("C1", "3.0") + number_cell("D1", "1E3")));
    EXPECT_TRUE(find(sheet, 1, 1)->integral_text);
    EXPECT_TRUE(find(sheet, 1, 2)->integral_text);
    EXPECT_EQ(find(sheet, 1, 2)->number, -12);
    // The flag depends on how the number is spelled, not on its value: "3.0" equals 3 and "1E3"
    // equals 1000, yet neither consists of plain digits.
    EXPECT_FALSE(find(sheet, 1, 3)->integral_text);
    EXPECT_FALSE(find(sheet, 1, 4)->integral_text);
    EXPECT_EQ(find(sheet, 1, 4)->number, 1000);
}

TEST_F(CellsTest, NumberCellsTakeOneSignAndTheNearestDouble) {
    // Underflow and overflow are treated differently: 1e-400 is nearest to zero and is kept, with
    // its sign, while 1e400 has no finite double and its cell is skipped.
    const struct {
        const char* stored;
        std::optional<double> number;  // nothing: the cell is skipped
    } cases[] = {
        {"+5", 5},
        {" 7 ", 7},
        {".5", 0.5},
        {"5.", 5},
        {"1e-400", 0},
        {"-1e-400", -0.0},
        {"+-5", {}},
        {"-+5", {}},
        {"--5", {}},
        {"1e400", {}},
        {"1e", {}},
        {"1e-400x", {}},
        {"inf", {}},
        {"nan", {}},
        {"0x10", {}},
        {"1 5", {}},
        // Too large for a double, whatever the exponent's sign says.
        {"0.5e+400", {}},
        {".5e+999", {}},
        {"5e+99999999999999999999999", {}},
    };
    std::string cells;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Case i is stored in column A of row i + 1, where the second loop looks for it. All the
        // cells sit in one row element without a number, so it is the reference of the cell that
        // decides its row.
        cells += number_cell(test::column_letters(1) + std::to_string(i + 1), cases[i].stored);
    }
    const auto sheet = read("<row>" + cells + "</row>");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const CellValue* value = find(sheet, static_cast<std::uint32_t>(i + 1), 1);
        // Checks both directions: a good number must be delivered and a bad one must leave no cell
        // at all.
        ASSERT_EQ(value != nullptr, cases[i].number.has_value()) << cases[i].stored;
        if (value) {
            EXPECT_EQ(value->number, *cases[i].number) << cases[i].stored;
            // 0.0 and -0.0 compare equal, so the sign of the zero read from "-1e-400" needs a
            // check of its own.
            EXPECT_EQ(std::signbit(value->number), std::signbit(*cases[i].number))
                << cases[i].stored;
        }
    }
}

TEST_F(CellsTest, CellsAndRowsWithoutReferenceFollowThePreviousOne) {
    const auto sheet = read(
        "<row r=\"3\"><c r=\"B3\"><v>1</v></c><c><v>2</v></c></row>"
        "<row><c><v>3</v></c><c r=\"E4\"><v>4</v></c><c><v>5</v></c></row>");
    ASSERT_EQ(sheet.cells.size(), 5u);
    // The cell after B3 has no reference and takes the next column, C. The row without a number
    // follows row 3, so its first cell is A4, and the cell after E4 is F4, which is column 6.
    EXPECT_EQ(find(sheet, 3, 3)->number, 2);
    EXPECT_EQ(find(sheet, 4, 1)->number, 3);
    EXPECT_EQ(find(sheet, 4, 6)->number, 5);
    EXPECT_EQ(sheet.extent.last_row, 4u);
    EXPECT_EQ(sheet.extent.last_col, 6u);
}

TEST_F(CellsTest, FormattedEmptyCellExtendsTheExtentButABareRowDoesNot) {
    const auto sheet = read(row_xml(1, text_cell("A1", "a")) + row_xml(2, "<c r=\"C2\" s=\"1\"/>") +
                            "<row r=\"9\" ht=\"30\" customHeight=\"1\"/>");
    // C2 has a style but no value and still widens the extent to row 2, column 3. Row 9 has only a
    // height and leaves it alone.
    EXPECT_EQ(sheet.extent.last_row, 2u);
    EXPECT_EQ(sheet.extent.last_col, 3u);
    ASSERT_NE(find(sheet, 2, 3), nullptr);
    EXPECT_EQ(find(sheet, 2, 3)->kind, CellKind::Empty);
}

TEST_F(CellsTest, SheetWithoutCellsHasExtentOneByOne) {
    const auto sheet = read("");
    EXPECT_TRUE(sheet.cells.empty());
    // The smallest extent is one cell, so code that uses it never meets a zero size.
    EXPECT_EQ(sheet.extent.last_row, 1u);
    EXPECT_EQ(sheet.extent.last_col, 1u);
}

TEST_F(CellsTest, CellInTheLastColumnAndRowIsKeptSparse) {
    const auto sheet = read(row_xml(1048576, number_cell("XFD1048576", "7")));
    // XFD is column 24 * 676 + 6 * 26 + 4 = 16384. Only the stored cell is delivered, with none
    // made up for the empty grid before it.
    ASSERT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(sheet.extent.last_row, 1048576u);
    EXPECT_EQ(sheet.extent.last_col, 16384u);
}

TEST_F(CellsTest, CellsBeyondTheGridAreSkippedAndLeftOutOfTheExtent) {
    const auto sheet = read(row_xml(1, number_cell("B1", "1") + number_cell("XFE1", "2")) +
                            "<row r=\"1048577\">" + number_cell("A1048577", "3") +
                            "<c><v>4</v></c></row>" + row_xml(2, number_cell("A0", "5")));
    // Only B1 remains: XFE is column 16385, one too far, row 1048577 is beyond the last row even
    // for the cell without a reference, and A0 names no row. The A0 cell does not count for row 2
    // either, although its row element is numbered 2.
    ASSERT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(find(sheet, 1, 2)->number, 1);
    EXPECT_EQ(sheet.extent.last_row, 1u);
    EXPECT_EQ(sheet.extent.last_col, 2u);
}

TEST_F(CellsTest, UnreadableValuesAreSkippedButTheirCellsCountForTheExtent) {
    const auto sheet =
        read(row_xml(1, number_cell("A1", "1")) +
                 row_xml(2,
                         "<c r=\"B2\" t=\"s\"><v>5</v></c><c r=\"C2\"><v>abc</v></c>"
                         "<c r=\"D2\" t=\"b\"><v>2</v></c><c r=\"E2\" t=\"d\"><v>2023-02-29</v></c>"
                         "<c r=\"F2\"><v>1e999</v></c><c r=\"G2\" t=\"x\"><v>1</v></c>") +
                 row_xml(3, number_cell("H3", "-1", 1)),
             test::shared_strings_xml({"<t>only</t>"}), test::styles_xml({}, {0, 14}));
    // Row 2 holds, in order, an index beyond the single shared string, text in a number cell, a
    // boolean that is neither 0 nor 1, a 29 February in a common year, an overflowing number and
    // an unknown cell type. H3 is a negative number under a date format. Each is skipped, but H3
    // still sets the extent to row 3, column 8.
    ASSERT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(sheet.extent.last_row, 3u);
    EXPECT_EQ(sheet.extent.last_col, 8u);
}

}  // namespace
}  // namespace hobong::xlsx
