// The store: one SQLite file with the salary table, the name of its workbook
// and the employees. Every failure is a StoreError; nothing is caught here.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/records.h"
#include "app/store_error.h"

namespace SQLite {
class Database;
}

namespace hobong {

// "pay_data.db" in the base directory.
QString default_db_path();

// The seed store carried by a packaged build, when there is one.
std::optional<QString> _seed_db_path();

// Copies the seed to path when nothing exists there; otherwise does nothing.
void ensure_db_seeded(const QString& path);

// The same with a given seed (none: nothing is copied). The copy is written
// under a temporary name beside path and renamed into place, so a partial
// copy is never found at path.
void ensure_db_seeded(const QString& path, const std::optional<QString>& seed_path);

class Database {
public:
    // Opens default_db_path(), seeding it first on the first run.
    Database();
    // Opens (or creates) the store at path; no seeding.
    explicit Database(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    // Closes the connection (committing nothing). Any later operation throws
    // StoreError.
    void close();

    void save_salary_table(const SalaryData& data);
    bool has_table();
    std::optional<std::int64_t> get_salary(const QString& job, std::int64_t step);
    std::optional<std::int64_t> max_step(const QString& job);
    void set_salary_file(const QString& filename);
    std::optional<QString> get_salary_file();

    void add_employee(const QString& name, const QString& job, std::int64_t raise_month,
                      std::int64_t base_year, std::int64_t base_month, std::int64_t base_step);
    void update_employee(std::int64_t id, const QString& name, const QString& job,
                         std::int64_t raise_month, std::int64_t base_year, std::int64_t base_month,
                         std::int64_t base_step);
    void delete_employee(std::int64_t id);
    std::vector<EmployeeRecord> list_employees();

private:
    void _init_tables();
    // The open connection; a closed store throws StoreError.
    SQLite::Database& _connection();

    // The statements of the read operations, each prepared on its first use
    // and kept while the connection is open.
    struct ReadStatements;
    ReadStatements& _reads();

    QString path_;
    std::unique_ptr<SQLite::Database> db_;
    // Declared after db_, so the statements are finalized before the
    // connection closes; close() keeps that order too.
    std::unique_ptr<ReadStatements> reads_;
};

}  // namespace hobong
