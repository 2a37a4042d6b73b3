// Cell values of a salary-table workbook as steps, salaries and heading texts.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "app/xlsx/reader.h"

namespace hobong {

// A step from a cell of column A ("3호봉", 3, "３ 호봉"), or nothing.
std::optional<std::int64_t> _parse_step(const xlsx::CellValue& value);
// A salary in won from a job column's cell ("1,500,000원", 1500000), or nothing.
std::optional<std::int64_t> _parse_salary(const xlsx::CellValue& value);
// The text form of a heading cell's value.
QString _heading_text(const xlsx::CellValue& value);

}  // namespace hobong
