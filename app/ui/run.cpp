#include "app/ui/run.h"

#include <QApplication>
#include <QTranslator>
#include <clocale>
#include <cstring>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <langinfo.h>
#endif

#include "app/db.h"
#include "app/report.h"
#include "app/ui/app.h"
#include "app/ui/qt_dialogs.h"
#include "app/ui/startup_failure.h"
#include "app/ui/whole_pixel_style.h"
#include "app/ui/window_fit.h"

namespace hobong {
namespace {

// Qt keeps its text in UTF-8 whatever the locale, but hands the window's
// title to Xlib, which encodes the old-style title property in the C
// library's character type: in a POSIX locale (LANG unset, or a locale that
// is not installed) the title's UTF-8 bytes would go out as Latin-1. Called
// after Qt has set the locale from the environment, before any window.
void use_utf8_character_type() {
#ifdef Q_OS_UNIX
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
#endif
}

}  // namespace

int run() {
    // The program reads no command line; Qt still wants one.
    int argc = 1;
    char program_name[] = "hobong";
    char* argv[] = {program_name, nullptr};
    QApplication application(argc, argv);
    use_utf8_character_type();
    use_whole_pixel_style();

    // Qt's own texts in Korean, so the dialog buttons read 예/아니요; the
    // program carries them (see app/ui/CMakeLists.txt).
    QTranslator qt_korean;
    if (qt_korean.load(QStringLiteral(":/translations/qtbase_ko.qm"))) {
        QApplication::installTranslator(&qt_korean);
    }

    QtDialogs dialogs;
    std::unique_ptr<Database> db;
    std::unique_ptr<App> window;
    std::optional<QString> data_file;  // once its place is found
    try {
        data_file = default_db_path();
        db = std::make_unique<Database>();
        window = std::make_unique<App>(*db, dialogs);
    } catch (...) {
        print_failure(describe_current_exception());
        // Also in a box, for a clerk who started the program by double-click.
        dialogs.error(QStringLiteral("오류"), startup_failure_text(data_file));
        return 1;
    }

    dialogs.set_window(window.get());
    fit_to_work_area(*window);
    window->show();
    const int status = QApplication::exec();
    window.reset();
    db->close();
    return status;
}

}  // namespace hobong
