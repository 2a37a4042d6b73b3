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
        heading_cells += test::text_cell(test::column_letters(job + 2) + "1", headings[job]);
    }
    std::string rows = test::row_xml(1, heading_cells);
    for (int step = 1; step <= MAX_STEP; ++step) {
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
        headings += test::text_cell(test::column_letters(col) + "1", "직종" + std::to_string(col));
    }
    std::string values;
    for (std::uint32_t col = 2; col <= LAST_COLUMN; ++col) {
        values += "<c><v>1</v></c>";
    }
    test::write_one_sheet(path, test::generated_part(
                                    test::worksheet_start() + test::row_xml(1, headings), rows,
                                    [&values](std::uint64_t i) {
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
    };
    return all;
}

}  // namespace hobong::bench
