// Cell values, kinds, positions and extents as the workbook reader delivers them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "tests/support/named_row.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xlsx_builder.h"

namespace hobong::xlsx {
namespace {

using test::number_cell;
using test::ReadSheet;
using test::row_xml;
using test::text_cell;
using test::worksheet_xml;

// Writes a one-sheet workbook into a fresh folder and reads its cells back.
ReadSheet read(const std::string& sheet_data, const std::string& shared_strings = {},
               const std::string& styles = {}, const std::string& properties = {}) {
    const test::TempDir dir;
    const QString path = dir.file("book.xlsx");
    test::WorkbookFixture fixture({{"Sheet1", worksheet_xml(sheet_data)}});
    fixture.shared_strings = shared_strings;
    fixture.styles = styles;
    fixture.properties = properties;
    test::write_workbook(path, fixture);
    return test::read_sheet(path);
}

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
        ADD_FAILURE() << "no text cell at " << row << "," << col;
        return {};
    }
    return value->text;
}

TEST(CellsTest, SharedInlineAndRichStringsReadAsPlainTextWithoutPhoneticGuides) {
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
    EXPECT_EQ(text_at(sheet, 1, 2), "rich");
    EXPECT_EQ(text_at(sheet, 1, 3), QStringLiteral("漢字"));
    EXPECT_EQ(text_at(sheet, 1, 4), "inline");
    EXPECT_EQ(text_at(sheet, 1, 5), "plain!");
}

TEST(CellsTest, EscapedControlCharactersInStringsAreDecoded) {
    const auto sheet = read(row_xml(1,
                                    "<c r=\"A1\" t=\"s\"><v>0</v></c>"
                                    "<c r=\"B1\" t=\"inlineStr\"><is><t>c_x000a_d</t></is></c>"),
                            test::shared_strings_xml({"<t>a_x000D_b _x005F_x000D_</t>"}));
    EXPECT_EQ(text_at(sheet, 1, 1), "a\rb _x000D_");
    EXPECT_EQ(text_at(sheet, 1, 2), "c\nd");
}

TEST(CellsTest, EmptySharedStringEntriesKeepTheirIndex) {
    const auto sheet =
        read(row_xml(1,
                     "<c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" t=\"s\"><v>2</v></c>"
                     "<c r=\"C1\" t=\"s\"><v>3</v></c>"),
             "<sst xmlns=\"" + test::main_namespace() +
                 "\"><si><t>a</t></si><si/><si><t/></si><si><t>d</t></si></sst>");
    EXPECT_EQ(text_at(sheet, 1, 1), "");
    EXPECT_EQ(text_at(sheet, 1, 2), "");
    EXPECT_EQ(text_at(sheet, 1, 3), "d");
}

// One sheet of numbers in every kind of format, read once for all the tests
// that look at its cells.
class FormattedNumbersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Cell formats: 0 General, 1 built-in 14, 2 "yyyy-mm-dd", 3 East Asian 31,
        // 4 "[h]:mm", 5 a quoted "d" in a number format, 6 built-in 46 [h]:mm:ss.
        const std::string styles =
            test::styles_xml({{164, "yyyy\\-mm\\-dd"}, {165, "[h]:mm"}, {166, "&quot;d&quot;0.00"}},
                             {0, 14, 164, 31, 165, 166, 46});
        sheet_ =
            read(row_xml(1, number_cell("A1", "45000", 0) + number_cell("B1", "45000", 1) +
                                number_cell("C1", "45000.75", 2) + number_cell("D1", "45000", 3) +
                                number_cell("E1", "1.5", 4) + number_cell("F1", "45000", 5) +
                                number_cell("G1", "-0.25", 6) + number_cell("H1", "0.5", 1)),
                 {}, styles);
    }

    static void TearDownTestSuite() { sheet_ = {}; }

    static inline ReadSheet sheet_;
};

TEST_F(FormattedNumbersTest, NumbersFormattedAsDatesOrDurationsComeAsSuch) {
    const ReadSheet& sheet = sheet_;
    ASSERT_EQ(sheet.cells.size(), 8u);
    EXPECT_EQ(find(sheet, 1, 1)->kind, CellKind::Number);
    EXPECT_EQ(find(sheet, 1, 3)->date.hour, 18);
    const CellValue& duration = *find(sheet, 1, 5);
    ASSERT_EQ(duration.kind, CellKind::Duration);
    EXPECT_EQ(duration.duration.days, 1);
    EXPECT_EQ(duration.duration.seconds, 43200);
    EXPECT_EQ(find(sheet, 1, 6)->kind, CellKind::Number);
    const CellValue& negative = *find(sheet, 1, 7);
    ASSERT_EQ(negative.kind, CellKind::Duration);
    EXPECT_EQ(negative.duration.days, -1);
    EXPECT_EQ(negative.duration.seconds, 64800);
    const CellValue& time_only = *find(sheet, 1, 8);
    ASSERT_EQ(time_only.kind, CellKind::Date);
    EXPECT_FALSE(time_only.date.has_date);
    EXPECT_EQ(time_only.date.hour, 12);
}

