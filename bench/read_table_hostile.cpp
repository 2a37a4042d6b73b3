/*
 * Generates workbooks that are costly to read through their attribute count, cell count or heading
 * length. Each writer builds sheet markup and hands it to the xlsx builder; where rows repeat, a
 * callback makes one row per call around a prebuilt string. hostile_workbooks pairs the writers
 * with names and sizes, and nothing is written until a caller invokes an entry's write.
 */
#include "bench/read_table_hostile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/salary_table.h"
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

}  // namespace

const std::vector<HostileWorkbook>& hostile_workbooks() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The first three entries grow a single tag, while tags_50k_x_400 spreads 50,000 x 400
    // = 20 million attributes over many smaller ones.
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
    };
    return all;
}

}  // namespace hobong::bench
