// The program's file dialogs leave no settings behind: Qt's file dialog
// writes its history into Qt's own settings (QtProject.conf, or the registry
// under HKEY_CURRENT_USER\Software\QtProject on Windows) when it is
// destroyed, also after Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <functional>
#include <map>
#include <string>

#include "app/ui/qt_dialogs.h"
#include "tests/support/file_tree.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_dir.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace hobong {
namespace {

const QString FILTER = QStringLiteral("엑셀 파일 (*.xlsx)");

// Cancels every file dialog the program opens while it lives, after showing
// Qt's to look (Windows' own dialogs are no widgets: they are closed as the
// dialog windows of this thread).
class DialogCanceller {
public:
    explicit DialogCanceller(std::function<void(QFileDialog&)> look = {}) : look_(std::move(look)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { cancel(); });
        timer_.start(10);
    }

private:
    void cancel() {
#if defined(_WIN32)
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM) -> BOOL {
                wchar_t kind[16] = {};
                if (IsWindowVisible(window) && GetClassNameW(window, kind, 16) > 0 &&
                    std::wstring(kind) == L"#32770") {
                    PostMessageW(window, WM_CLOSE, 0, 0);
                }
                return TRUE;
            },
            0);
#else
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        if (look_) {
            look_(*dialog);
        }
        dialog->reject();
#endif
    }

    std::function<void(QFileDialog&)> look_;
    QTimer timer_;
};

// A home of the test's own, where Qt's settings would go.
class PrivateHome {
public:
    PrivateHome()
        : home_("HOME", dir_.path()),
          config_("XDG_CONFIG_HOME", dir_.file(QStringLiteral(".config"))),
          data_("XDG_DATA_HOME", dir_.file(QStringLiteral(".local/share"))),
          state_("XDG_STATE_HOME", dir_.file(QStringLiteral(".local/state"))),
          cache_("XDG_CACHE_HOME", dir_.file(QStringLiteral(".cache"))) {}
    QString path() const { return dir_.path(); }

private:
    test::TempDir dir_;
    test::ScopedVariable home_, config_, data_, state_, cache_;
};

#if defined(_WIN32)
bool qt_registry_key_exists() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\QtProject", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}
#endif

TEST(FileDialogs, CancelledLeaveNoSettingsFileNorRegistryKey) {
#if defined(_WIN32)
    if (qt_registry_key_exists()) {
        GTEST_SKIP() << "HKEY_CURRENT_USER\\Software\\QtProject exists already (another Qt "
                        "program's): a fresh registry is needed to see that none is made";
    }
#endif
    const PrivateHome home;
    {
        QtDialogs dialogs;
        const DialogCanceller canceller;
        EXPECT_FALSE(dialogs.ask_save_path(QStringLiteral("빈 양식 저장 위치 선택"),
                                           QStringLiteral(".xlsx"),
                                           QStringLiteral("급여테이블_양식.xlsx"), FILTER));
        EXPECT_FALSE(dialogs.ask_open_path(QStringLiteral("급여테이블 엑셀 선택"), FILTER));
    }
    EXPECT_EQ(test::file_tree(home.path()), (std::map<QString, std::string>{}));
#if defined(_WIN32)
    EXPECT_FALSE(qt_registry_key_exists());
#endif
}

// What Qt carries from one file dialog to the next through its settings, the
// program carries itself: the folder each dialog ended in is in the history
// of the later ones, not only the last (where Qt opens the next one anyway).
TEST(FileDialogs, LaterDialogsOfferTheFoldersOfTheEarlierOnes) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows' own dialogs keep their history themselves";
#else
    const PrivateHome home;
    const test::TempDir first;
    const test::TempDir second;
    QtDialogs dialogs;
    QStringList offered;
    const std::function<void(QFileDialog&)> looks[] = {
        [&](QFileDialog& dialog) { dialog.setDirectory(first.path()); },
        [&](QFileDialog& dialog) { dialog.setDirectory(second.path()); },
        [&](QFileDialog& dialog) { offered = dialog.history(); },
    };
    for (const auto& look : looks) {
        const DialogCanceller canceller(look);
        dialogs.ask_save_path(QStringLiteral("빈 양식 저장 위치 선택"), QStringLiteral(".xlsx"),
                              QStringLiteral("급여테이블_양식.xlsx"), FILTER);
    }
    EXPECT_TRUE(offered.contains(QDir::toNativeSeparators(first.path())))
        << offered.join(", ").toStdString();
    EXPECT_EQ(test::file_tree(home.path()), (std::map<QString, std::string>{}));
#endif
}

}  // namespace
}  // namespace hobong
