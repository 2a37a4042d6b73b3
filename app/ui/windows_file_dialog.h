// The save and open dialogs of Windows itself (the common item dialogs, as
// Qt shows them there), used instead of QFileDialog, which reads and writes
// its history under HKEY_CURRENT_USER\Software\QtProject even when cancelled:
// the program keeps no registry values. Windows only.
#pragma once

#if defined(_WIN32)
#include <QString>
#include <QWidget>
#include <optional>

namespace hobong {

// The chosen file (with forward slashes, as Qt gives paths), or nothing when
// cancelled. The dialog is modal to owner's window; filter is one file type
// as Qt writes it ("엑셀 파일 (*.xlsx)"); suffix comes without its dot and is
// added when the typed name has none; replacing a file is confirmed.
std::optional<QString> windows_save_path(QWidget* owner, const QString& title,
                                         const QString& suffix, const QString& suggested_name,
                                         const QString& filter);
std::optional<QString> windows_open_path(QWidget* owner, const QString& title,
                                         const QString& filter);

}  // namespace hobong
#endif
