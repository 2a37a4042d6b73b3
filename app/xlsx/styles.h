// The styles part, as far as cells need it: whether each cell format
// (an index of cellXfs) shows numbers as dates, durations or plain numbers.
#pragma once

#include <string>
#include <vector>

#include "app/xlsx/package.h"
#include "app/xlsx/reader.h"

namespace hobong::xlsx {

// Indexed by a cell's s attribute. Throws ReadError when the part is damaged.
std::vector<FormatClass> read_cell_formats(const Package& package, const std::string& part_name);

}  // namespace hobong::xlsx
