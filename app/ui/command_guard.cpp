#include "app/ui/command_guard.h"

#include "app/report.h"

namespace hobong {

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
