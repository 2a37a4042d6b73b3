#include "bench/read_table_hostile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/salary_table.h"
#include "tests/support/hash_collisions.h"
#include "tests/support/xlsx_builder.h"

namespace hobong::bench {

namespace {

// 호봉 and the headings, then one row per step (1호봉 to 31호봉) with a salary
// under every heading.
std::string step_table(const std::vector<std::string>& headings) {
    std::string heading_cells = test::text_cell("A1", "호봉");
    for (std::uint32_t job = 0; job < headings.size(); ++job) {
        // Column A holds the steps, so the heading at index 0 goes to column 2, which is B.
        heading_cells += test::text_cell(test::column_letters(job + 2) + "1", headings[job]);
    }
    std::string rows = test::row_xml(1, heading_cells);
    for (int step = 1; step <= MAX_STEP; ++step) {
        // Row 1 holds the headings, so step 1 goes to row 2 and step 31 to row 32.
        const std::string r = std::to_string(step + 1);
        std::string cells = test::text_cell("A" + r, std::to_string(step) + "호봉");
        for (std::uint32_t job = 0; job < headings.size(); ++job) {
            cells += test::number_cell(test::column_letters(job + 2) + r, "2000000");
        }
        rows += test::row_xml(step + 1, cells);
    }
    return rows;
}

// 호봉 | 관장 over the 31 steps: the small table the hostile markup is added to.
std::string small_table() {
    return step_table({"관장"});
}

std::string attributes(std::uint64_t count) {
    std::string xml;
    // The names a0, a1, ... differ because XML forbids repeating an attribute within a tag.
    for (std::uint64_t i = 0; i < count; ++i) {
        xml += " a" + std::to_string(i) + "=\"\"";
    }
    return xml;
}

}  // namespace

void write_tags_of_attributes(const QString& path, std::uint64_t tags, std::uint64_t per_tag) {
    const std::string all = attributes(per_tag);
    test::write_one_sheet(path, test::generated_part(
                                    test::worksheet_start() + small_table(), tags,
                                    [&all](std::uint64_t i) {
                                        // Numbering from 100 keeps these rows clear of the small
                                        // table, which ends at row 32. The attribute text is
                                        // captured by reference and lives until write_one_sheet
                                        // has returned.
                                        return "<row r=\"" + std::to_string(100 + i) + "\"" + all +
                                               "/>";
                                    },
                                    test::worksheet_end()));
}

namespace {

// A heading in every column from B to XFD, then `rows` rows of a step and a
// number under every heading: `rows` x 16,383 values, compressed some 450:1.
void write_full_width_rows(const QString& path, std::uint64_t rows) {
    constexpr std::uint32_t LAST_COLUMN = 16'384;
    std::string headings = test::text_cell("A1", "호봉");
    for (std::uint32_t col = 2; col <= LAST_COLUMN; ++col) {
        // The column number keeps the headings distinct: 직종2 to 직종16384.
        headings += test::text_cell(test::column_letters(col) + "1", "직종" + std::to_string(col));
    }
    std::string values;
    for (std::uint32_t col = 2; col <= LAST_COLUMN; ++col) {
        // No cell names its position with an r attribute, so the same text serves every row and
        // the cells fall into columns by their order.
        values += "<c><v>1</v></c>";
    }
    test::write_one_sheet(path, test::generated_part(
                                    test::worksheet_start() + test::row_xml(1, headings), rows,
                                    [&values](std::uint64_t i) {
                                        // The first cell is the step, i + 1, so the steps count on
                                        // past MAX_STEP.
                                        return "<row><c><v>" + std::to_string(i + 1) + "</v></c>" +
                                               values + "</row>";
                                    },
                                    test::worksheet_end()));
}

// 16 headings of 1 MiB each over the 31 steps: every stored salary row
// repeats a megabyte of job name.
void write_long_headings(const QString& path) {
    constexpr int JOBS = 16;
    std::vector<std::string> headings(JOBS, std::string(std::size_t{1} << 20, 'a'));
    for (int job = 0; job < JOBS; ++job) {
        // A different last letter, A to P, makes the 16 otherwise equal names distinct without
        // changing their length.
        headings[job].back() = static_cast<char>('A' + job);
    }
    test::write_one_sheet(path, {"", test::worksheet_xml(step_table(headings))});
}

// The parts of a workbook holding the small table in its one sheet.
std::vector<test::ZipPart> small_workbook_parts() {
    return test::workbook_parts({{{"Sheet1", test::worksheet_xml(small_table())}}});
}

std::string& workbook_relationships(std::vector<test::ZipPart>& parts) {
    return test::part_named(parts, "xl/_rels/workbook.xml.rels").content;
}

// Points the sheet's relationship at another target.
void retarget_sheet(std::vector<test::ZipPart>& parts, const std::string& target) {
    std::string& relationships = workbook_relationships(parts);
    const std::string sheet_target = "worksheets/sheet1.xml";
    relationships.replace(relationships.find(sheet_target), sheet_target.size(), target);
}

// The small table, and 131,072 relationships to pictures whose ids share one
// std::hash value.
void write_colliding_relationship_ids(const QString& path) {
    auto parts = small_workbook_parts();
    std::string pictures;
    for (const std::string& id : test::std_hash_colliding_keys(131'072)) {
        pictures += "<Relationship Id=\"" + id +
                    "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships/image\" Target=\"media/image1.png\"/>";
    }
    std::string& relationships = workbook_relationships(parts);
    relationships.insert(relationships.rfind("</Relationships>"), pictures);
    test::write_zip(path, parts);
}

// The small table's sheet under a name of 65,000 bytes, listed 2,300,000
// times by the workbook.
void write_sheet_listed_over_and_over(const QString& path) {
    const std::string folder(65'000, 'f');
    auto parts = small_workbook_parts();
    test::part_named(parts, "xl/worksheets/sheet1.xml").name = "xl/" + folder + "/sheet1.xml";
    retarget_sheet(parts, folder + "/sheet1.xml");
    test::ZipPart& workbook = test::part_named(parts, "xl/workbook.xml");
    const std::string& xml = workbook.content;
    const std::size_t sheets = xml.find("<sheet ");
    const std::size_t after_sheets = xml.find("</sheets>");
    test::ZipPart listed = test::generated_part(
        xml.substr(0, sheets), 2'300'000,
        [](std::uint64_t) { return "<sheet name=\"S\" r:id=\"rId1\"/>"; },
        xml.substr(after_sheets));
    listed.name = workbook.name;
    workbook = listed;
    test::write_zip(path, parts);
}

// The small table among empty entries whose names collide in libzip's table
// of names, `entries` in all.
void write_colliding_entry_names(const QString& path, std::size_t entries) {
    auto parts = small_workbook_parts();
    for (const std::string& name : test::libzip_colliding_names(entries - parts.size())) {
        test::ZipPart entry{"xl/media/" + name, ""};
        entry.stored = true;
        parts.push_back(std::move(entry));
    }
    test::write_zip(path, parts);
}

// The sheet's relationship points at the workbook's relationships part.
void write_sheet_that_is_relationships(const QString& path) {
    auto parts = small_workbook_parts();
    retarget_sheet(parts, "_rels/workbook.xml.rels");
    test::write_zip(path, parts);
}

// A number heading of 401 digits, beyond the range of a double, over one salary.
void write_heading_of_401_digits(const QString& path) {
    const std::string rows =
        test::row_xml(1, test::text_cell("A1", "호봉") +
                             test::number_cell("B1", "1" + std::string(400, '0'))) +
        test::row_xml(2, test::text_cell("A2", "1호봉") + test::number_cell("B2", "2000000"));
    test::write_one_sheet(path, {"", test::worksheet_xml(rows)});
}

// --- Work beyond the bytes: what one small file could make the reader do ---

constexpr std::uint64_t MIB = std::uint64_t{1} << 20;

// A small table whose sheet, after its rows, holds `pieces` pieces made by
// piece(i), with the shared strings `strings` (none when empty).
void write_table_with(const QString& path, const std::string& rows, std::uint64_t pieces,
                      const std::function<std::string(std::uint64_t)>& piece,
                      const std::vector<std::string>& strings = {}) {
    test::WorkbookFixture fixture(std::vector<test::SheetFixture>{{"Sheet1", ""}});
    if (!strings.empty()) {
        fixture.shared_strings = test::shared_strings_xml(strings);
    }
    auto parts = test::workbook_parts(fixture);
    test::ZipPart& sheet = test::part_named(parts, "xl/worksheets/sheet1.xml");
    sheet =
        test::generated_part(test::worksheet_start() + rows, pieces, piece, test::worksheet_end());
    sheet.name = "xl/worksheets/sheet1.xml";
    test::write_zip(path, parts);
}

// One shared string of a million digits named from 5,000 cells: as the
// salary under 관장 (steps 1 to 31 in turn), or as the step label.
void write_long_shared_number(const QString& path, bool as_step) {
    const std::string digits = "<t>" + std::string(1'000'000, '7') + "</t>";
    write_table_with(
        path, test::row_xml(1, test::text_cell("A1", "호봉") + test::text_cell("B1", "관장")),
        5'000,
        [as_step](std::uint64_t i) {
            const std::string r = std::to_string(i + 2);
            const std::string step =
                as_step ? test::shared_string_cell("A" + r, 0)
                        : test::text_cell("A" + r, std::to_string(i % 31 + 1) + "호봉");
            const std::string salary = as_step ? test::number_cell("B" + r, "2000000")
                                               : test::shared_string_cell("B" + r, 0);
            return test::row_xml(static_cast<int>(i + 2), step + salary);
        },
        {digits});
}

// The small table, then a row of `bytes` of empty cells (<c/>, four bytes).
void write_empty_cells(const QString& path, std::uint64_t bytes) {
    const std::uint64_t per_row = 16'384;
    std::string cells;
    for (std::uint64_t i = 0; i < per_row; ++i) {
        cells += "<c/>";
    }
    write_table_with(path, small_table(), bytes / cells.size(), [&cells](std::uint64_t i) {
        return "<row r=\"" + std::to_string(100 + i) + "\">" + cells + "</row>";
    });
}

// A heading after a cell of its column, so that the sheet is read twice, and
// `bytes` of blanks, which cost time but hold no element.
void write_two_passes_of_blanks(const QString& path, std::uint64_t bytes) {
    const std::string sheet =
        test::worksheet_xml(small_table() + test::row_xml(2, test::number_cell("C2", "2000000")) +
                            test::row_xml(1, test::text_cell("C1", "사무국장")));
    test::write_one_sheet(path, {"", sheet, bytes, sheet.find("</sheetData>")});
}

// The small table and `bytes` of empty cells in UTF-16.
void write_utf16_empty_cells(const QString& path, std::uint64_t bytes) {
    const auto utf16 = [](const std::string& ascii) {
        std::string wide;
        for (const char c : ascii) {
            wide.append({c, '\0'});
        }
        return wide;
    };
    std::string cells;
    for (int i = 0; i < 16'384; ++i) {
        cells += "<c/>";
    }
    const std::string row = utf16("<row>" + cells + "</row>");
    const std::string start = "\xFF\xFE" + utf16("<worksheet xmlns=\"" + test::main_namespace() +
                                                 "\"><sheetData>" + small_table());
    test::ZipPart sheet = test::generated_part(
        start, bytes / row.size(), [&row](std::uint64_t) { return row; },
        utf16(test::worksheet_end()));
    test::write_one_sheet(path, sheet);
}

// Under 관장, rows of inline strings of `digits` digits (led by a 1, so that
// each is a number) to some `bytes` in all.
void write_inline_digits(const QString& path, std::uint64_t bytes, std::size_t digits) {
    const std::string text = "1" + std::string(digits - 1, '0');
    const auto row = [&text](std::uint64_t i) {
        const std::string r = std::to_string(100 + i);
        return test::row_xml(static_cast<int>(100 + i),
                             test::text_cell("A" + r, "1호봉") + test::text_cell("B" + r, text));
    };
    write_table_with(path, small_table(), bytes / row(100'000).size(), row);
}

}  // namespace

const std::vector<HostileWorkbook>& hostile_workbooks() {
    static const std::vector<HostileWorkbook> all = {
        {"attributes_20k", "one tag of 20,000 attributes",
         [](const QString& p) { write_tags_of_attributes(p, 1, 20'000); }},
        {"attributes_100k", "one tag of 100,000 attributes",
         [](const QString& p) { write_tags_of_attributes(p, 1, 100'000); }},
        {"attributes_400k", "one tag of 400,000 attributes",
         [](const QString& p) { write_tags_of_attributes(p, 1, 400'000); }},
        {"tags_50k_x_400", "50,000 tags of 400 attributes",
         [](const QString& p) { write_tags_of_attributes(p, 50'000, 400); }},
        {"cells_850_rows", "16,383 headings x 850 step rows (13.9 M values)",
         [](const QString& p) { write_full_width_rows(p, 850); }},
        {"cells_8500_rows", "16,383 headings x 8,500 step rows (139 M values)",
         [](const QString& p) { write_full_width_rows(p, 8'500); }},
        {"long_headings", "16 headings of 1 MiB x 31 steps", write_long_headings},
        {"rel_ids_131k", "131,072 relationship ids of one std::hash value",
         write_colliding_relationship_ids},
        {"sheet_x_2_3m", "one sheet of a 65,000-byte part name listed 2,300,000 times",
         write_sheet_listed_over_and_over},
        {"zip_names_10k", "10,000 entries (the bound), their names of one libzip hash value",
         [](const QString& p) { write_colliding_entry_names(p, 10'000); }},
        {"zip_names_56k", "56,000 entries, their names of one libzip hash value",
         [](const QString& p) { write_colliding_entry_names(p, 56'000); }},
        {"sheet_is_rels", "the sheet's relationship points at the relationships part",
         write_sheet_that_is_relationships},
        {"heading_401_dig", "a number heading of 401 digits", write_heading_of_401_digits},
        {"shared_number_salaries", "a million-digit shared string as 5,000 salaries",
         [](const QString& p) { write_long_shared_number(p, false); }},
        {"shared_number_steps", "a million-digit shared string as 5,000 step labels",
         [](const QString& p) { write_long_shared_number(p, true); }},
        {"empty_cells", "512 MiB of empty cells",
         [](const QString& p) { write_empty_cells(p, 512 * MIB); }},
        {"two_passes", "a heading after its cells and 100 MiB of blanks",
         [](const QString& p) { write_two_passes_of_blanks(p, 100 * MIB); }},
        {"utf16_cells", "512 MiB of empty cells in UTF-16",
         [](const QString& p) { write_utf16_empty_cells(p, 512 * MIB); }},
        {"inline_digits", "512 MiB of inline strings of 1,000 digits as salaries",
         [](const QString& p) { write_inline_digits(p, 512 * MIB, 1'000); }},
        {"inline_numbers_at_bound", "120 MiB of inline numbers of 256 digits as salaries",
         [](const QString& p) { write_inline_digits(p, 120 * MIB, 256); }},
    };
    return all;
}

}  // namespace hobong::bench
