// The template workbook: its stored parts and reading it back (its write
// failures: template_save_test.cpp).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

#include "app/salary_table.h"
#include "tests/support/file_bytes.h"
#include "tests/support/qt_printers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xlsx_builder.h"

namespace hobong {
namespace {

using test::read_zip_part;
using test::TempDir;

// Checks what make_template stores by searching the raw workbook and sheet XML, then how the
// result reads back through xlsx::Workbook and read_table. Every test makes its own template in
// its own TempDir, so their order does not matter. matches pulls tags out of the XML, and cell_ref
// gives the cell references that expected and found cells are compared by. Where salaries are
// needed, fill_every_salary edits the stored sheet part between make_template and read_table.
const char* const SHEET_PART = "xl/worksheets/sheet1.xml";

// Both numbers count from 1, so row 2, column 10 gives J2. The column is a single letter counted
// on from A, which holds for columns 1 to 26 only.
QString cell_ref(int row, int col) {
    return QChar(QLatin1Char('A' + col - 1)) + QString::number(row);
}

// Returns the full text of each match in document order, not its capture groups.
QStringList matches(const std::string& xml, const QString& pattern) {
    QStringList found;
    auto it = QRegularExpression(pattern).globalMatch(QString::fromStdString(xml));
    while (it.hasNext()) {
        found.append(it.next().captured(0));
    }
    return found;
}

// The template with every salary cell filled: row r, column c holds r * 1000 + c.
void fill_every_salary(const QString& path) {
    std::string xml = read_zip_part(path, SHEET_PART);
    for (int row = 2; row <= MAX_STEP + 1; ++row) {
        // The quote after the number keeps the search for row 2 from stopping at row 20.
        const std::size_t start = xml.find("<row r=\"" + std::to_string(row) + "\"");
        // On failure this leaves the helper before the part is replaced, but the calling test
        // carries on.
        ASSERT_NE(start, std::string::npos) << "row " << row;
        std::string cells;
        for (int col = 2; col <= 10; ++col) {
            // The value names its own cell, so a swapped row or column would show in the result.
            cells += test::number_cell(cell_ref(row, col).toStdString(),
                                       std::to_string(row * 1000 + col));
        }
        // Going in just before the row's closing tag puts columns B to J after the label in A,
        // keeping the cells in column order.
        xml.insert(xml.find("</row>", start), cells);
    }
    test::replace_zip_parts(path, {{SHEET_PART, xml}});
}

TEST(Template, StoresOneSheetNamedForTheTable) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("양식.xlsx"));
    make_template(path);
    const QStringList sheets = matches(read_zip_part(path, "xl/workbook.xml"), "<sheet [^>]*>");
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets[0].contains(QStringLiteral("name=\"직종별 호봉표\"")))
        << sheets[0].toStdString();
}

TEST(Template, StoresFortyOneTextCellsWithoutStyle) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("양식.xlsx"));
    make_template(path);
    const std::string xml = read_zip_part(path, SHEET_PART);
    std::set<QString> expected_refs;
    for (int col = 1; col <= 10; ++col) {
        expected_refs.insert(cell_ref(1, col));
    }
    for (int row = 2; row <= 32; ++row) {
        expected_refs.insert(cell_ref(row, 1));
    }
    std::set<QString> refs;
    // The space after c keeps the col and cols tags out.
    for (const QString& cell : matches(xml, "<c [^>]*>")) {
        EXPECT_TRUE(cell.contains(QStringLiteral("t=\"s\""))) << cell.toStdString();
        EXPECT_FALSE(cell.contains(QStringLiteral(" s="))) << cell.toStdString();
        refs.insert(QRegularExpression("r=\"([A-Z]+[0-9]+)\"").match(cell).captured(1));
    }
    EXPECT_EQ(refs, expected_refs);
    // The set above would hide a cell stored twice, so the tags are counted too: 10 headings plus
    // 31 step labels make 41.
    EXPECT_EQ(matches(xml, "<c ").size(), 41);
    EXPECT_EQ(xml.find("<f>"), std::string::npos);
}

