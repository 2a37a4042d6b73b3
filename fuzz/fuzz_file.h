// Runs read_table on fuzz input written to a private temporary file; every
// read error is an expected outcome, anything else escapes to the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/xlsx_builder.h"

namespace hobong::fuzz {

// Writes bytes to this process's scratch workbook and reads it as a salary
// table.
void read_bytes_as_table(const std::uint8_t* data, std::size_t size);

// The workbook around a fuzzed part: a small table whose headings and step
// labels are shared strings (one with an escape), with date and duration
// styles, parts named as test::workbook_parts names them.
test::WorkbookFixture base_workbook();

// Reads base_workbook() with its part `part_name` replaced by bytes. The
// workbook's parts are built on the first call and kept: a process fuzzes
// the same parts on every call.
void read_with_part(const std::string& part_name, std::string_view bytes);

// The same with several parts replaced.
struct PartBytes {
    std::string part_name;
    std::string_view bytes;
};
void read_with_parts(const std::vector<PartBytes>& replaced);

// The path of this process's scratch workbook (ends in .xlsx).
const std::string& scratch_path();

}  // namespace hobong::fuzz
