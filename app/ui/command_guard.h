// Runs each user command so that an exception ends the command, not the
// program: the failure's kind, message and call trace go to standard error
// (and on Windows to the debugger output), see app/report.h.
#pragma once

#include <QObject>
#include <functional>

namespace hobong {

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
