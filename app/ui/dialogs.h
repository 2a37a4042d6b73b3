// The modal questions and notices of the program, behind one interface so the
// areas can be driven by a scripted implementation in tests.
#pragma once

#include <QString>
#include <optional>

namespace hobong {

class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void info(const QString& title, const QString& text) = 0;
    virtual void error(const QString& title, const QString& text) = 0;
    // True for yes; yes is the default button.
    virtual bool ask_yes_no(const QString& title, const QString& text) = 0;
    // The chosen file, or nothing when cancelled. default_suffix (".xlsx") is
    // added when the typed name has none; replacing a file is confirmed.
    virtual std::optional<QString> ask_save_path(const QString& title,
                                                 const QString& default_suffix,
                                                 const QString& suggested_name,
                                                 const QString& filter) = 0;
    // The chosen file, or nothing when cancelled.
    virtual std::optional<QString> ask_open_path(const QString& title, const QString& filter) = 0;
};

}  // namespace hobong
