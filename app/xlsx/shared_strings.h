// The shared-strings part: the plain text of every entry, runs joined and
// phonetic guides left out, in index order.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "app/xlsx/package.h"

namespace hobong::xlsx {

// Throws ReadError when the part is damaged or beyond the bounds in errors.h.
std::vector<QString> read_shared_strings(const Package& package, const std::string& part_name);

}  // namespace hobong::xlsx
