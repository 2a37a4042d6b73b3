// Workbooks written with libxlsxwriter, as spreadsheet programs write them:
// built in code, as rows of cells, or with a sheet whose XML is given.
#pragma once

#include <xlsxwriter.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "app/db.h"

namespace hobong::test {

// Writes a workbook at path; build adds its sheets and cells. Fails the test
// when libxlsxwriter reports an error.
void write_workbook(const QString& path, const std::function<void(lxw_workbook*)>& build);

// A workbook with one sheet whose <sheetData> holds rows_xml verbatim, for
// layouts that libxlsxwriter does not write (numbers stored as 3.0, rows out
// of order, formulas without a saved value).
void write_sheet_xml(const QString& path, const std::string& rows_xml);

// A worksheet given as rows of cells: empty, text or number.
using Cell = std::variant<std::monostate, QString, double>;
using SheetRows = std::vector<std::vector<Cell>>;
void write_sheet(const QString& path, const SheetRows& rows,
                 const QString& sheet_name = QStringLiteral("직종별 호봉표"));
// The rows of a filled template: "호봉" and the jobs, then one row a step.
SheetRows table_rows(const SalaryData& table, const QStringList& jobs, int steps);

}  // namespace hobong::test