TEST(Template, StoresColumnWidthsOfExactly12And16) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("양식.xlsx"));
    make_template(path);
    const QStringList cols = matches(read_zip_part(path, SHEET_PART), "<col [^>]*>");
    ASSERT_EQ(cols.size(), 2) << cols.join(' ').toStdString();
    // The closing quote after 12 rules out a padded width such as 12.71.
    EXPECT_TRUE(cols[0].contains(QStringLiteral("min=\"1\" max=\"1\" width=\"12\"")))
        << cols[0].toStdString();
    EXPECT_TRUE(cols[1].contains(QStringLiteral("min=\"2\" max=\"10\" width=\"16\"")))
        << cols[1].toStdString();
}

TEST(Template, ReadsBackAsHeadingsAndStepLabels) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("양식.xlsx"));
    make_template(path);
    const xlsx::Workbook workbook(path);
    ASSERT_EQ(workbook.sheets().size(), 1u);
    EXPECT_EQ(workbook.sheets()[0].name, SHEET_NAME);
    std::map<QString, QString> texts;
    const xlsx::SheetExtent extent =
        workbook.read_cells(0, [&](std::uint32_t row, std::uint32_t col, const xlsx::CellValue& v) {
            EXPECT_EQ(v.kind, xlsx::CellKind::Text) << row << ":" << col;
            texts[cell_ref(static_cast<int>(row), static_cast<int>(col))] = v.text;
        });
    std::map<QString, QString> expected = {{QStringLiteral("A1"), QStringLiteral("호봉")}};
    for (int i = 0; i < JOB_TYPES.size(); ++i) {
        // Column A holds the step labels, so job 0 starts in column 2 (B).
        expected[cell_ref(1, i + 2)] = JOB_TYPES[i];
    }
    for (int step = 1; step <= MAX_STEP; ++step) {
        // Row 1 holds the headings, so step 31 sits in row 32.
        expected[cell_ref(step + 1, 1)] = QString::number(step) + QStringLiteral("호봉");
    }
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(extent.last_row, 32u);
    EXPECT_EQ(extent.last_col, 10u);
}

TEST(Template, UnfilledFailsForWantOfSalaries) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("양식.xlsx"));
    make_template(path);
    try {
        read_table(path);
        FAIL() << "an unfilled template was read";
    } catch (const ReadError& error) {
        EXPECT_EQ(
            error.message(),
            QStringLiteral("기본급 값을 하나도 읽지 못했습니다. 칸이 비어있는지 확인해 주세요."));
    }
}

TEST(Template, FilledInEveryCellGivesNineJobsAnd279Values) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("양식.xlsx"));
    make_template(path);
    fill_every_salary(path);
    const auto [jobs, data] = read_table(path);
    EXPECT_EQ(jobs, JOB_TYPES);
    // 9 jobs times 31 steps make 279.
    EXPECT_EQ(data.size(), 279u);
    // Job 0, step 1 lies in row 2, column 2: 2 * 1000 + 2 = 2002. The last job and step lie in row
    // 32, column 10, giving 32010.
    EXPECT_EQ(data.at({JOB_TYPES[0], 1}), 2002);
    EXPECT_EQ(data.at({JOB_TYPES[8], 31}), 32010);
}

TEST(Template, KeepsAPathWithoutExtension) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("양식"));
    make_template(path);
    EXPECT_TRUE(QFile::exists(path));
    // Listing the folder shows that no extension was added and no second file was left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("양식")});
}

TEST(Template, ReplacesAnExistingFile) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("양식.xlsx"));
    // These bytes are not a workbook, so the sheet found below can only come from the new
    // template.
    test::write_bytes(path, QByteArray(100000, 'x'));
    make_template(path);
    EXPECT_EQ(xlsx::Workbook(path).sheets().size(), 1u);
}

}  // namespace
}  // namespace hobong
