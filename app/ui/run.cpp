#include "app/ui/run.h"

#include <QApplication>
#include <QTranslator>
#include <memory>

#include "app/db.h"
#include "app/ui/app.h"
#include "app/ui/command_guard.h"
#include "app/ui/qt_dialogs.h"

namespace hobong {

int run() {
    // The program reads no command line; Qt still wants one.
    int argc = 1;
    char program_name[] = "hobong";
    char* argv[] = {program_name, nullptr};
    QApplication application(argc, argv);

    // Qt's own texts in Korean, so the dialog buttons read 예/아니요; the
    // program carries them (see app/ui/CMakeLists.txt).
    QTranslator qt_korean;
    if (qt_korean.load(QStringLiteral(":/translations/qtbase_ko.qm"))) {
        QApplication::installTranslator(&qt_korean);
    }

    QtDialogs dialogs;
    std::unique_ptr<Database> db;
    std::unique_ptr<App> window;
    try {
        db = std::make_unique<Database>();
        window = std::make_unique<App>(*db, dialogs);
    } catch (...) {
        const FailureReport report = describe_current_exception();
        print_failure(report);
        // Also in a box, for a clerk who started the program by double-click.
        dialogs.error(QStringLiteral("오류"), QStringLiteral("프로그램을 시작하지 못했습니다.\n") +
                                                  QString::fromStdString(report.message));
        return 1;
    }

    dialogs.set_window(window.get());
    window->show();
    const int status = QApplication::exec();
    window.reset();
    db->close();
    return status;
}

}  // namespace hobong
