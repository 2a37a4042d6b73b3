// Stores for the benchmarks: the full salary table and any number of
// employees, written through Database as the program itself writes them.
#pragma once

#include <QString>
#include <cstdint>

#include "app/db.h"

namespace hobong::bench {

// The year the query benchmarks ask about.
inline constexpr std::int64_t QUERY_YEAR = 2026;

// Every job of JOB_TYPES at steps 1..MAX_STEP.
SalaryData full_salary_table();

// Employee number i (from 0): name "직원000001" (i + 1, six digits), job
// JOB_TYPES[i % 9], raise month i % 12 + 1, a reference point between 2015
// and 2024 and a step between 1 and 25, so some reach the table's last step.
EmployeeFields bench_employee(std::int64_t i);

// How many of the first `employees` step up in this month (1..12).
std::int64_t raising_in_month(std::int64_t employees, std::int64_t month);

// Writes a new store at path (nothing may exist there yet) with the full
// table, recorded as "급여테이블.xlsx", and `employees` employees. Returns
// false, with a reason on standard error, when it cannot.
bool write_bench_store(const QString& path, std::int64_t employees);

}  // namespace hobong::bench
