// Workbook fixtures for the salary-table tests: workbooks written with
// libxlsxwriter, and package parts read or replaced afterwards.
#pragma once

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QString>
#include <functional>
#include <ostream>
#include <string>

#include "tests/support/xlsx_builder.h"

// Lets GoogleTest print texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace hobong::test {

// Names each case of a parameterised test after the `name` of its parameter.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// Writes a workbook at path; build adds its sheets and cells. Fails the test
// when libxlsxwriter reports an error.
void write_workbook(const QString& path, const std::function<void(lxw_workbook*)>& build);

// A workbook with one sheet whose <sheetData> holds rows_xml verbatim, for
// layouts that libxlsxwriter does not write (numbers stored as 3.0, rows out
// of order, formulas without a saved value).
void write_sheet_xml(const QString& path, const std::string& rows_xml);

// The content of one part of the package at path ("" when it is missing).
std::string read_part(const QString& path, const std::string& part);
void replace_part(const QString& path, const std::string& part, const std::string& content);

}  // namespace hobong::test