struct DateColumnCase : test::NamedRow {
    std::uint32_t col;
};

class FormattedAsDateTest : public FormattedNumbersTest,
                            public ::testing::WithParamInterface<DateColumnCase> {};

TEST_P(FormattedAsDateTest, ComesAsTheDateAndTimeOfTheSerial) {
    const std::uint32_t col = GetParam().col;
    const CellValue* found = find(sheet_, 1, col);
    ASSERT_NE(found, nullptr) << "column " << col;
    const CellValue& value = *found;
    ASSERT_EQ(value.kind, CellKind::Date) << "column " << col;
    EXPECT_EQ(value.date.year, 2023);
    EXPECT_EQ(value.date.month, 3);
    EXPECT_EQ(value.date.day, 15);
    EXPECT_TRUE(value.date.has_date);
    EXPECT_TRUE(value.date.has_time);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormattedAsDateTest,
                         ::testing::Values(DateColumnCase{"builtin_14", 2},
                                           DateColumnCase{"custom_yyyy_mm_dd", 3},
                                           DateColumnCase{"east_asian_31", 4}),
                         test::row_name);

TEST(CellsTest, The1904DateSystemCountsFromItsOwnEpoch) {
    const auto sheet = read(row_xml(1, number_cell("A1", "1", 1)), {},
                            test::styles_xml({}, {0, 14}), "<workbookPr date1904=\"1\"/>");
    const CellValue& value = *find(sheet, 1, 1);
    ASSERT_EQ(value.kind, CellKind::Date);
    EXPECT_EQ(value.date.year, 1904);
    EXPECT_EQ(value.date.month, 1);
    EXPECT_EQ(value.date.day, 2);
}

TEST(CellsTest, FormulaWithoutSavedValueIsEmptyAndOneWithAValueCountsByIt) {
    const auto sheet =
        read(row_xml(1, "<c r=\"A1\"><f>B1*2</f></c><c r=\"B1\"><f>1+1</f><v>2</v></c>"));
    ASSERT_EQ(sheet.cells.size(), 2u);
    EXPECT_EQ(find(sheet, 1, 1)->kind, CellKind::Empty);
    EXPECT_EQ(find(sheet, 1, 2)->kind, CellKind::Number);
    EXPECT_EQ(find(sheet, 1, 2)->number, 2);
}

TEST(CellsTest, BooleanErrorAndIsoDateCells) {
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
    EXPECT_FALSE(date_only.has_time);
    EXPECT_EQ(date_only.day, 29);
    const DateTime both = find(sheet, 1, 5)->date;
    EXPECT_TRUE(both.has_date && both.has_time);
    EXPECT_EQ(both.second, 15);
    EXPECT_EQ(both.microsecond, 250000);
    const DateTime time_only = find(sheet, 1, 6)->date;
    EXPECT_FALSE(time_only.has_date);
    EXPECT_EQ(time_only.hour, 8);
    EXPECT_EQ(time_only.minute, 30);
}

TEST(CellsTest, NumberStoredAsPlainDigitsIsMarkedIntegral) {
    const auto sheet = read(row_xml(1, number_cell("A1", "3") + number_cell("B1", "-12") +
                                           number_cell("C1", "3.0") + number_cell("D1", "1E3")));
    EXPECT_TRUE(find(sheet, 1, 1)->integral_text);
    EXPECT_TRUE(find(sheet, 1, 2)->integral_text);
    EXPECT_EQ(find(sheet, 1, 2)->number, -12);
    EXPECT_FALSE(find(sheet, 1, 3)->integral_text);
    EXPECT_FALSE(find(sheet, 1, 4)->integral_text);
    EXPECT_EQ(find(sheet, 1, 4)->number, 1000);
}

struct NumberCase : test::NamedRow {
    const char* stored;
    std::optional<double> number;  // nothing: the cell is skipped
};

constexpr NumberCase NUMBER_CASES[] = {
    {"plus_sign", "+5", 5},
    {"blanks_around", " 7 ", 7},
    {"no_digit_before_point", ".5", 0.5},
    {"no_digit_after_point", "5.", 5},
    {"underflow", "1e-400", 0},
    {"negative_underflow", "-1e-400", -0.0},
    {"plus_then_minus", "+-5", {}},
    {"minus_then_plus", "-+5", {}},
    {"two_minus_signs", "--5", {}},
    {"overflow", "1e400", {}},
    {"exponent_without_digits", "1e", {}},
    {"trailing_letter", "1e-400x", {}},
    {"inf", "inf", {}},
    {"nan", "nan", {}},
    {"hexadecimal", "0x10", {}},
    {"blank_inside", "1 5", {}},
    // Too large for a double, whatever the exponent's sign says.
    {"fraction_overflow", "0.5e+400", {}},
    {"point_fraction_overflow", ".5e+999", {}},
    {"exponent_beyond_any_integer", "5e+99999999999999999999999", {}},
};

// The sheet's row of a case: one row for each, in the order of the table.
std::uint32_t row_of(const NumberCase& number_case) {
    const auto* found = std::find_if(
        std::begin(NUMBER_CASES), std::end(NUMBER_CASES),
        [&](const NumberCase& c) { return std::string_view(c.name) == number_case.name; });
    return static_cast<std::uint32_t>(found - std::begin(NUMBER_CASES) + 1);
}

