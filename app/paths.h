// Where the program's files lie. The only unit with platform-specific calls.
#pragma once

#include <QString>
#include <optional>

namespace hobong {

// True when the running program carries the seed store (the packaged build).
bool is_packaged_run();

// Packaged run: the folder of the running executable. Development run: the
// project's root folder.
QString app_base_dir();

// Packaged run: the Qt resource folder with what the build carries
// (":/hobong"). Development run: none.
std::optional<QString> app_resource_dir();

// Folder of the running executable, from the operating system.
QString executable_dir();

}  // namespace hobong
