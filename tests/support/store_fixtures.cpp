#include "tests/support/store_fixtures.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <QFile>

#include "app/salary_table.h"

namespace hobong::test {

SQLite::Database other_connection(const QString& path) {
    // Creates the file when it does not exist, unlike the read-only connection, which throws then.
    return SQLite::Database(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
}

SQLite::Database read_only_connection(const QString& path) {
    return SQLite::Database(path.toStdString(), SQLite::OPEN_READONLY);
}

void PrintTo(const ColumnInfo& column, std::ostream* out) {
    *out << column.name << ' ' << column.type << (column.not_null ? " NOT NULL" : "")
         << (column.default_value ? " DEFAULT " + *column.default_value : "") << " pk "
         << column.primary_key_position;
}

std::vector<ColumnInfo> table_info(SQLite::Database& db, const std::string& table) {
    SQLite::Statement query(
        db,
        "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) ORDER BY cid");
    query.bind(1, table);
    std::vector<ColumnInfo> columns;
    while (query.executeStep()) {
        // NULL means the column declares no default, which is kept apart from a default that is an
        // empty text.
        const SQLite::Column fallback = query.getColumn("dflt_value");
        columns.push_back(ColumnInfo{
            query.getColumn("name").getString(),
            query.getColumn("type").getString(),
            query.getColumn("notnull").getInt() != 0,
            fallback.isNull() ? std::nullopt : std::optional(fallback.getString()),
            query.getColumn("pk").getInt(),
        });
    }
    return columns;
}

std::int64_t count_rows(SQLite::Database& db, const std::string& table) {
    // Table names here are the tests' own constants.
    return db.execAndGet("SELECT COUNT(*) FROM " + table).getInt64();
}

SalaryData read_salary_rows(const QString& path) {
    SQLite::Database db = read_only_connection(path);
    SQLite::Statement rows(db, "SELECT job, step, salary FROM salary");
    SalaryData table;
    while (rows.executeStep()) {
        const QString job = QString::fromStdString(rows.getColumn("job").getString());
        // Job and step form the key, so the order in which the rows arrive does not matter.
        table[{job, rows.getColumn("step").getInt64()}] = rows.getColumn("salary").getInt64();
    }
    return table;
}

StorePage root_page(const QString& path, const std::string& btree) {
    qint64 page_size = 0;
    qint64 page = 0;
    {
        SQLite::Database db = read_only_connection(path);
        page_size = db.execAndGet("PRAGMA page_size").getInt64();
        SQLite::Statement root(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?");
        root.bind(1, btree);
        EXPECT_TRUE(root.executeStep()) << "the store has no b-tree " << btree;
        page = root.getColumn("rootpage").getInt64();
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.errorString().toStdString();
    const qint64 offset = (page - 1) * page_size;
    file.seek(offset);
    return {offset, file.read(page_size)};
}

void flip_bits(const QString& path, qint64 offset, char mask) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << file.errorString().toStdString();
    file.seek(offset);
    QByteArray byte = file.read(1);
    ASSERT_EQ(byte.size(), 1);
    byte[0] = char(byte[0] ^ mask);
    file.seek(offset);
    ASSERT_EQ(file.write(byte), 1);
}

SalaryData full_table(int steps, std::int64_t base) {
    SalaryData table;
    for (const QString& job : JOB_TYPES) {
        for (int step = 1; step <= steps; ++step) {
            // With base 2,000,000 and 3 steps each job gets 2,001,000, 2,002,000 and 2,003,000.
            table[{job, step}] = base + 1000 * step;
        }
    }
    return table;
}

}  // namespace hobong::test
