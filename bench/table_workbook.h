// Large salary-table workbooks for the reader's benchmarks: one sheet of
// headings and step labels as shared strings, salaries as numbers.
#pragma once

#include <QString>
#include <cstdint>

namespace hobong::bench {

// Step labels either repeat the 31 steps of the template (the result stays
// small) or give every row its own step (the result grows with the rows).
enum class StepLabels { Repeating, Unique };

inline constexpr int TABLE_COLUMNS = 10;  // the step column and nine jobs
inline constexpr const char* TABLE_SHEET_PART = "xl/worksheets/sheet1.xml";

// Writes a workbook with a heading row and `rows` step rows at path.
// Returns false, with a reason on standard error, when it cannot.
bool write_table_workbook(const QString& path, std::uint32_t rows, StepLabels labels);

// The floor of a read: inflates the sheet and the shared strings of a table
// workbook with libzip and parses them with a bare expat parser, no handler
// behind; returns the bytes parsed.
std::uint64_t scan_with_expat(const QString& path);

}  // namespace hobong::bench
