// A worksheet part streamed cell by cell: positions, kinds and values, and
// the extent of what the sheet stores. Nothing is kept per cell.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/xlsx/limits.h"
#include "app/xlsx/package.h"
#include "app/xlsx/reader.h"

namespace hobong::xlsx {

struct CellPosition {
    std::uint32_t row = 0, col = 0;
};

// "B7" → row 7, column 2; nothing for a malformed reference or one outside
// A1:XFD1048576.
std::optional<CellPosition> parse_cell_reference(std::string_view reference);

// What the cells of every sheet of one workbook are read against.
struct CellContext {
    const std::vector<QString>& shared_strings;
    const std::vector<FormatClass>& cell_formats;  // by cell style index
    bool date1904 = false;
};

// Streams the worksheet's cells to sink in file order and returns the extent.
// A cell whose position can't be told is skipped and left out of the extent;
// one whose value can't be read is skipped but counts for the extent, like
// every stored cell. A row element without cells doesn't count. A part whose
// root is no worksheet throws ReadError (Corrupt).
SheetExtent read_sheet_cells(const Package& package, const std::string& part_name,
                             const CellContext& context, const CellSink& sink);

}  // namespace hobong::xlsx
