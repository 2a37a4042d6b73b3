// How employees and salaries are shown: the order of employees by job type
// and name, and base salaries in won.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/db.h"

namespace hobong {

// Ordered by the job's position in JOB_TYPES (jobs not there come last),
// then by name in code-point order; equal keys keep their order.
std::vector<EmployeeRecord> sort_by_job(std::vector<EmployeeRecord> employees);

// "1,500,000원", "0원", "-1,234원"; "-" when absent.
QString won(std::optional<std::int64_t> value);

// "1" to "12", the choices of the month drop-downs.
QStringList month_texts();

// "{name} ({job})", the label of an employee in the query area's selector.
QString employee_label(const EmployeeRecord& employee);

// "{before}호봉 → {after}호봉" and "{won(before)} → {won(after)}".
QString step_change(const WholeNumber& before, const WholeNumber& after);
QString salary_change(std::optional<std::int64_t> before, std::optional<std::int64_t> after);

}  // namespace hobong