// Every number case in one sheet, a cell of column A for each, in one row
// element without a reference; read once for all of them.
class NumberCellTest : public ::testing::TestWithParam<NumberCase> {
protected:
    static void SetUpTestSuite() {
        std::string cells;
        for (std::size_t i = 0; i < std::size(NUMBER_CASES); ++i) {
            cells += number_cell(test::column_letters(1) + std::to_string(i + 1),
                                 NUMBER_CASES[i].stored);
        }
        sheet_ = read("<row>" + cells + "</row>");
    }

    static void TearDownTestSuite() { sheet_ = {}; }

    static inline ReadSheet sheet_;
};

TEST_P(NumberCellTest, TakesOneSignAndTheNearestDouble) {
    const NumberCase& c = GetParam();
    const CellValue* value = find(sheet_, row_of(c), 1);
    ASSERT_EQ(value != nullptr, c.number.has_value()) << c.stored;
    if (value) {
        EXPECT_EQ(value->number, *c.number) << c.stored;
        EXPECT_EQ(std::signbit(value->number), std::signbit(*c.number)) << c.stored;
    }
}

INSTANTIATE_TEST_SUITE_P(Stored, NumberCellTest, ::testing::ValuesIn(NUMBER_CASES), test::row_name);

TEST(CellsTest, CellsAndRowsWithoutReferenceFollowThePreviousOne) {
    const auto sheet = read(
        "<row r=\"3\"><c r=\"B3\"><v>1</v></c><c><v>2</v></c></row>"
        "<row><c><v>3</v></c><c r=\"E4\"><v>4</v></c><c><v>5</v></c></row>");
    ASSERT_EQ(sheet.cells.size(), 5u);
    EXPECT_EQ(find(sheet, 3, 3)->number, 2);
    EXPECT_EQ(find(sheet, 4, 1)->number, 3);
    EXPECT_EQ(find(sheet, 4, 6)->number, 5);
    EXPECT_EQ(sheet.extent.last_row, 4u);
    EXPECT_EQ(sheet.extent.last_col, 6u);
}

TEST(CellsTest, FormattedEmptyCellExtendsTheExtentButABareRowDoesNot) {
    const auto sheet = read(row_xml(1, text_cell("A1", "a")) + row_xml(2, "<c r=\"C2\" s=\"1\"/>") +
                            "<row r=\"9\" ht=\"30\" customHeight=\"1\"/>");
    EXPECT_EQ(sheet.extent.last_row, 2u);
    EXPECT_EQ(sheet.extent.last_col, 3u);
    ASSERT_NE(find(sheet, 2, 3), nullptr);
    EXPECT_EQ(find(sheet, 2, 3)->kind, CellKind::Empty);
}

TEST(CellsTest, SheetWithoutCellsHasExtentOneByOne) {
    const auto sheet = read("");
    EXPECT_TRUE(sheet.cells.empty());
    EXPECT_EQ(sheet.extent.last_row, 1u);
    EXPECT_EQ(sheet.extent.last_col, 1u);
}

TEST(CellsTest, CellInTheLastColumnAndRowIsKeptSparse) {
    const auto sheet = read(row_xml(1048576, number_cell("XFD1048576", "7")));
    ASSERT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(sheet.extent.last_row, 1048576u);
    EXPECT_EQ(sheet.extent.last_col, 16384u);
}

TEST(CellsTest, CellsBeyondTheGridAreSkippedAndLeftOutOfTheExtent) {
    const auto sheet = read(row_xml(1, number_cell("B1", "1") + number_cell("XFE1", "2")) +
                            "<row r=\"1048577\">" + number_cell("A1048577", "3") +
                            "<c><v>4</v></c></row>" + row_xml(2, number_cell("A0", "5")));
    ASSERT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(find(sheet, 1, 2)->number, 1);
    EXPECT_EQ(sheet.extent.last_row, 1u);
    EXPECT_EQ(sheet.extent.last_col, 2u);
}

TEST(CellsTest, UnreadableValuesAreSkippedButTheirCellsCountForTheExtent) {
    const auto sheet =
        read(row_xml(1, number_cell("A1", "1")) +
                 row_xml(2,
                         "<c r=\"B2\" t=\"s\"><v>5</v></c><c r=\"C2\"><v>abc</v></c>"
                         "<c r=\"D2\" t=\"b\"><v>2</v></c><c r=\"E2\" t=\"d\"><v>2023-02-29</v></c>"
                         "<c r=\"F2\"><v>1e999</v></c><c r=\"G2\" t=\"x\"><v>1</v></c>") +
                 row_xml(3, number_cell("H3", "-1", 1)),
             test::shared_strings_xml({"<t>only</t>"}), test::styles_xml({}, {0, 14}));
    ASSERT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(sheet.extent.last_row, 3u);
    EXPECT_EQ(sheet.extent.last_col, 8u);
}

}  // namespace
}  // namespace hobong::xlsx
