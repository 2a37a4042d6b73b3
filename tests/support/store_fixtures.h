// Helpers for the store tests: a second connection that works outside
// Database, the layout of a table as SQLite reports it, and salary tables.
#pragma once

#include <SQLiteCpp/Database.h>
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/db.h"

namespace hobong::test {

// A connection of its own to the store file, as another program would hold.
SQLite::Database other_connection(const QString& path);
// A connection that only reads the store file.
SQLite::Database read_only_connection(const QString& path);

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

// The root page of a table's or an index's b-tree as the store file holds
// it, and where it lies in the file.
struct StorePage {
    qint64 file_offset;
    QByteArray bytes;
};
StorePage root_page(const QString& path, const std::string& btree);
// Flips the bits of mask in the byte at offset of the file.
void flip_bits(const QString& path, qint64 offset, char mask);

// A whole salary table: every job of JOB_TYPES, steps 1..steps, salary
// base + 1000 * step.
SalaryData full_table(int steps, std::int64_t base = 2'000'000);

}  // namespace hobong::test
