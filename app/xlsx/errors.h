// The one error of the workbook code and the faults that end a read with
// their messages for the clerk. The bounds that refuse a hostile or broken
// file are in limits.h.
#pragma once

#include <QString>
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

}  // namespace hobong::xlsx
