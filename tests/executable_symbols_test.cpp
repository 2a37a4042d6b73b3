// The Windows symbol reader names the function that holds an address of the
// running executable, and nothing outside it. Windows only.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/executable_symbols.h"
#include "app/report.h"

namespace hobong_symbols_test {

// Not inlined and not static, so that it keeps a symbol of its own.
__attribute__((noinline)) std::string named_here() {
    return hobong::current_trace();
}

}  // namespace hobong_symbols_test

namespace hobong {
namespace {

using testing::HasSubstr;

TEST(ExecutableSymbols, NamesTheFunctionHoldingAnAddress) {
    const auto* start = reinterpret_cast<const char*>(&hobong_symbols_test::named_here);
    EXPECT_THAT(executable_function_at(start), HasSubstr("hobong_symbols_test::named_here"));
    // An address inside the function, past its first instruction.
    EXPECT_EQ(executable_function_at(start + 1), executable_function_at(start));
}

TEST(ExecutableSymbols, NamesNothingOutsideTheExecutable) {
    EXPECT_EQ(executable_function_at(nullptr), "");
    // A function of a system library lies outside the executable's image.
    const auto* system_function = reinterpret_cast<const void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetCurrentProcessId"));
    ASSERT_NE(system_function, nullptr);
    EXPECT_EQ(executable_function_at(system_function), "");
}

TEST(ExecutableSymbols, CallTracesNameTheProgramsFunctions) {
    EXPECT_THAT(hobong_symbols_test::named_here(), HasSubstr("hobong_symbols_test::named_here"));
}

}  // namespace
}  // namespace hobong
