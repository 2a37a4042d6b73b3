// The one error of the workbook code, the faults that end a read with their
// messages for the clerk, and the bounds that keep a hostile or broken file
// from exhausting memory.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace hobong {

// A workbook that could not be read or written. what() and message() are the
// Korean description for the clerk; detail() the technical cause, for
// standard error.
class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& message, std::string detail = {});
    QString message() const { return QString::fromUtf8(what()); }
    const std::string& detail() const { return detail_; }

private:
    std::string detail_;
};

// A filled workbook could not be read: what the reader throws.
class ReadError : public WorkbookError {
public:
    using WorkbookError::WorkbookError;
};

}  // namespace hobong

namespace hobong::xlsx {

enum class Fault {
    FileMissing,
    FileUnreadable,
    NotZip,
    CompoundFile,
    NotWorkbook,
    Corrupt,
    Encrypted,
    UnsupportedCompression,
    TooLarge,
    OutOfMemory,
    NoWorksheet,
    NotWorksheet,
};

// Throws a ReadError with the fault's message and the technical detail.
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
