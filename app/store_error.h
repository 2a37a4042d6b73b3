// The one exception type at the store boundary: SQLite's error name and
// message, and the call trace of where it was raised (app/report.h).
#pragma once

#include <stdexcept>
#include <string>

namespace hobong {

// SQLite's name for a result code, such as SQLITE_BUSY; an extended code is
// named by its primary part (SQLITE_CONSTRAINT_CHECK gives SQLITE_CONSTRAINT).
// A negative code, which the SQLiteCpp wrapper uses for its own errors, gives
// SQLITECPP_ERROR.
std::string sqlite_error_name(int result_code);

// What a failure's extended result code and the system's error number (as
// sqlite3_system_errno gives it; 0 for none) tell beyond SQLite's message,
// such as "SQLITE_READONLY_DBMOVED: the store file was deleted, renamed or
// replaced while open"; empty when they tell nothing more.
std::string sqlite_failure_cause(int extended_code, int system_error);

// The error name of a seed store that could not be copied into place, which
// is no SQLite error.
inline constexpr const char* SEED_COPY_ERROR = "SEED_COPY";

class StoreError : public std::runtime_error {
public:
    // name: SQLite's error name (such as SQLITE_BUSY); message: its message.
    // The trace is captured here, where the error is raised.
    StoreError(std::string name, const std::string& message);

    const std::string& name() const { return name_; }
    const std::string& trace() const { return trace_; }

private:
    std::string name_;
    std::string trace_;
};

}  // namespace hobong
