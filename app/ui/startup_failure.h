// What the clerk reads when the program cannot start: the failure being
// handled, told in Korean with the data file's path and what to do about it.
// The technical report goes to standard error elsewhere.
#pragma once

#include <QString>
#include <optional>

namespace hobong {

// Call only inside a catch block. The data file is named when its place is
// known.
QString startup_failure_text(const std::optional<QString>& data_file);

}  // namespace hobong
