// Tables of many rows from a few bytes: the paths that only long tables
// reach (more step labels than the reader remembers, salaries out of row
// order, headings after their columns' cells, thousands of shared strings),
// without mutating a sheet of megabytes byte by byte.
//   byte 0: the shape (see TableShape), then pairs of bytes (kind, count):
//   `count` rows whose step label and salaries are of that kind.
// The table goes through read_table as the sheet and shared strings of an
// otherwise valid workbook.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_file.h"
#include "fuzz/table_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const hobong::fuzz::TableParts table =
        hobong::fuzz::table_from_rows(std::string_view(reinterpret_cast<const char*>(data), size));
    hobong::fuzz::read_with_parts({{"xl/worksheets/sheet1.xml", table.sheet},
                                   {"xl/sharedStrings.xml", table.shared_strings}});
    return 0;
}
