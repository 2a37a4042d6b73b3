// The faults that end a workbook read, each with its message for the clerk,
// and the bounds that keep a hostile or broken file from exhausting memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hobong::xlsx {

enum class Fault {
    FileMissing,
    FileUnreadable,
    NotZip,
    CompoundFile,
    NotWorkbook,
    Corrupt,
    TooLarge,
    NoWorksheet,
    NotWorksheet,
};

class Error;

// An Error with the fault's Korean message and the technical detail.
Error error_of(Fault fault, std::string detail);
[[noreturn]] void fail(Fault fault, std::string detail);

// Worksheets are streamed, so their bound only caps the time a read can take;
// 2 GiB holds a sheet of several million rows.
inline constexpr std::uint64_t MAX_SHEET_PART_BYTES = std::uint64_t{2} << 30;
// The shared strings are kept in memory for the whole read.
inline constexpr std::uint64_t MAX_SHARED_STRINGS_PART_BYTES = std::uint64_t{256} << 20;
inline constexpr std::size_t MAX_SHARED_STRINGS = std::size_t{1} << 22;
inline constexpr std::size_t MAX_SHARED_TEXT_BYTES = std::size_t{128} << 20;
// Relationships, workbook and styles are a few kilobytes in real files.
inline constexpr std::uint64_t MAX_SMALL_PART_BYTES = std::uint64_t{64} << 20;
// One cell's text; spreadsheet programs stop at 32,767 characters.
inline constexpr std::size_t MAX_CELL_TEXT_BYTES = std::size_t{1} << 20;

}  // namespace hobong::xlsx
