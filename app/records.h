// The records that the store, the workbook reader and the window areas pass
// between them.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <utility>

namespace hobong {

// (job name, step) -> base salary in won.
using SalaryData = std::map<std::pair<QString, std::int64_t>, std::int64_t>;

// One stored employee, every column of its row.
struct EmployeeRecord {
    std::int64_t id = 0;
    QString name;
    QString job;
    std::int64_t raise_month = 0;
    std::int64_t base_year = 0;
    std::int64_t base_month = 1;
    std::int64_t base_step = 0;

    bool operator==(const EmployeeRecord&) const = default;
};

}  // namespace hobong
