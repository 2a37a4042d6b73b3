// The salary-table workbook: the shared vocabulary, the template writer
// (salary_template.cpp) and the reader of filled workbooks (salary_table.cpp).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>

#include "app/records.h"
#include "app/workbook_error.h"

namespace hobong {

inline const QString SHEET_NAME = QStringLiteral("직종별 호봉표");
inline const QStringList JOB_TYPES = {
    QStringLiteral("관장"),
    QStringLiteral("사무국장"),
    QStringLiteral("부장/사무국장"),
    QStringLiteral("과장/생활복지사"),
    QStringLiteral("선임사회복지사"),
    QStringLiteral("사회복지사(4급)"),
    QStringLiteral("사회복지사(5급)"),
    QStringLiteral("관리직"),
    QStringLiteral("기능직"),
};
inline constexpr int MAX_STEP = 31;
// The word for a pay step: the template's A1 heading and, after the number,
// each step label ("3호봉").
inline const QString STEP_WORD = QStringLiteral("호봉");

// Writes the empty template to path, replacing any file there only once the
// workbook is complete: on failure a file at path is as it was and no other
// file remains. Throws WorkbookError, its message naming the cause.
void make_template(const QString& path);

// Job names in column order (duplicates kept) and the salaries read. Throws
// ReadError.
std::pair<QStringList, SalaryData> read_table(const QString& path);

}  // namespace hobong
