/*
 * Turns SQLite's numeric results into text a report can show, and builds the exception that
 * carries such text with a call trace. Constant tables pair codes with strings, and one linear
 * lookup serves them all. The error name comes from the primary table after the code is cut to its
 * low byte, while the cause is looked up by the whole extended code and then joined with the
 * system's error number. The functions share no mutable state, so they can be called in any order.
 */
#include "app/store_error.h"

#include <sqlite3.h>

#include <cerrno>
#include <utility>

#include "app/report.h"

namespace hobong {

namespace {

struct NamedCode {
    int code;
    const char* name;
};

// The # operator takes the argument as written, before macro expansion, so SQLITE_BUSY yields its
// name and not its number. Passing the code through another macro first would lose that.
#define HOBONG_NAMED(code) \
    NamedCode {            \
        code, #code        \
    }

// SQLite's primary result codes.
constexpr NamedCode PRIMARY_CODES[] = {
    HOBONG_NAMED(SQLITE_OK),        HOBONG_NAMED(SQLITE_ERROR),      HOBONG_NAMED(SQLITE_INTERNAL),
    HOBONG_NAMED(SQLITE_PERM),      HOBONG_NAMED(SQLITE_ABORT),      HOBONG_NAMED(SQLITE_BUSY),
    HOBONG_NAMED(SQLITE_LOCKED),    HOBONG_NAMED(SQLITE_NOMEM),      HOBONG_NAMED(SQLITE_READONLY),
    HOBONG_NAMED(SQLITE_INTERRUPT), HOBONG_NAMED(SQLITE_IOERR),      HOBONG_NAMED(SQLITE_CORRUPT),
    HOBONG_NAMED(SQLITE_NOTFOUND),  HOBONG_NAMED(SQLITE_FULL),       HOBONG_NAMED(SQLITE_CANTOPEN),
    HOBONG_NAMED(SQLITE_PROTOCOL),  HOBONG_NAMED(SQLITE_EMPTY),      HOBONG_NAMED(SQLITE_SCHEMA),
    HOBONG_NAMED(SQLITE_TOOBIG),    HOBONG_NAMED(SQLITE_CONSTRAINT), HOBONG_NAMED(SQLITE_MISMATCH),
    HOBONG_NAMED(SQLITE_MISUSE),    HOBONG_NAMED(SQLITE_NOLFS),      HOBONG_NAMED(SQLITE_AUTH),
    HOBONG_NAMED(SQLITE_FORMAT),    HOBONG_NAMED(SQLITE_RANGE),      HOBONG_NAMED(SQLITE_NOTADB),
    HOBONG_NAMED(SQLITE_NOTICE),    HOBONG_NAMED(SQLITE_WARNING),    HOBONG_NAMED(SQLITE_ROW),
    HOBONG_NAMED(SQLITE_DONE),
};

// Extended result codes whose primary message ("attempt to write a readonly
// database", "disk I/O error") hides the cause.
constexpr NamedCode CAUSES[] = {
    {SQLITE_READONLY_DBMOVED,
     "SQLITE_READONLY_DBMOVED: the store file was deleted, renamed or replaced while open"},
    {SQLITE_READONLY_ROLLBACK,
     "SQLITE_READONLY_ROLLBACK: a change cut short left its journal beside the store, and "
     "the store file cannot be written to roll it back"},
    {SQLITE_READONLY_DIRECTORY,
     "SQLITE_READONLY_DIRECTORY: the store's folder cannot be written, so no journal can be "
     "made there"},
    {SQLITE_READONLY_CANTLOCK, "SQLITE_READONLY_CANTLOCK: the store's lock cannot be taken"},
    {SQLITE_IOERR_READ, "SQLITE_IOERR_READ: reading the store failed"},
    {SQLITE_IOERR_SHORT_READ, "SQLITE_IOERR_SHORT_READ: the store file ended early"},
    {SQLITE_IOERR_WRITE, "SQLITE_IOERR_WRITE: writing the store or its journal failed"},
    {SQLITE_IOERR_FSYNC, "SQLITE_IOERR_FSYNC: the store could not be flushed to the disk"},
    {SQLITE_IOERR_TRUNCATE, "SQLITE_IOERR_TRUNCATE: the store file could not be truncated"},
    {SQLITE_IOERR_DELETE,
     "SQLITE_IOERR_DELETE: the journal beside the store could not be deleted (a change cut "
     "short may have left it, in a folder that cannot be written)"},
};

#if !defined(_WIN32)
// System errors the store meets, by number: POSIX errno values. (Windows
// reports its own error codes, given by number only.)
constexpr NamedCode SYSTEM_ERRORS[] = {
    {EFBIG, "EFBIG: the file would grow beyond the file-size limit of the process"},
    {ENOSPC, "ENOSPC: no space left on the disk"},
    {EDQUOT, "EDQUOT: the disk quota is used up"},
    {EACCES, "EACCES: permission denied"},
    {EPERM, "EPERM: operation not permitted"},
    {EROFS, "EROFS: the file system is read-only"},
    {ENOENT, "ENOENT: no such file or folder"},
    {EIO, "EIO: input/output error of the device"},
};
#endif

// N is deduced from the array, so tables of different lengths need no end marker. The result
// points at a string literal and stays valid for the whole run; null means the code is not listed.
template <std::size_t N>
const char* name_of(const NamedCode (&codes)[N], int code) {
    for (const NamedCode& named : codes) {
        if (named.code == code) {
            return named.name;
        }
    }
    return nullptr;
}

#undef HOBONG_NAMED

}  // namespace

std::string sqlite_error_name(int result_code) {
    // Tested before the mask below, which would turn -1 into 255 and lose the sign.
    if (result_code < 0) {
        return "SQLITECPP_ERROR";
    }
    // The low byte is the primary code: 2067 (SQLITE_CONSTRAINT_UNIQUE) & 0xff is 19,
    // SQLITE_CONSTRAINT.
    if (const char* named = name_of(PRIMARY_CODES, result_code & 0xff)) {
        return named;
    }
    // Keeps the unmasked code, so an unknown extended code can still be looked up.
    return "SQLITE_ERROR_" + std::to_string(result_code);
}

std::string sqlite_failure_cause(int extended_code, int system_error) {
    std::string cause;
    // No mask here: a plain SQLITE_READONLY (8) matches nothing and adds no cause.
    if (const char* named = name_of(CAUSES, extended_code)) {
        cause = named;
    }
    if (system_error != 0) {
        if (!cause.empty()) {
            cause += "; ";
        }
        cause += "system error " + std::to_string(system_error);
#if !defined(_WIN32)
        // The number is already in the text, so an unlisted error still shows it.
        if (const char* named = name_of(SYSTEM_ERRORS, system_error)) {
            cause += std::string(" ") + named;
        }
#endif
    }
    return cause;
}

// The stack is captured during construction because unwinding has discarded the raising frames by
// the time a handler runs.
StoreError::StoreError(std::string name, const std::string& message)
    : std::runtime_error(message), name_(std::move(name)), trace_(current_trace()) {}

}  // namespace hobong
