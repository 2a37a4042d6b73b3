// Tables and store views shared by the crash-safety tests and their helper
// process: what one process writes, the other can recognise.
#pragma once

#include <QString>
#include <string>

#include "app/db.h"

namespace hobong::test {

// One of two large salary tables (variant 0 or 1: 9 jobs x 5,000 steps) that
// differ in every salary, so a mixture of the two is never mistaken for one;
// with fewer steps, a table that leaves most of the other's pages free.
inline constexpr int CHURN_STEPS = 5000;
SalaryData churn_table(int variant, int steps = CHURN_STEPS);

// What SQLite's integrity check says of the file ("ok" for a sound one).
std::string integrity_check(const QString& path);

// Every row of every table of the store, one row a line, through a connection
// of our own: two processes see the same store when their texts are equal.
std::string describe_store(const QString& path);

// How long a test waits for the helper before calling it hung: far beyond
// anything a slow or busy machine takes, so that only a helper that never
// gets there fails.
inline constexpr int HANG_GUARD_MS = 300'000;

// The helper's exit code when the store operation it ran failed.
inline constexpr int WORKER_OPERATION_FAILED = 3;

// An employee row written behind the store's back, inside a transaction that
// the caller holds on its own connection.
inline const QString OUTSIDE_EMPLOYEE = QStringLiteral("다른프로세스");

}  // namespace hobong::test
