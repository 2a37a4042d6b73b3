/*
 * Makes test workbooks with libxlsxwriter. The callback form creates the file, lets the caller
 * fill it and closes it; the other two writers go through it, one adding cells from a grid, the
 * other adding a blank sheet whose part is then replaced in the finished ZIP. table_rows builds
 * such a grid from salary data and touches no file.
 */
#include "tests/support/xlsx_writer.h"

#include <gtest/gtest.h>

#include "app/paths.h"
#include "tests/support/xlsx_builder.h"

namespace hobong::test {

void write_workbook(const QString& path, const std::function<void(lxw_workbook*)>& build) {
    lxw_workbook* workbook = workbook_new(library_path(path).c_str());
    ASSERT_NE(workbook, nullptr);
    build(workbook);
    // libxlsxwriter assembles the file only here and then frees the workbook, so build must not
    // keep the pointer.
    const lxw_error closed = workbook_close(workbook);
    ASSERT_EQ(closed, LXW_NO_ERROR) << lxw_strerror(closed);
}

void write_sheet_xml(const QString& path, const std::string& rows_xml) {
    write_workbook(path,
                   [](lxw_workbook* workbook) { workbook_add_worksheet(workbook, "Sheet1"); });
    // The first sheet added is stored as sheet1.xml, and the ZIP has to be complete before its
    // entry can be replaced.
    replace_zip_parts(path, {{"xl/worksheets/sheet1.xml", worksheet_xml(rows_xml)}});
}

void write_sheet(const QString& path, const SheetRows& rows, const QString& sheet_name) {
    write_workbook(path, [&](lxw_workbook* workbook) {
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheet_name.toUtf8().constData());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            for (std::size_t col = 0; col < rows[row].size(); ++col) {
                const Cell& cell = rows[row][col];
                const auto r = static_cast<lxw_row_t>(row);
                const auto c = static_cast<lxw_col_t>(col);
                // An empty cell matches neither branch: nothing is written, and the next value
                // still keeps its own column.
                if (const auto* text = std::get_if<QString>(&cell)) {
                    worksheet_write_string(sheet, r, c, text->toUtf8().constData(), nullptr);
                } else if (const auto* number = std::get_if<double>(&cell)) {
                    worksheet_write_number(sheet, r, c, *number, nullptr);
                }
            }
        }
    });
}

SheetRows table_rows(const SalaryData& table, const QStringList& jobs, int steps) {
    SheetRows sheet;
    std::vector<Cell> heading{QStringLiteral("호봉")};
    for (const QString& job : jobs) {
        heading.emplace_back(job);
    }
    sheet.push_back(heading);
    for (int step = 1; step <= steps; ++step) {
        std::vector<Cell> row{QStringLiteral("%1호봉").arg(step)};
        for (const QString& job : jobs) {
            // A job without an amount at this step still takes a cell, as dropping it would shift
            // later jobs out from under their headings.
            const auto found = table.find({job, step});
            if (found == table.end()) {
                row.emplace_back();
            } else {
                row.emplace_back(static_cast<double>(found->second));
            }
        }
        sheet.push_back(row);
    }
    return sheet;
}

}  // namespace hobong::test
