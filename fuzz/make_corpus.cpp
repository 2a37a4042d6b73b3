// Writes the seed corpora of the fuzz programs: make_fuzz_corpus DIR fills
// DIR/<program>/ for each of them. The seeds are of realistic size: whole
// workbooks (the template, a filled table, one with dates, booleans, rich
// text and a chart sheet, a table of 10,000 rows) and each of their parts for
// the program fuzzing that kind of part.
#include <xlsxwriter.h>

#include <QDir>
#include <QString>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/salary_table.h"
#include "fuzz/fuzz_file.h"
#include "fuzz/part_fuzz_targets.h"
#include "tests/support/store_fixtures.h"
#include "tests/support/xlsx_writer.h"

namespace {

using namespace hobong::test;

// Mixes cell types in one table: the heading row holds text, a number, a boolean and a date, and
// each of the five step rows holds a number, an amount as text, a formula and a blank.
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
        // The 7 is stored as the formula's cached result and is not computed: B2 + 1 would be
        // 2050001. A reader that does not evaluate formulas sees 7.
        worksheet_write_formula_num(sheet, step, 3, "=B2+1", nullptr, 7);
        // libxlsxwriter writes a blank cell only when it has a format, so the date format is what
        // puts this cell in the file.
        worksheet_write_blank(sheet, step, 4, date);
    }
    // Row index 6 comes right after step 5, so the table ends in a label that is not a step.
    worksheet_write_string(sheet, 6, 0, "합계", nullptr);
    // A chart sheet has no cell grid, which gives the workbook a second sheet of another kind.
    workbook_add_chartsheet(workbook, "차트");
    workbook_close(workbook);
}

// 10,000 rows, each its own step (a shared string), under three jobs.
WorkbookFixture table_of_10000_rows() {
    constexpr int ROWS = 10'000;
    // The four headings take indexes 0 to 3, so the label of step n lands at index n + 3.
    std::vector<std::string> strings = {"<t>호봉</t>", "<t>관장</t>", "<t>사무국장</t>",
                                        "<t>기능직</t>"};
    std::string rows = row_xml(1, shared_string_cell("A1", 0) + shared_string_cell("B1", 1) +
                                      shared_string_cell("C1", 2) + shared_string_cell("D1", 3));
    for (int step = 1; step <= ROWS; ++step) {
        const std::string r = std::to_string(step + 1);
        strings.push_back("<t>" + std::to_string(step) + "호봉</t>");
        // The label was pushed just above, so its index is the list's size less one. Step 1
        // becomes row 2 with string 4 and salaries 2000001, 1900001 and 1800001; step 10,000
        // becomes row 10,001 with string 10,003.
        rows +=
            row_xml(step + 1, shared_string_cell("A" + r, static_cast<int>(strings.size() - 1)) +
                                  number_cell("B" + r, std::to_string(2000000 + step)) +
                                  number_cell("C" + r, std::to_string(1900000 + step)) +
                                  number_cell("D" + r, std::to_string(1800000 + step)));
    }
    WorkbookFixture workbook({{"직종별 호봉표", worksheet_xml(rows)}});
    workbook.shared_strings = shared_strings_xml(strings);
    return workbook;
}

void write_text(const QString& path, const std::string& text) {
    std::ofstream(QDir::toNativeSeparators(path).toStdString(), std::ios::binary) << text;
}

// Files seeds under the root, one directory per fuzz program. A seed's name is the workbook's name
// plus an extension, so two workbooks added under the same name would overwrite each other's
// seeds.
class Corpus {
public:
    explicit Corpus(const QDir& root) : root_(root) {}

    void add(const std::string& program, const std::string& name, const std::string& bytes) {
        const QDir dir(root_.filePath(QString::fromStdString(program)));
        // mkpath also succeeds when the directory is already there, so a program can be given
        // seeds repeatedly.
        QDir().mkpath(dir.path());
        write_text(dir.filePath(QString::fromStdString(name)), bytes);
    }

