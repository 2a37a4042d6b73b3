// The program's dialogs as Qt message boxes and file dialogs, all modal to
// the main window. Owns nothing; may call only Qt's dialog classes.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "app/ui/dialogs.h"

namespace hobong {

class QtDialogs : public Dialogs {
public:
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
};

}  // namespace hobong
