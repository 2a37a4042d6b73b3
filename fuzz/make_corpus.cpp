// Writes the seed corpora of the fuzz programs: make_fuzz_corpus DIR fills
// DIR/<program>/ for each of them. The seeds are small, so that mutations
// cost little: whole workbooks (the template, a filled table, one with
// dates, booleans, rich text and a chart sheet) and each of their parts for
// the program fuzzing that kind of part. Long tables and megabyte streams are
// described in a few bytes, for the programs that generate them.
#include <xlsxwriter.h>

#include <QDir>
#include <QString>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/salary_table.h"
#include "app/xlsx/limits.h"
#include "app/xlsx/xml.h"
#include "fuzz/fuzz_file.h"
#include "fuzz/part_fuzz_targets.h"
#include "fuzz/table_rows.h"
#include "fuzz/xml_stream.h"
#include "tests/support/store_fixtures.h"
#include "tests/support/xlsx_writer.h"

namespace {

using namespace hobong::test;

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

// Tables for table_rows_fuzz, each a shape byte then (kind, count) pairs:
// the longest table, every row with a step label of its own; the same with
// text in the cells and its headings last, after rows in reverse under two
// jobs; and short ones of every order.
std::vector<std::pair<std::string, std::string>> table_rows_seeds() {
    using namespace hobong::fuzz;
    const auto shape = [](int byte) { return std::string(1, static_cast<char>(byte)); };
    const auto record = [](Label label, Salary salary, Order order, std::uint8_t count) {
        return std::string{static_cast<char>(row_kind(label, salary, order)),
                           static_cast<char>(count)};
    };
    const std::string long_run{static_cast<char>(LONG_RUN_KIND), static_cast<char>(LONG_RUN)};
    return {
        {"longest_table", shape(2) + long_run},
        {"labels_past_remembered", shape(HEADINGS_LAST | INLINE_TEXT | 1) +
                                       record(Label::Own, Salary::Text, Order::RowsReversed, 3) +
                                       long_run},
        {"short_orders", shape(INLINE_TEXT | 3) +
                             record(Label::RichText, Salary::Fraction, Order::CellsReversed, 3) +
                             record(Label::Number, Salary::Whole, Order::RowsReversed, 3) +
                             record(Label::Formula, Salary::DateStyled, Order::NoReferences, 1) +
                             record(Label::Fixed, Salary::Missing, Order::InOrder, 0)},
        {"steps_and_total", shape(1) + record(Label::Cycle, Salary::Whole, Order::InOrder, 3) +
                                record(Label::NotStep, Salary::Negative, Order::InOrder, 0)},
    };
}

// Streams for xml_bounds_fuzz: one past each bound, and some within them.
std::vector<std::pair<std::string, std::string>> xml_bounds_seeds() {
    using hobong::fuzz::XmlStream;
    const auto stream = [](std::uint8_t piece_code, std::uint8_t inner_code,
                           std::uint8_t outer_code, std::vector<std::string> parts) {
        parts.resize(5);
        XmlStream s;
        s.piece_code = piece_code;
        s.inner_code = inner_code;
        s.outer_code = outer_code;
        s.head = parts[0];
        s.open = parts[1];
        s.fill = parts[2];
        s.close = parts[3];
        s.tail = parts[4];
        return s.encode();
    };
    const std::string sheet =
        "<?xml version=\"1.0\"?><worksheet xmlns=\"" + main_namespace() + "\"><sheetData>";
    // Codes from 160 up give counts at a bound (see XmlStream::count_of): 169
    // one copy more than fills 8 MiB, 185 one more than fills 4 MiB.
    constexpr std::uint8_t PAST_8_MIB = 169, PAST_4_MIB = 185;
    return {
        {"rows", stream(7, 3, 2,
                        {sheet, "<row r=\"1\"><c r=\"A1\"><v>", "1", "</v></c></row>",
                         "</sheetData></worksheet>"})},
        {"rows_byte_by_byte", stream(0, 2, 3, {"<a>", "<b x='1'>", "&amp;", "</b>", "</a>"})},
        {"depth", stream(255, 0, hobong::xlsx::MAX_XML_DEPTH + 1, {"", "<a>"})},
        {"token", stream(255, PAST_8_MIB, 1, {"<a b=\"", "", "x", "\"/>"})},
        {"open_names", stream(255, PAST_4_MIB, 2, {"", "<", "a", ">"})},
        {"open_namespaces", stream(255, PAST_4_MIB, 2, {"", "<a xmlns:p=\"", "u", "\">"})},
        {"comment", stream(255, PAST_8_MIB, 1, {"<a><!--", "", "-x", "--></a>"})},
    };
}

void write_text(const QString& path, const std::string& text) {
    std::ofstream(QDir::toNativeSeparators(path).toStdString(), std::ios::binary) << text;
}

class Corpus {
public:
    explicit Corpus(const QDir& root) : root_(root) {}

    void add(const std::string& program, const std::string& name, const std::string& bytes) {
        const QDir dir(root_.filePath(QString::fromStdString(program)));
        QDir().mkpath(dir.path());
        write_text(dir.filePath(QString::fromStdString(name)), bytes);
    }

    // The workbook at path as a whole, and each of its parts.
    void add_workbook(const std::string& name, const QString& path) {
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
    WorkbookFixture strict = hobong::fuzz::base_workbook();
    strict.strict = true;
    strict.properties = "<workbookPr date1904=\"1\"/>";
    strict.sheets[0].xml =
        worksheet_xml(row_xml(1, text_cell("A1", "호봉") + text_cell("B1", "관장")) +
                          row_xml(2, text_cell("A2", "1호봉") + number_cell("B2", "100")),
                      true);
    corpus.add_fixture("strict", strict);
    const std::string typed_rows =
        row_xml(1, text_cell("A1", "호봉") + shared_string_cell("B1", 1) +
                       "<c r=\"C1\" t=\"b\"><v>1</v></c><c r=\"D1\" t=\"e\"><v>#N/A</v></c>") +
        row_xml(2, shared_string_cell("A2", 2) + number_cell("B2", "1500000.0") +
                       number_cell("C2", "45000.5", 1) + number_cell("D2", "1.25", 3)) +
        "<row><c t=\"inlineStr\"><is><r><t>3</t></r><r><t>호봉</t></r></is></c>"
        "<c><f>B2</f></c><c t=\"d\"><v>2024-03-01T10:00:00</v></c>"
        "<c r=\"XFD3\" s=\"2\"/></row>";
    WorkbookFixture typed = hobong::fuzz::base_workbook();
    typed.sheets[0].xml = worksheet_xml(typed_rows);
    corpus.add_fixture("typed_cells", typed);
    for (const auto& [name, bytes] : table_rows_seeds()) {
        corpus.add("table_rows_fuzz", name, bytes);
    }
    for (const auto& [name, bytes] : xml_bounds_seeds()) {
        corpus.add("xml_bounds_fuzz", name, bytes);
    }
    return 0;
}