    // The workbook at path as a whole, and each of its parts.
    void add_workbook(const std::string& name, const QString& path) {
        // Read in binary so that the seed is the workbook byte for byte; the file must be
        // completely written by now.
        std::ifstream in(path.toStdString(), std::ios::binary);
        add("read_table_fuzz", name + ".xlsx",
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        for (const hobong::fuzz::PartFuzzTarget& target : hobong::fuzz::PART_FUZZ_TARGETS) {
            try {
                add_part(target.program, name, read_zip_part(path, target.part));
            } catch (const std::runtime_error&) {
                // A workbook without this kind of part seeds the others only.
            }
        }
    }

    void add_fixture(const std::string& name, const WorkbookFixture& fixture) {
        // The temporary workbook lies in the root itself, outside the programs' directories, and
        // is removed once its seeds are copied, so it does not stay behind as a seed.
        const QString path = root_.filePath(QString::fromStdString(name) + ".xlsx");
        write_workbook(path, fixture);
        add_workbook(name, path);
        QFile::remove(path);
    }

private:
    void add_part(const std::string& program, const std::string& name, const std::string& xml) {
        add(program, name + ".xml", xml);
    }

    QDir root_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_corpus DIR\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(root.path());
    Corpus corpus(root);

    // One file serves three workbooks in turn. Each add_workbook call has to come before the next
    // writer changes the file, because the seeds are copied from what it holds at that moment.
    const QString scratch = root.filePath(QStringLiteral("scratch.xlsx"));
    hobong::make_template(scratch);
    corpus.add_workbook("template", scratch);
    // The template filled in every cell, as a clerk would fill it.
    hobong::test::write_sheet(scratch,
                              hobong::test::table_rows(hobong::test::full_table(hobong::MAX_STEP),
                                                       hobong::JOB_TYPES, hobong::MAX_STEP));
    corpus.add_workbook("filled_template", scratch);
    write_filled_table(scratch.toStdString());
    corpus.add_workbook("typed", scratch);
    QFile::remove(scratch);

    corpus.add_fixture("base", hobong::fuzz::base_workbook());
    corpus.add_fixture("table_10000_rows", table_of_10000_rows());
    WorkbookFixture strict = hobong::fuzz::base_workbook();
    // The sheet XML below is supplied ready-made, so strict mode is asked for twice: here for the
    // workbook and in the last argument of worksheet_xml for the sheet.
    strict.strict = true;
    // With date1904 set, serial dates count from 1904 instead of 1900.
    strict.properties = "<workbookPr date1904=\"1\"/>";
    strict.sheets[0].xml =
        worksheet_xml(row_xml(1, text_cell("A1", "호봉") + text_cell("B1", "관장")) +
                          row_xml(2, text_cell("A2", "1호봉") + number_cell("B2", "100")),
                      true);
    corpus.add_fixture("strict", strict);
    // The third row and its first three cells have no references, so their places follow from
    // their order: A3, B3 and C3. The last cell then jumps to XFD, the last column a sheet can
    // have. B3 is a formula without a cached result.
    const std::string typed_rows =
        row_xml(1, text_cell("A1", "호봉") + shared_string_cell("B1", 1) +
                       "<c r=\"C1\" t=\"b\"><v>1</v></c><c r=\"D1\" t=\"e\"><v>#N/A</v></c>") +
        row_xml(2, shared_string_cell("A2", 2) + number_cell("B2", "1500000.0") +
                       number_cell("C2", "45000.5", 1) + number_cell("D2", "1.25", 3)) +
        "<row><c t=\"inlineStr\"><is><r><t>3</t></r><r><t>호봉</t></r></is></c>"
        "<c><f>B2</f></c><c t=\"d\"><v>2024-03-01T10:00:00</v></c>"
        "<c r=\"XFD3\" s=\"2\"/></row>";
    // Starting from the base workbook keeps its shared strings, which B1 and A2 point into with
    // indexes 1 and 2.
    WorkbookFixture typed = hobong::fuzz::base_workbook();
    typed.sheets[0].xml = worksheet_xml(typed_rows);
    corpus.add_fixture("typed_cells", typed);
    return 0;
}
