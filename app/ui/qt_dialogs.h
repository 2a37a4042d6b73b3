// The program's dialogs as Qt message boxes and file dialogs (on Windows the
// system's own file dialogs), all modal to the main window. Owns what the
// file dialogs offer from one use to the next; may call only the dialog
// classes of Qt and of Windows.
#pragma once

#include <QByteArray>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "app/ui/dialogs.h"

namespace hobong {

class QtDialogs : public Dialogs {
public:
    // Points Qt's settings nowhere (see qt_dialogs.cpp): no dialog leaves a
    // settings file behind.
    QtDialogs();

    // The window the dialogs are modal to; until it is set they are modal to
    // the whole application.
    void set_window(QWidget* window) { window_ = window; }

    void info(const QString& title, const QString& text) override;
    void error(const QString& title, const QString& text) override;
    bool ask_yes_no(const QString& title, const QString& text) override;
    std::optional<QString> ask_save_path(const QString& title, const QString& default_suffix,
                                         const QString& suggested_name,
                                         const QString& filter) override;
    std::optional<QString> ask_open_path(const QString& title, const QString& filter) override;

private:
    int show_box(QMessageBox::Icon icon, const QString& title, const QString& text,
                 QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button);

    QPointer<QWidget> window_;
#if !defined(_WIN32)
    // The single file accepted in the dialog, or nothing.
    std::optional<QString> chosen_file(QFileDialog& dialog);

    // The file dialogs' folder history, view and sidebar, carried from one
    // dialog to the next as Qt would carry them through its settings.
    QByteArray file_dialog_state_;
#endif
};

}  // namespace hobong
