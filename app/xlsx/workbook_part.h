// The workbook part: its sheets in tab order, with their names, relationships
// and hidden state, and its date system (1900 or 1904).
#pragma once

#include "app/xlsx/limits.h"

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

#include "app/xlsx/package.h"

namespace hobong::xlsx {

struct SheetEntry {
    QString name;
    std::string relationship_id;
    bool hidden = false;
};

struct WorkbookPart {
    std::vector<SheetEntry> sheets;
    bool date1904 = false;
};

// Throws ReadError: NotWorkbook when the part is not a SpreadsheetML
// workbook, TooLarge when it lists more than MAX_SHEETS sheets.
WorkbookPart read_workbook_part(const Package& package, const std::string& part_name);

}  // namespace hobong::xlsx
