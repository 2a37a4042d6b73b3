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

// The kinds of part, each with its own bound on what it may inflate to.
enum class PartKind { Sheet, SharedStrings, Small };

struct PartLimits {
    // Worksheets are streamed, so their bound only caps the time a read can
    // take; 2 GiB holds a sheet of several million rows.
    std::uint64_t sheet = std::uint64_t{2} << 30;
    // The shared strings are kept in memory for the whole read.
    std::uint64_t shared_strings = std::uint64_t{256} << 20;
    // Relationships, workbook and styles are a few kilobytes in real files.
    std::uint64_t small = std::uint64_t{64} << 20;

    std::uint64_t of(PartKind kind) const {
        return kind == PartKind::Sheet           ? sheet
               : kind == PartKind::SharedStrings ? shared_strings
                                                 : small;
    }
};

// The shared strings of a real workbook number some thousands; these bounds
// keep them below 200 MiB in memory.
inline constexpr std::size_t MAX_SHARED_STRINGS = std::size_t{1} << 20;
inline constexpr std::size_t MAX_SHARED_TEXT_BYTES = std::size_t{64} << 20;
// One cell's text; spreadsheet programs stop at 32,767 characters.
inline constexpr std::size_t MAX_CELL_TEXT_BYTES = std::size_t{1} << 20;

}  // namespace hobong::xlsx
