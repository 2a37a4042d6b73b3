// Writes the seed corpora of the fuzz programs: make_fuzz_corpus FILES_DIR SHEETS_DIR.
// FILES_DIR gets whole workbooks (the template, a filled table, one with
// dates, booleans, rich text and a chart sheet); SHEETS_DIR gets sheet XML.
#include <xlsxwriter.h>

#include <QDir>
#include <QString>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/salary_table.h"
#include "tests/support/xlsx_builder.h"

namespace {

void write_filled_table(const std::string& path) {
    lxw_workbook* workbook = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "직종별 호봉표");
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "yyyy-mm-dd");
    worksheet_write_string(sheet, 0, 0, "호봉", nullptr);
    worksheet_write_string(sheet, 0, 1, "관장", nullptr);
    worksheet_write_number(sheet, 0, 2, 3, nullptr);
    worksheet_write_boolean(sheet, 0, 3, 1, nullptr);
    worksheet_write_number(sheet, 0, 4, 45000, date);
    for (int step = 1; step <= 5; ++step) {
        worksheet_write_string(sheet, step, 0, (std::to_string(step) + "호봉").c_str(), nullptr);
        worksheet_write_number(sheet, step, 1, 2000000 + step * 50000, nullptr);
        worksheet_write_string(sheet, step, 2, "1,500,000원", nullptr);
        worksheet_write_formula_num(sheet, step, 3, "=B2+1", nullptr, 7);
        worksheet_write_blank(sheet, step, 4, date);
    }
    worksheet_write_string(sheet, 6, 0, "합계", nullptr);
    workbook_add_chartsheet(workbook, "차트");
    workbook_close(workbook);
}

void write_text(const QString& path, const std::string& text) {
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_corpus FILES_DIR SHEETS_DIR\n");
        return 2;
    }
    const QDir files(QString::fromLocal8Bit(argv[1]));
    const QDir sheets(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(files.path());
    QDir().mkpath(sheets.path());

    hobong::make_template(files.filePath("template.xlsx"));
    write_filled_table(files.filePath("filled.xlsx").toStdString());

    using namespace hobong::test;
    const std::string typed = worksheet_xml(
        row_xml(1, text_cell("A1", "호봉") + "<c r=\"B1\" t=\"s\"><v>1</v></c>" +
                       "<c r=\"C1\" t=\"b\"><v>1</v></c><c r=\"D1\" t=\"e\"><v>#N/A</v></c>") +
        row_xml(2, "<c r=\"A2\" t=\"s\"><v>2</v></c>" + number_cell("B2", "1500000.0") +
                       number_cell("C2", "45000.5", 1) + number_cell("D2", "1.25", 3)) +
        "<row><c t=\"inlineStr\"><is><r><t>3</t></r><r><t>호봉</t></r></is></c>"
        "<c><f>B2</f></c><c t=\"d\"><v>2024-03-01T10:00:00</v></c>"
        "<c r=\"XFD3\" s=\"2\"/></row>");
    write_text(sheets.filePath("typed.xml"), typed);
    write_text(sheets.filePath("strict.xml"),
               worksheet_xml(row_xml(1, text_cell("A1", "호봉") + text_cell("B1", "관장")) +
                                 row_xml(2, text_cell("A2", "1호봉") + number_cell("B2", "100")),
                             true));
    write_workbook(files.filePath("typed.xlsx"),
                   WorkbookFixture({SheetFixture("직종별 호봉표", typed)}));
    return 0;
}
