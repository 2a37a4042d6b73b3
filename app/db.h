// The store: one SQLite file with the salary table, the name of its workbook
// and the employees. Every failure is a StoreError; nothing is caught here.
// Among them: a read that meets NULL, text, a real number or a blob in an
// integer column (left there by another program), and a write beyond the
// process's file-size limit, which fails as on a full disk (seeding and
// opening a store ignore SIGXFSZ for the whole process).
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/records.h"
#include "app/store_error.h"
#include "app/whole_number.h"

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

// The bytes SQLite writes for `values` rows of one job in the salary table,
// its job name `job_name_bytes` long in UTF-8: each row in the table's
// b-tree and again, with the name and the step, in the b-tree of its primary
// key, the pages they fill and the overflow pages of long names. Counted
// from SQLite's file format for pages of 4,096 bytes (SQLite's default, that
// of the stores this program makes), every integer at its widest: an upper
// bound, but for the last, partly filled page of each level of the two
// b-trees. Adds up over the jobs of a table.
std::uint64_t stored_salary_bytes(std::uint64_t job_name_bytes, std::uint64_t values);

// One job's rows of the salary table, read together (Database::job_salaries).
class JobSalaries {
public:
    // The job's highest step; none when the job has no rows.
    std::optional<std::int64_t> max_step() const;
    // The salary at the step; none when the job has no row there. A step
    // beyond the store's signed 64-bit integers throws StoreError, as
    // Database::get_salary does.
    std::optional<std::int64_t> salary(const WholeNumber& step) const;

private:
    friend class Database;
    std::map<std::int64_t, std::int64_t> by_step_;
};

class Database {
public:
    // Opens default_db_path(), seeding it first on the first run.
    Database();
    // Opens (or creates) the store at path; no seeding. The whole file is
    // checked first: a damaged store throws StoreError (SQLITE_CORRUPT)
    // before anything is written.
    explicit Database(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    // Closes the connection (committing nothing). Any later operation throws
    // StoreError.
    void close();

    // While one lives, the reads see one state of the store and take its
    // file lock once, instead of once per read. Ends when destroyed, also on
    // an exception; no change can be made while one is held.
    class ReadTransaction {
    public:
        ~ReadTransaction();
        ReadTransaction(const ReadTransaction&) = delete;
        ReadTransaction& operator=(const ReadTransaction&) = delete;

    private:
        friend class Database;
        explicit ReadTransaction(Database& store);
        Database& store_;
    };
    [[nodiscard]] ReadTransaction read_transaction();

    // Both replacements give the file's space back (VACUUM) when they leave
    // most of it free; the replacement stands even when that fails.
    void save_salary_table(const SalaryData& data);
    // save_salary_table and set_salary_file in one transaction: an upload
    // never leaves the new table under the old workbook's name.
    void replace_salary_table(const SalaryData& data, const QString& filename);
    bool has_table();
    // A step beyond the store's signed 64-bit integers throws StoreError.
    std::optional<std::int64_t> get_salary(const QString& job, const WholeNumber& step);
    std::optional<std::int64_t> max_step(const QString& job);
    // Every row of the job at once, for look-ups over many employees.
    JobSalaries job_salaries(const QString& job);
    void set_salary_file(const QString& filename);
    std::optional<QString> get_salary_file();

    // A number beyond the store's signed 64-bit integers throws StoreError,
    // and nothing is stored.
    void add_employee(const EmployeeFields& employee);
    void update_employee(std::int64_t id, const EmployeeFields& employee);
    void delete_employee(std::int64_t id);
    // Every employee, ordered by name (byte order of UTF-8, that is code-point
    // order), equal names in the order they were added.
    std::vector<EmployeeRecord> list_employees();
    // Those of list_employees whose raise month is the given one, in the
    // same order.
    std::vector<EmployeeRecord> list_employees_raising_in(const WholeNumber& month);

private:
    void _init_tables();
    // The open connection; a closed store throws StoreError.
    SQLite::Database& _connection();

    QString path_;
    std::unique_ptr<SQLite::Database> db_;
};

}  // namespace hobong
