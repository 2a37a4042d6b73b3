// Dialogs answered by script, for the widget tests and the benchmarks of the
// window: every dialog the program asks for is recorded, and questions are
// answered from queues.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "app/ui/dialogs.h"

namespace hobong::test {

// One dialog the program asked for.
struct DialogCall {
    QString kind;  // "info", "error", "yes_no", "save", "open"
    QString title;
    QString text;  // the message; for file dialogs the filter

    bool operator==(const DialogCall&) const = default;
};
void PrintTo(const DialogCall& call, std::ostream* os);

// Records every dialog and answers from queues; a question without a queued
// answer fails the test and is answered no (or cancelled).
class ScriptedDialogs : public Dialogs {
public:
    std::vector<DialogCall> calls;
    std::deque<bool> answers;
    std::deque<std::optional<QString>> paths;
    // Called while the dialog is "open", before it returns: it may queue the
    // dialog's answer.
    std::function<void(const DialogCall&)> on_call;
    // The last save dialog's default suffix and suggested name.
    QString save_suffix;
    QString save_name;

    void info(const QString& title, const QString& text) override;
    void error(const QString& title, const QString& text) override;
    bool ask_yes_no(const QString& title, const QString& text) override;
    std::optional<QString> ask_save_path(const QString& title, const QString& default_suffix,
                                         const QString& suggested_name,
                                         const QString& filter) override;
    std::optional<QString> ask_open_path(const QString& title, const QString& filter) override;

private:
    void record(const DialogCall& call);
};

}  // namespace hobong::test
