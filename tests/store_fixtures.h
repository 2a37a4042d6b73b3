// Helpers for the store tests: file bytes, a second connection that works
// outside Database, and the layout of a table as SQLite reports it.
#pragma once

#include <SQLiteCpp/Database.h>
#include <QByteArray>
#include <QString>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/db.h"

namespace hobong::test {

QByteArray read_bytes(const QString& path);
void write_bytes(const QString& path, const QByteArray& bytes);

// A connection of its own to the store file, as another program would hold.
SQLite::Database other_connection(const QString& path);

struct ColumnInfo {
    std::string name;
    std::string type;
    bool not_null;
    std::optional<std::string> default_value;
    int primary_key_position;

    bool operator==(const ColumnInfo&) const = default;
};
void PrintTo(const ColumnInfo& column, std::ostream* out);

std::vector<ColumnInfo> table_info(SQLite::Database& db, const std::string& table);
std::int64_t count_rows(SQLite::Database& db, const std::string& table);

// Every row of the salary table, read through a read-only connection of its
// own.
SalaryData read_salary_rows(const QString& path);

}  // namespace hobong::test
