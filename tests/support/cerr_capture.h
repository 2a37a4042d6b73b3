// Collects what is written to std::cerr while it lives.
#pragma once

#include <sstream>
#include <streambuf>
#include <string>

namespace hobong::test {

class CerrCapture {
public:
    CerrCapture();
    ~CerrCapture();
    std::string text() const { return captured_.str(); }

private:
    std::ostringstream captured_;
    std::streambuf* previous_;
};

}  // namespace hobong::test
