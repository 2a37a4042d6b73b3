#include "app/ui/qt_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>

#if defined(_WIN32)
#include "app/ui/windows_file_dialog.h"
#endif

namespace hobong {

namespace {

// Qt's file dialog reads its history from the settings of Qt itself when it
// is made and writes them when it is destroyed, also after Cancel:
// QSettings(UserScope, "QtProject"), that is ~/.config/QtProject.conf, or
// the registry under HKEY_CURRENT_USER\Software\QtProject on Windows. The
// program keeps no settings. Where settings are files, their folders point
// into Qt's read-only resources, where no file or folder can be made; on
// Windows, whose registry no path moves, the system's own dialogs stand in
// for QFileDialog (windows_file_dialog.h).
const QString NO_SETTINGS_FOLDER = QStringLiteral(":/no-settings");

void keep_settings_nowhere() {
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
            QSettings::setPath(format, scope, NO_SETTINGS_FOLDER);
        }
    }
}

}  // namespace

QtDialogs::QtDialogs() {
    keep_settings_nowhere();
}

#if !defined(_WIN32)
std::optional<QString> QtDialogs::chosen_file(QFileDialog& dialog) {
    if (!file_dialog_state_.isEmpty()) {
        dialog.restoreState(file_dialog_state_);
    }
    const int result = dialog.exec();
    file_dialog_state_ = dialog.saveState();
    if (result != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty()) {
        return std::nullopt;
    }
    return files.front();
}
#endif

int QtDialogs::show_box(QMessageBox::Icon icon, const QString& title, const QString& text,
                        QMessageBox::StandardButtons buttons,
                        QMessageBox::StandardButton default_button) {
    // window_ is a QPointer, null before set_window and again once the window is destroyed; the
    // box then has no parent.
    QMessageBox box(icon, title, text, buttons, window_);
    // File and employee names are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(default_button);
    return box.exec();
}

void QtDialogs::info(const QString& title, const QString& text) {
    show_box(QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::error(const QString& title, const QString& text) {
    show_box(QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

// Enter answers Yes, the default button. Escape or closing the box counts as No, the only button
// with a rejecting role.
bool QtDialogs::ask_yes_no(const QString& title, const QString& text) {
    return show_box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::ask_save_path(const QString& title, const QString& default_suffix,
                                                const QString& suggested_name,
                                                const QString& filter) {
    // Both file dialogs want the suffix without its dot; both ask before
    // replacing an existing file unless told not to.
    QString suffix = default_suffix;
    if (suffix.startsWith(QLatin1Char('.'))) {
        suffix.remove(0, 1);
    }
#if defined(_WIN32)
    return windows_save_path(window_, title, suffix, suggested_name, filter);
#else
    QFileDialog dialog(window_, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(suggested_name);
    return chosen_file(dialog);
#endif
}

std::optional<QString> QtDialogs::ask_open_path(const QString& title, const QString& filter) {
#if defined(_WIN32)
    return windows_open_path(window_, title, filter);
#else
    QFileDialog dialog(window_, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosen_file(dialog);
#endif
}

}  // namespace hobong
