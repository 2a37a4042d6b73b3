// Large salary-table workbooks for the reader's benchmarks: one sheet of
// headings and step labels as shared strings, salaries as numbers.
#pragma once

#include <QString>
#include <cstdint>

namespace hobong::xlsx {
class Package;
}

namespace hobong::bench {

// Step labels either repeat the 31 steps of the template (the result stays
// small) or give every row its own step (the result grows with the rows).
enum class StepLabels { Repeating, Unique };

inline constexpr int TABLE_COLUMNS = 10;  // the step column and nine jobs
inline constexpr const char* TABLE_SHEET_PART = "xl/worksheets/sheet1.xml";

// Writes a workbook with a heading row and `rows` step rows at path.
// Returns false, with a reason on standard error, when it cannot.
bool write_table_workbook(const QString& path, std::uint32_t rows, StepLabels labels);

// Inflates the sheet part of a table workbook and tokenizes it with the
// streaming tokenizer, with no handler behind: the reader's cost less the table.
void tokenize_sheet(const xlsx::Package& package);

}  // namespace hobong::bench
