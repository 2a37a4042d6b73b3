#include "app/store_error.h"

#include <sqlite3.h>

#include <utility>

#include "app/report.h"

namespace hobong {

namespace {

struct NamedCode {
    int code;
    const char* name;
};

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

#undef HOBONG_NAMED

}  // namespace

std::string sqlite_error_name(int result_code) {
    if (result_code < 0) {
        return "SQLITECPP_ERROR";
    }
    const int primary = result_code & 0xff;
    for (const NamedCode& named : PRIMARY_CODES) {
        if (named.code == primary) {
            return named.name;
        }
    }
    return "SQLITE_ERROR_" + std::to_string(result_code);
}

StoreError::StoreError(std::string name, const std::string& message)
    : std::runtime_error(message), name_(std::move(name)), trace_(current_trace()) {}

}  // namespace hobong
