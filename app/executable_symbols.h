// Function names for call traces on Windows, where the system names no frame
// of a MinGW program: read from the COFF symbol table that the linker leaves
// in the executable (the package keeps its function symbols, see
// packaging/windows/strip_keeping_functions.cmake). Windows only.
#pragma once

#include <string>

namespace hobong {

// The demangled name of the running executable's function that holds
// address; empty when address lies outside the executable or the executable
// keeps no symbols.
std::string executable_function_at(const void* address);

}  // namespace hobong
