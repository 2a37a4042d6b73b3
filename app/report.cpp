#include "app/report.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

#include <boost/core/demangle.hpp>
#include <boost/stacktrace.hpp>
#include <exception>
#include <iostream>
#include <limits>
#include <typeinfo>

#include "app/store_error.h"

#if defined(_WIN32)
#include <windows.h>

#include <QString>

#include "app/executable_symbols.h"
#endif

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

std::string current_trace() {
    // Skips this function's own frame.
    const boost::stacktrace::stacktrace trace(1, std::numeric_limits<std::size_t>::max());
#if defined(_WIN32)
    // Boost names no frame of a MinGW program: the executable's symbols do.
    std::string text;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const std::string name = executable_function_at(trace[i].address());
        text += std::to_string(i) + "# " + (name.empty() ? "" : name + " at ") +
                boost::stacktrace::to_string(trace[i]) + "\n";
    }
    return text;
#else
    return boost::stacktrace::to_string(trace);
#endif
}

void write_report(const std::string& text) {
    std::cerr << text;
    std::cerr.flush();
#if defined(_WIN32)
    OutputDebugStringW(reinterpret_cast<const wchar_t*>(QString::fromStdString(text).utf16()));
#endif
}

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

}  // namespace hobong
