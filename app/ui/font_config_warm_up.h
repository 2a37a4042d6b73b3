// Loads the system's font configuration on a thread of its own while Qt
// connects to the display. Qt parses that configuration (fontconfig) when the
// window's first text is measured, and it is the largest single part of the
// start-up; this way Qt finds it loaded. A build without fontconfig (the
// Windows program) does nothing here.
#pragma once

#include <thread>

namespace hobong {

class FontConfigWarmUp {
public:
    // Starts loading. Create it before the QApplication.
    FontConfigWarmUp();
    // Waits until the configuration is loaded. Call it once the QApplication
    // exists and before the first text is measured or drawn.
    void wait();
    ~FontConfigWarmUp();

    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

private:
    std::thread thread_;
};

}  // namespace hobong
