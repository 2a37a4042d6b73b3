// Failure reports: what a failed command or start-up leaves for whoever
// looks into it (its kind, message and call trace), and where reports go.
// Standard error everywhere; on Windows, where a desktop program has no
// standard error, also the debugger output.
#pragma once

#include <string>

namespace hobong {

// What a report of a failure says about the exception being handled.
struct FailureReport {
    std::string kind;     // demangled type name
    std::string message;  // what(), or empty when the exception has none
    std::string trace;    // where it was raised (store errors) or caught
};

// The current call stack as text, one frame a line, the caller first.
std::string current_trace();

// Writes a failure report (UTF-8 text) to standard error and, on Windows, to
// the debugger output (OutputDebugString, shown by a debugger or DebugView).
void write_report(const std::string& text);

// Describes the exception currently being handled; call only inside a
// catch block.
FailureReport describe_current_exception();

// Writes a report as "hobong: kind: message" and the trace (write_report).
void print_failure(const FailureReport& report);

}  // namespace hobong
