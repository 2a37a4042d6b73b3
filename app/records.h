// The records that the store, the workbook reader and the window areas pass
// between them.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <utility>

#include "app/whole_number.h"

namespace hobong {

// (job name, step) -> base salary in won.
using SalaryData = std::map<std::pair<QString, std::int64_t>, std::int64_t>;

// An employee's fields: every stored column but the id, in the order of the
// form. Number is the type of the four whole numbers.
template <typename Number>
struct EmployeeFieldsOf {
    QString name;
    QString job;
    Number raise_month = 0;
    Number base_year = 0;
    Number base_month = 1;
    Number base_step = 0;

    bool operator==(const EmployeeFieldsOf&) const = default;
};

// As the form reads them and the store takes them: the numbers as typed,
// which the store refuses where they do not fit its signed 64-bit integers.
using EmployeeFields = EmployeeFieldsOf<WholeNumber>;

// One stored employee, every column of its row.
struct EmployeeRecord : EmployeeFieldsOf<std::int64_t> {
    std::int64_t id = 0;

    bool operator==(const EmployeeRecord&) const = default;
};

}  // namespace hobong
