// A path as the program shows it to the clerk: with the platform's own
// separators, backslashes on Windows.
#pragma once

#include <QString>

namespace hobong::test {

inline QString shown_path(QString path) {
#if defined(_WIN32)
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
#endif
    return path;
}

}  // namespace hobong::test
