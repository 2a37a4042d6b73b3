// Runs each user command so that an exception ends the command, not the
// program: the failure's kind, message and call trace go to standard error
// (and on Windows to the debugger output, see write_report).
#pragma once

#include <QObject>
#include <functional>
#include <string>

namespace hobong {

// What a report of a failure says about the exception being handled.
struct FailureReport {
    std::string kind;     // demangled type name
    std::string message;  // what(), or empty when the exception has none
    std::string trace;    // where it was raised (store errors) or caught
};

// Describes the exception currently being handled; call only inside a
// catch block.
FailureReport describe_current_exception();

// Writes a report to standard error (and on Windows to the debugger output).
void print_failure(const FailureReport& report);

// Runs command; any exception it throws is reported and swallowed, so it
// never reaches Qt's event loop.
void run_guarded(const std::function<void()>& command) noexcept;

// Connects signal to a command that runs guarded, with context's lifetime.
template <class Sender, class Signal, class Command>
void connect_command(Sender* sender, Signal signal, QObject* context, Command command) {
    QObject::connect(sender, signal, context,
                     [command = std::move(command)] { run_guarded(command); });
}

}  // namespace hobong
