// Lets GoogleTest print Qt texts in failure messages (lists of them too, as
// containers of QString), instead of their bytes.
#pragma once

#include <QString>
#include <ostream>

// Beside QString, in the global namespace, where GoogleTest looks for it.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
