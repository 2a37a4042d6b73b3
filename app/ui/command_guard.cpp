#include "app/ui/command_guard.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

#include <boost/core/demangle.hpp>
#include <exception>
#include <typeinfo>

#include "app/store_error.h"

namespace hobong {

namespace {

// The type of any exception being handled, where the compiler's C++ ABI
// tells it (GCC and Clang, on Linux and on Windows); elsewhere only a
// standard exception's type is known, through typeid.
const std::type_info* current_exception_type() {
#if __has_include(<cxxabi.h>)
    return abi::__cxa_current_exception_type();
#else
    return nullptr;
#endif
}

std::string type_name(const std::type_info* type) {
    return type == nullptr ? "unknown exception" : boost::core::demangle(type->name());
}

}  // namespace

FailureReport describe_current_exception() {
    FailureReport report;
    try {
        throw;
    } catch (const StoreError& e) {
        report.kind = type_name(&typeid(e));
        report.message = e.name() + ": " + e.what();
        report.trace = e.trace();
        return report;
    } catch (const std::exception& e) {
        report.kind = type_name(&typeid(e));
        report.message = e.what();
    } catch (...) {
        report.kind = type_name(current_exception_type());
    }
    report.trace = current_trace();
    return report;
}

void print_failure(const FailureReport& report) {
    std::string text = "hobong: " + report.kind;
    if (!report.message.empty()) {
        text += ": " + report.message;
    }
    text += "\n" + report.trace;
    if (!report.trace.empty() && report.trace.back() != '\n') {
        text += "\n";
    }
    write_report(text);
}

void run_guarded(const std::function<void()>& command) noexcept {
    try {
        command();
    } catch (...) {
        try {
            print_failure(describe_current_exception());
        } catch (...) {
            // Nothing is left to report with; the event loop must go on.
        }
    }
}

}  // namespace hobong
