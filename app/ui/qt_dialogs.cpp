/*
 * Puts notices, a yes/no question and file choices to the user and hands the answers back as plain
 * values. The message boxes go through one builder; the two path questions each set up a file
 * dialog and leave running it to one helper. Each call blocks in the dialog's own event loop until
 * the user closes it. A cancelled file dialog gives nullopt, not an empty path.
 */
#include "app/ui/qt_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace hobong {

namespace {

// The single file the user accepted in the dialog, or nothing.
std::optional<QString> chosen_file(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty()) {
        return std::nullopt;
    }
    return files.front();
}

}  // namespace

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
    QFileDialog dialog(window_, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // QFileDialog wants the suffix without its dot; it asks before replacing
    // an existing file unless told not to.
    QString suffix = default_suffix;
    // ".xlsx" becomes "xlsx"; a suffix without a dot stays as it is.
    if (suffix.startsWith(QLatin1Char('.'))) {
        suffix.remove(0, 1);
    }
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(suggested_name);
    return chosen_file(dialog);
}

std::optional<QString> QtDialogs::ask_open_path(const QString& title, const QString& filter) {
    QFileDialog dialog(window_, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Makes the dialog refuse a typed name that does not exist.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosen_file(dialog);
}

}  // namespace hobong
