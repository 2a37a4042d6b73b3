// The faults that end a read, each with its message for the clerk, thrown as
// ReadError (app/workbook_error.h). The bounds that refuse a hostile or
// broken file are in limits.h.
#pragma once

#include <string>

#include "app/workbook_error.h"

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
