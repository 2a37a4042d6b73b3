// Shows the busy cursor over the program's windows while it lives, so that a
// long piece of work never looks like a hung window.
#pragma once

#include <QGuiApplication>

namespace hobong {

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace hobong
