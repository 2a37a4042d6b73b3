/*
 * Stands in for the program's dialogs. Each call is stored and passed to the on_call hook first,
 * and only then does a question take the front answer of its queue. Yes/no questions have a queue
 * of their own, while save and open dialogs share one, so paths must be queued in the order in
 * which the dialogs appear.
 */
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <utility>

namespace hobong::test {

namespace {

// Takes the oldest answer out of the queue. An empty queue is a non-fatal failure, and the
// fallback lets the program under test carry on.
template <class T>
T next_answer(std::deque<T>& queue, const DialogCall& call, T fallback) {
    if (queue.empty()) {
        ADD_FAILURE() << "no answer scripted for " << call.kind.toStdString() << " \""
                      << call.title.toStdString() << "\"";
        return fallback;
    }
    // Swapped out rather than copied: GCC 12 warns falsely about a copied
    // std::optional<QString> being uninitialised.
    std::swap(fallback, queue.front());
    queue.pop_front();
    return fallback;
}

}  // namespace

void PrintTo(const DialogCall& call, std::ostream* os) {
    *os << "{" << call.kind.toStdString() << ", \"" << call.title.toStdString() << "\", \""
        << call.text.toStdString() << "\"}";
}

void ScriptedDialogs::record(const DialogCall& call) {
    calls.push_back(call);
    // The call is already in the list here, so the hook sees it as the last entry.
    if (on_call) {
        on_call(call);
    }
}

void ScriptedDialogs::info(const QString& title, const QString& text) {
    record({QStringLiteral("info"), title, text});
}

void ScriptedDialogs::error(const QString& title, const QString& text) {
    record({QStringLiteral("error"), title, text});
}

bool ScriptedDialogs::ask_yes_no(const QString& title, const QString& text) {
    const DialogCall call{QStringLiteral("yes_no"), title, text};
    // Must come before the queue is read, because the hook may supply this very answer.
    record(call);
    return next_answer(answers, call, false);
}

std::optional<QString> ScriptedDialogs::ask_save_path(const QString& title,
                                                      const QString& default_suffix,
                                                      const QString& suggested_name,
                                                      const QString& filter) {
    const DialogCall call{QStringLiteral("save"), title, filter};
    // Set before record(), so that the hook already finds this dialog's suffix and name.
    save_suffix = default_suffix;
    save_name = suggested_name;
    record(call);
    return next_answer(paths, call, std::optional<QString>());
}

std::optional<QString> ScriptedDialogs::ask_open_path(const QString& title, const QString& filter) {
    const DialogCall call{QStringLiteral("open"), title, filter};
    record(call);
    return next_answer(paths, call, std::optional<QString>());
}

}  // namespace hobong::test
