/*
 * Swaps std::cerr's stream buffer for a string's and puts it back afterwards.
 */
#include "tests/support/cerr_capture.h"

#include <iostream>

namespace hobong::test {

CerrCapture::CerrCapture() : previous_(std::cerr.rdbuf(captured_.rdbuf())) {}

CerrCapture::~CerrCapture() {
    std::cerr.rdbuf(previous_);
}

}  // namespace hobong::test
