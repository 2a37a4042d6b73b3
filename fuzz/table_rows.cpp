/*
 * Turns fuzz bytes into a well-formed table, so that a mutation changes the table's structure and
 * not its XML syntax. The first byte sets the shape of the whole table, and each following pair of
 * bytes describes a run of similar rows. One TableWriter makes the cells and collects shared
 * strings as it goes, so its string list is complete only after the last row is built. The result
 * pairs the sheet XML with the strings its cells point to.
 */
#include "fuzz/table_rows.h"

#include <algorithm>
#include <map>
#include <vector>

#include "tests/support/xlsx_builder.h"

namespace hobong::fuzz {

namespace {

using test::column_letters;

// The cells of a table, text shared or inline as the shape says; a cell
// without a reference has no r attribute.
class TableWriter {
public:
    explicit TableWriter(bool inline_text) : inline_text_(inline_text) {}

    // The text goes into the XML unescaped, so callers must pass text without markup characters.
    std::string text(const std::string& reference, const std::string& text) {
        if (inline_text_) {
            return cell(reference, " t=\"inlineStr\"", "<is><t>" + text + "</t></is>");
        }
        return shared(reference, "<t>" + text + "</t>");
    }

    // The label is split over two runs that join to one text, such as 3 and 호봉 for step 3. As a
    // shared string it gets an entry of its own, apart from a plain 3호봉, because entries are
    // compared with their markup.
    std::string rich_text(const std::string& reference, const std::string& number) {
        const std::string runs = "<r><t>" + number + "</t></r><r><t>호봉</t></r>";
        if (inline_text_) {
            return cell(reference, " t=\"inlineStr\"", "<is>" + runs + "</is>");
        }
        return shared(reference, runs);
    }

    static std::string cell(const std::string& reference, const std::string& attributes,
                            const std::string& content) {
        const std::string r = reference.empty() ? "" : " r=\"" + reference + "\"";
        return "<c" + r + attributes + ">" + content + "</c>";
    }

    // The map is sorted by text, so the entries are put back in index order here. Indexes run from
    // 0 without gaps, which means every slot gets filled.
    std::string shared_strings() const {
        std::vector<std::string> entries(index_.size());
        for (const auto& [entry, index] : index_) {
            entries[static_cast<std::size_t>(index)] = entry;
        }
        return test::shared_strings_xml(entries);
    }

private:
    std::string shared(const std::string& reference, const std::string& entry) {
        // The map's size is the next free index. A new entry takes it; for a known entry
        // try_emplace changes nothing and the earlier index is used again.
        const int index = index_.try_emplace(entry, static_cast<int>(index_.size())).first->second;
        return cell(reference, " t=\"s\"", "<v>" + std::to_string(index) + "</v>");
    }

    bool inline_text_;
    std::map<std::string, int> index_;
};

std::string label_cell(TableWriter& writer, Label label, const std::string& reference,
                       std::uint32_t step) {
    const std::string number = std::to_string(step);
    switch (label) {
        case Label::Own:
            return writer.text(reference, number + "호봉");
        case Label::Cycle:
            // Steps wrap after 31: step 31 stays 31 and step 32 becomes 1.
            return writer.text(reference, std::to_string((step - 1) % 31 + 1) + "호봉");
        case Label::Number:
            return TableWriter::cell(reference, "", "<v>" + number + "</v>");
        case Label::Missing:
            // No cell is written at all. With references this leaves a gap in column A; without
            // them the next cell moves into the first place.
            return "";
        case Label::Fixed:
            return writer.text(reference, "7호봉");
        case Label::NotStep:
            return writer.text(reference, "합계");
        case Label::Formula:
            // The label is the cached text of a formula, not the content of A1 that the formula
            // names.
            return TableWriter::cell(reference, " t=\"str\"", "<f>A1</f><v>" + number + "호봉</v>");
        case Label::RichText:
            return writer.rich_text(reference, number);
    }
    return "";
}

std::string salary_cell(TableWriter& writer, Salary salary, const std::string& reference,
                        std::uint32_t row) {
    // The row number is part of the amount, so row 2 gets 2000002 and the amounts differ from row
    // to row.
    const std::string won = std::to_string(2'000'000 + row);
    switch (salary) {
        case Salary::Whole:
            return TableWriter::cell(reference, "", "<v>" + won + "</v>");
        case Salary::Text:
            return writer.text(reference, "1,500,000원");
        case Salary::Missing:
            return "";
        case Salary::Fraction:
            return TableWriter::cell(reference, "", "<v>" + won + ".5</v>");
        case Salary::Negative:
            return TableWriter::cell(reference, "", "<v>-" + won + "</v>");
        case Salary::Huge:
            return TableWriter::cell(reference, "", "<v>1e300</v>");
        case Salary::DateStyled:
            // Style 1 is looked up in the workbook that this sheet is put into, since the result
            // carries no styles.
            return TableWriter::cell(reference, " s=\"1\"", "<v>45000</v>");
        case Salary::Boolean:
            return TableWriter::cell(reference, " t=\"b\"", "<v>1</v>");
    }
    return "";
}

// Unpacks one byte: the low three bits are the label, the next three the salary and the top two
// the order. For example, 0x4B gives label 3, salary 1 and order 1.
struct RowKind {
    Label label;
    Salary salary;
    Order order;

