// The one exception type at the store boundary, and the call trace that error
// reports carry.
#pragma once

#include <stdexcept>
#include <string>

namespace hobong {

// The current call stack as text, one frame a line.
std::string current_trace();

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
