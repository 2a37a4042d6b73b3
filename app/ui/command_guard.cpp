#include "app/ui/command_guard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <typeinfo>

#include "app/store_error.h"

namespace hobong {

namespace {

std::string demangled(const std::type_info* type) {
    if (type == nullptr) {
        return "unknown exception";
    }
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type->name());
}

}  // namespace

FailureReport describe_current_exception() {
    FailureReport report;
    report.kind = demangled(abi::__cxa_current_exception_type());
    try {
        throw;
    } catch (const StoreError& e) {
        report.message = e.name() + ": " + e.what();
        report.trace = e.trace();
        return report;
    } catch (const std::exception& e) {
        report.message = e.what();
    } catch (...) {
    }
    report.trace = current_trace();
    return report;
}

void print_failure(const FailureReport& report) {
    std::cerr << "hobong: " << report.kind;
    if (!report.message.empty()) {
        std::cerr << ": " << report.message;
    }
    std::cerr << "\n" << report.trace;
    if (!report.trace.empty() && report.trace.back() != '\n') {
        std::cerr << "\n";
    }
    std::cerr.flush();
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
