#include "app/ui/font_config_warm_up.h"

#ifdef HOBONG_FONTCONFIG
#include <fontconfig/fontconfig.h>
#include <locale.h>
#endif

namespace hobong {

namespace {

#ifdef HOBONG_FONTCONFIG
// Meanwhile QApplication sets the process's locale (setlocale), which must
// not change under a thread that reads it; this thread reads a C locale of
// its own instead. fontconfig reads its configuration in the C locale anyway.
void load_font_config() {
    const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (c_locale == static_cast<locale_t>(nullptr)) {
        return;  // Qt loads the configuration itself, later
    }
    uselocale(c_locale);
    FcInit();
    uselocale(LC_GLOBAL_LOCALE);
    freelocale(c_locale);
}
#endif

}  // namespace

FontConfigWarmUp::FontConfigWarmUp() {
#ifdef HOBONG_FONTCONFIG
    thread_ = std::thread(load_font_config);
#endif
}

void FontConfigWarmUp::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

FontConfigWarmUp::~FontConfigWarmUp() {
    wait();
}

}  // namespace hobong
