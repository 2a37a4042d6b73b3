// Work done in a child process, for tests that bound the child's resources
// (setrlimit) without bounding the test program. POSIX only.
#pragma once

#if !defined(_WIN32)
#include <functional>
#include <string>

namespace hobong::test {

// Runs work in a forked child and returns the text that work returned there.
// A child that does not end normally fails the test.
std::string text_from_child(const std::function<std::string()>& work);

}  // namespace hobong::test
#endif
