// Where the program's files lie, and how C libraries are to be given a path.
// Both depend on the platform: this unit holds those calls.
#pragma once

#include <QString>
#include <optional>
#include <string>

namespace hobong {

// True when the running program carries the seed store (the packaged build).
bool is_packaged_run();

// Packaged run: the folder of the running executable. Development run: the
// project's root folder.
QString app_base_dir();

// Packaged run: the Qt resource folder with what the build carries
// (":/hobong"). Development run: none.
std::optional<QString> app_resource_dir();

// The running executable's file and folder, from the operating system.
QString executable_path();
QString executable_dir();

// The path as the C libraries that open files by a char* name take it (libzip,
// libxlsxwriter): UTF-8 on Windows, where they turn it into wide characters,
// so that any name works whatever the system's code page; the file-system
// encoding elsewhere. libxlsxwriter does so only as scripts/windows builds it:
// a stock MinGW build of it passes the name to fopen, which reads it in the
// ANSI code page, so that a Korean name fails on a Western Windows.
std::string library_path(const QString& path);

// The path of an existing file or folder as calls of the system's ANSI code
// page take it (libxlsxwriter's temporary folder goes to stat and open):
// the path in that code page where it fits, else the system's short (8.3)
// form where that fits, else UTF-8, which a program running in the UTF-8
// code page takes. Elsewhere, the file-system encoding.
std::string ansi_path(const QString& path);

}  // namespace hobong
