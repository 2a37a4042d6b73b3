// Runs read_table on fuzz input written to a private temporary file; every
// read error is an expected outcome, anything else escapes to the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hobong::fuzz {

// Writes bytes to this process's scratch workbook and reads it as a salary
// table.
void read_bytes_as_table(const std::uint8_t* data, std::size_t size);

// The path of this process's scratch workbook (ends in .xlsx).
const std::string& scratch_path();

}  // namespace hobong::fuzz
