// The size of an archive's directory as its end records announce it, read
// before libzip opens the archive: libzip puts every entry's name in a hash
// table whose cost grows with the square of the entries when their names are
// chosen to collide, so an archive of far more entries than a workbook holds
// is refused first.
#pragma once

#include "app/xlsx/limits.h"

#include <QIODevice>
#include <cstdint>

namespace hobong::xlsx {

// The most entries that an end of central directory record (or the ZIP64 end
// record it points to) in the file's tail announces; 0 when there is none.
// libzip takes its directory from one of these records.
std::uint64_t announced_entries(QIODevice& file);

}  // namespace hobong::xlsx