    explicit RowKind(std::uint8_t kind)
        : label(static_cast<Label>(kind & 7)),
          salary(static_cast<Salary>(kind >> 3 & 7)),
          order(static_cast<Order>(kind >> 6)) {}
};

// row is the sheet row, so the step is row - 1 and row 2 holds step 1. References are set before
// any reordering, so a reversed row still names the right column in each cell.
std::string row_of(TableWriter& writer, const RowKind& kind, std::uint32_t row, int jobs) {
    const bool referenced = kind.order != Order::NoReferences;
    const auto reference = [&](std::uint32_t col) {
        return referenced ? column_letters(col) + std::to_string(row) : std::string();
    };
    std::vector<std::string> cells = {label_cell(writer, kind.label, reference(1), row - 1)};
    for (int job = 0; job < jobs; ++job) {
        cells.push_back(salary_cell(writer, kind.salary, reference(job + 2), row));
    }
    if (kind.order == Order::CellsReversed) {
        std::reverse(cells.begin(), cells.end());
    }
    std::string xml = referenced ? "<row r=\"" + std::to_string(row) + "\">" : "<row>";
    for (const std::string& cell : cells) {
        xml += cell;
    }
    return xml + "</row>";
}

}  // namespace

// Empty input counts as shape 0 and gives a sheet with headings for one job and no step rows.
TableParts table_from_rows(std::string_view input) {
    const std::uint8_t shape = input.empty() ? 0 : static_cast<std::uint8_t>(input.front());
    input.remove_prefix(input.empty() ? 0 : 1);
    const int jobs = 1 + (shape & JOBS_MASK);
    TableWriter writer((shape & INLINE_TEXT) != 0);

    std::string headings = "<row r=\"1\">" + writer.text("A1", "호봉");
    for (int job = 0; job < jobs; ++job) {
        headings += writer.text(column_letters(job + 2) + "1", "직종" + std::to_string(job + 1));
    }
    headings += "</row>";

    std::string rows;
    std::uint32_t next_row = 2;
    bool long_run_taken = false;
    // A single byte left at the end is ignored, and reading stops once the table is full.
    for (; input.size() >= 2 && next_row <= MAX_TABLE_ROWS; input.remove_prefix(2)) {
        const auto count_code = static_cast<std::uint8_t>(input[1]);
        // Only the first record with this count byte becomes a long run, and its kind byte is then
        // ignored. In later records the same byte is an ordinary count.
        const bool long_run = count_code == LONG_RUN && !long_run_taken;
        long_run_taken = long_run_taken || long_run;
        const RowKind kind(long_run ? LONG_RUN_KIND : static_cast<std::uint8_t>(input[0]));
        // An ordinary count is the low two bits plus one, so count byte 6 gives 3 rows. The second
        // limit cuts a run off at row MAX_TABLE_ROWS.
        const std::uint32_t count = std::min(long_run ? MAX_TABLE_ROWS : (count_code & 3u) + 1u,
                                             MAX_TABLE_ROWS + 1 - next_row);
        std::vector<std::string> record;
        for (std::uint32_t i = 0; i < count; ++i) {
            // Rows are numbered as they are built, so a reversed run of rows 2, 3 and 4 appears as
            // 4, 3, 2 with each row keeping its own number.
            record.push_back(row_of(writer, kind, next_row++, jobs));
        }
        if (kind.order == Order::RowsReversed) {
            std::reverse(record.begin(), record.end());
        }
        for (const std::string& row : record) {
            rows += row;
        }
    }
    const bool headings_last = (shape & HEADINGS_LAST) != 0;
    // Headings placed last still carry row number 1, so only their position in the XML changes.
    return {test::worksheet_xml(headings_last ? rows + headings : headings + rows),
            writer.shared_strings()};
}

}  // namespace hobong::fuzz
