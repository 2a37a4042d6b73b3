#include "app/db.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <string>
#include <string_view>

#include "app/paths.h"
#include "app/text.h"

namespace hobong {

namespace {

const QString DB_FILE_NAME = QStringLiteral("pay_data.db");
const QString SEED_FILE_NAME = QStringLiteral("seed_data.db");
constexpr int BUSY_TIMEOUT_MS = 5000;
// The connection is used by one thread only, the window's, so SQLite need
// not lock it for every call (its own default, for connections that threads
// share).
const int OPEN_FLAGS = SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX;
constexpr const char* MISMATCH_ERROR = "SQLITE_MISMATCH";
constexpr qint64 COPY_CHUNK_BYTES = 64 * 1024;

// A table that earlier layouts kept by year. Such a table is dropped and made
// anew, its rows discarded.
struct YearLayoutTable {
    const char* name;
    const char* drop;
    const char* create;
};

constexpr YearLayoutTable SALARY_TABLE{
    "salary",
    "DROP TABLE salary",
    "CREATE TABLE salary ("
    "job TEXT NOT NULL, "
    "step INTEGER NOT NULL, "
    "salary INTEGER NOT NULL, "
    "PRIMARY KEY (job, step))",
};

constexpr YearLayoutTable SALARY_FILE_TABLE{
    "salary_file",
    "DROP TABLE salary_file",
    "CREATE TABLE salary_file ("
    "id INTEGER PRIMARY KEY CHECK (id = 1), "
    "filename TEXT NOT NULL)",
};

constexpr const char* CREATE_EMPLOYEE =
    "CREATE TABLE IF NOT EXISTS employee ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT NOT NULL, "
    "job TEXT NOT NULL, "
    "raise_month INTEGER NOT NULL, "
    "base_year INTEGER NOT NULL, "
    "base_month INTEGER NOT NULL DEFAULT 1, "
    "base_step INTEGER NOT NULL)";

constexpr const char* ADD_BASE_MONTH =
    "ALTER TABLE employee ADD COLUMN base_month INTEGER NOT NULL DEFAULT 1";

constexpr const char* INSERT_SALARY =
    "INSERT INTO salary (job, step, salary) VALUES (:job, :step, :salary)";
constexpr const char* UPSERT_SALARY_FILE =
    "INSERT INTO salary_file (id, filename) VALUES (1, :filename) "
    "ON CONFLICT(id) DO UPDATE SET filename = excluded.filename";
constexpr const char* INSERT_EMPLOYEE =
    "INSERT INTO employee (name, job, raise_month, base_year, base_month, base_step) "
    "VALUES (:name, :job, :raise_month, :base_year, :base_month, :base_step)";
constexpr const char* UPDATE_EMPLOYEE =
    "UPDATE employee SET name = :name, job = :job, raise_month = :raise_month, "
    "base_year = :base_year, base_month = :base_month, base_step = :base_step WHERE id = :id";
constexpr const char* DELETE_EMPLOYEE = "DELETE FROM employee WHERE id = :id";
constexpr const char* SELECT_COLUMN_NAMES = "SELECT name FROM pragma_table_info(:table)";

constexpr const char* INTEGRITY_CHECK = "PRAGMA integrity_check(10)";  // at most 10 findings
constexpr const char* SELECT_PAGES =
    "SELECT freelist_count, page_count FROM pragma_freelist_count(), pragma_page_count()";
constexpr const char* CORRUPT_ERROR = "SQLITE_CORRUPT";

constexpr const char* SELECT_HAS_ROWS = "SELECT EXISTS (SELECT 1 FROM salary) AS has_rows";
constexpr const char* SELECT_SALARY = "SELECT salary FROM salary WHERE job = :job AND step = :step";
constexpr const char* SELECT_JOB_SALARIES = "SELECT step, salary FROM salary WHERE job = :job";
constexpr const char* SELECT_SALARY_FILE = "SELECT filename FROM salary_file WHERE id = 1";
// Equal names come in the order they were added, in both listings, so the
// employees of one month keep among themselves the order of the whole list.
constexpr const char* SELECT_EMPLOYEES =
    "SELECT id, name, job, raise_month, base_year, base_month, base_step FROM employee "
    "ORDER BY name, id";
// A raise month that is no integer (NULL, a real number, text, a blob, which
// another tool may have written) cannot be told to be another month: such a
// row is read too, so that it fails as in the whole list instead of leaving
// the employee out. Only the rows read are checked: a broken value in
// another column of an employee who does not step up in the month is met by
// the other look-ups, not by this one.
constexpr const char* SELECT_EMPLOYEES_RAISING =
    "SELECT id, name, job, raise_month, base_year, base_month, base_step FROM employee "
    "WHERE raise_month = :month OR typeof(raise_month) <> 'integer' "
    "ORDER BY name, id";

// How SQLite lays out the salary table, from its file format for pages of
// PAGE_BYTES: what a row takes on a b-tree page and in overflow pages.
constexpr std::uint64_t PAGE_BYTES = 4096;
constexpr std::uint64_t LEAF_HEADER_BYTES = 8;
constexpr std::uint64_t INTERIOR_HEADER_BYTES = 12;
constexpr std::uint64_t CELL_POINTER_BYTES = 2;
constexpr std::uint64_t CHILD_POINTER_BYTES = 4;
constexpr std::uint64_t OVERFLOW_LINK_BYTES = 4;
constexpr std::uint64_t MAX_VARINT_BYTES = 9;
constexpr std::uint64_t MAX_INTEGER_BYTES = 8;
// The most of a cell's payload that stays on a table page or an index page,
// and what stays there at least when the rest goes to overflow pages.
constexpr std::uint64_t TABLE_MAX_LOCAL = PAGE_BYTES - 35;
constexpr std::uint64_t INDEX_MAX_LOCAL = (PAGE_BYTES - 12) * 64 / 255 - 23;
constexpr std::uint64_t MIN_LOCAL = (PAGE_BYTES - 12) * 32 / 255 - 23;
// Rows come in rowid order, so the table's leaves fill up whole; the index
// pages, split among neighbours as keys come in order, were found at least
// 84 % full over names of 1 to 4,300 bytes: counted as three quarters full.
constexpr std::uint64_t INDEX_FILL_NUMERATOR = 3;
constexpr std::uint64_t INDEX_FILL_DENOMINATOR = 4;

constexpr std::uint64_t varint_bytes(std::uint64_t value) {
    std::uint64_t bytes = 1;
    for (; value >= 0x80 && bytes < MAX_VARINT_BYTES; value >>= 7) {
        ++bytes;
    }
    return bytes;
}

// A row of the salary table (job, step, salary) and an entry of its index
// (job, step, rowid) are records of the same size: a header of the record's
// length and the three column types, the name, two integers.
constexpr std::uint64_t record_bytes(std::uint64_t name_bytes) {
    const std::uint64_t header = 1 + varint_bytes(2 * name_bytes + 13) + 2;
    return header + name_bytes + 2 * MAX_INTEGER_BYTES;
}

struct CellSpace {
    std::uint64_t on_page;         // with its pointer in the page's cell array
    std::uint64_t overflow_pages;  // the rest of a payload too long for the page
};

// SQLite keeps a payload of up to max_local bytes on the page; of a longer
// one, the part that makes the rest fill whole overflow pages if that fits,
// else MIN_LOCAL bytes.
constexpr CellSpace cell_space(std::uint64_t payload, std::uint64_t max_local,
                               std::uint64_t prefix) {
    if (payload <= max_local) {
        return {prefix + payload + CELL_POINTER_BYTES, 0};
    }
    const std::uint64_t overflow_room = PAGE_BYTES - OVERFLOW_LINK_BYTES;
    const std::uint64_t fitted = MIN_LOCAL + (payload - MIN_LOCAL) % overflow_room;
    const std::uint64_t local = fitted <= max_local ? fitted : MIN_LOCAL;
    return {prefix + local + OVERFLOW_LINK_BYTES + CELL_POINTER_BYTES,
            (payload - local + overflow_room - 1) / overflow_room};
}

// The table's leaves hold the rows; above them, one small cell per leaf
// (child page and rowid) in interior pages, and so on up.
double table_bytes(std::uint64_t record, std::uint64_t values) {
    const CellSpace row =
        cell_space(record, TABLE_MAX_LOCAL, varint_bytes(record) + MAX_VARINT_BYTES);
    const std::uint64_t rows_per_leaf =
        std::max<std::uint64_t>(1, (PAGE_BYTES - LEAF_HEADER_BYTES) / row.on_page);
    const std::uint64_t interior_cell = CHILD_POINTER_BYTES + MAX_VARINT_BYTES + CELL_POINTER_BYTES;
    const std::uint64_t cells_per_interior = (PAGE_BYTES - INTERIOR_HEADER_BYTES) / interior_cell;
    const double leaves = double(values) / double(rows_per_leaf);
    const double interior = leaves / double(cells_per_interior - 1);
    return (leaves + interior + double(values) * double(row.overflow_pages)) * double(PAGE_BYTES);
}

// Each index entry lies once, on a leaf or, with a child pointer, on an
// interior page: all are counted as interior cells.
double index_bytes(std::uint64_t record, std::uint64_t values) {
    const CellSpace entry =
        cell_space(record, INDEX_MAX_LOCAL, CHILD_POINTER_BYTES + varint_bytes(record));
    const std::uint64_t entries_per_page =
        std::max<std::uint64_t>(1, (PAGE_BYTES - INTERIOR_HEADER_BYTES) / entry.on_page *
                                       INDEX_FILL_NUMERATOR / INDEX_FILL_DENOMINATOR);
    const double pages =
        double(values) / double(entries_per_page) + double(values) * double(entry.overflow_pages);
    return pages * double(PAGE_BYTES);
}

// The system's error number behind a failure of the connection, where
// SQLite keeps one (input/output and open failures); else 0.
int system_error_of(SQLite::Database* connection, int extended_code) {
    const int primary = extended_code & 0xff;
    if (!connection || (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN)) {
        return 0;
    }
    return sqlite3_system_errno(connection->getHandle());
}

// Runs one piece of store work on the connection (none while it is being
// opened) and turns the wrapper's exceptions into StoreError; this is the
// store's only translation of SQLite failures. The message adds what the
// extended result code and the system's error number tell of the cause.
template <typename Work>
decltype(auto) guarded(SQLite::Database* connection, Work&& work, std::string_view context = {}) {
    try {
        return work();
    } catch (const SQLite::Exception& e) {
        std::string message = e.what();
        if (!context.empty()) {
            message = std::string(context) + ": " + message;
        }
        const int extended = e.getExtendedErrorCode();
        const std::string cause =
            sqlite_failure_cause(extended, system_error_of(connection, extended));
        if (!cause.empty()) {
            message += " (" + cause + ")";
        }
        throw StoreError(sqlite_error_name(e.getErrorCode()), message);
    }
}

// A write beyond the process's file-size limit (setrlimit, ulimit -f) would
// end the program with SIGXFSZ. Ignored, the write fails with EFBIG instead,
// which SQLite reports as a failed write that changed nothing, as on a full
// disk. Process-wide; set before the store writes anything.
void fail_writes_beyond_file_size_limit() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// SQLite's integrity check reads every page: the b-trees, the free pages,
// each record against its columns' constraints, and each index against its
// table (the row that a look-up finds by job and step is the one a listing
// reads). Damage that reads would meet by chance, or never, fails the
// opening instead, before anything is written.
void check_integrity(SQLite::Database& db, const std::string& context) {
    SQLite::Statement check(db, INTEGRITY_CHECK);
    std::string findings;
    while (check.executeStep()) {
        const std::string finding = check.getColumn("integrity_check").getString();
        if (finding == "ok") {
            return;
        }
        findings += (findings.empty() ? "" : "; ") + finding;
    }
    throw StoreError(CORRUPT_ERROR, context + ": the store is damaged: " + findings);
}

// A replacement that left most of the file free (a large table replaced by
// a small one) gives the space back: VACUUM rewrites the store without its
// free pages, in a transaction of its own, as safe from a cut-off as any
// change. The replacement has committed before, so nothing of this fails it:
// when the space cannot be given back now (another program reading the
// store, no room for the rewritten copy), the table is stored all the same,
// and the next replacement tries again.
void give_back_free_space(SQLite::Database& db) {
    try {
        SQLite::Statement pages(db, SELECT_PAGES);
        if (pages.executeStep() && 2 * pages.getColumn("freelist_count").getInt64() >
                                       pages.getColumn("page_count").getInt64()) {
            pages.reset();
            db.tryExec("VACUUM");
        }
    } catch (const SQLite::Exception&) {
    }
}

// One changing operation: a transaction of its own, committed at the end; on
// any failure the transaction's destructor rolls it back. The write lock is
// taken at BEGIN, so a store that another connection is writing makes the
// operation wait (up to the busy timeout) before it changes anything.
template <typename Change>
void write_transaction(SQLite::Database& db, Change&& change) {
    guarded(&db, [&] {
        SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
        change(db);
        transaction.commit();
    });
}

// What the store keeps of a whole number: a signed 64-bit integer. A number
// beyond that range can't be stored or looked up, so the operation fails.
std::int64_t stored_integer(const WholeNumber& number, std::string_view column) {
    const std::optional<std::int64_t> stored = to_int64(number);
    if (!stored) {
        std::string message(column);
        message += ": the number does not fit a signed 64-bit integer";
        throw StoreError(MISMATCH_ERROR, message);
    }
    return *stored;
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

// The column's bytes as getString() takes them (embedded NULs kept), decoded
// where SQLite holds them rather than from a copy.
QString text_of(const SQLite::Column& column) {
    const auto* bytes = static_cast<const char*>(column.getBlob());
    return decode_utf8(std::string_view(bytes, static_cast<std::size_t>(column.getBytes())));
}

// What a column holds that is no integer.
const char* kind_of(const SQLite::Column& column) {
    if (column.isNull()) {
        return "NULL";
    }
    if (column.isText()) {
        return "text";
    }
    return column.isFloat() ? "a real number" : "a blob";
}

// The value of an integer column. Another program may have left NULL, text,
// a real number or a blob there, which would read as a wrong 0 or a cut
// number: that is a store error.
std::int64_t integer_of(const SQLite::Column& column) {
    if (!column.isInteger()) {
        std::string message = "column ";
        message += column.getName();
        message += " holds ";
        message += kind_of(column);
        message += " where an integer belongs";
        throw StoreError(MISMATCH_ERROR, message);
    }
    return column.getInt64();
}

// The salary table's rows become those of data.
void write_salary_rows(SQLite::Database& db, const SalaryData& data) {
    db.exec("DELETE FROM salary");
    SQLite::Statement insert(db, INSERT_SALARY);
    for (const auto& [key, salary] : data) {
        insert.bind(":job", utf8(key.first));
        insert.bind(":step", key.second);
        insert.bind(":salary", salary);
        insert.exec();
        insert.reset();
    }
}

void write_salary_file(SQLite::Database& db, const QString& filename) {
    SQLite::Statement upsert(db, UPSERT_SALARY_FILE);
    upsert.bind(":filename", utf8(filename));
    upsert.exec();
}

// Column names of a table; none when the table does not exist.
std::vector<std::string> column_names(SQLite::Database& db, const char* table) {
    SQLite::Statement query(db, SELECT_COLUMN_NAMES);
    query.bind(":table", table);
    std::vector<std::string> names;
    while (query.executeStep()) {
        names.push_back(query.getColumn("name").getString());
    }
    return names;
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Leaves the table in the current layout: a table of the by-year layout is
// dropped, and a missing one created.
void ensure_current_layout(SQLite::Database& db, const YearLayoutTable& table) {
    std::vector<std::string> columns = column_names(db, table.name);
    if (contains(columns, "year")) {
        db.exec(table.drop);
        columns.clear();
    }
    if (columns.empty()) {
        db.exec(table.create);
    }
}

// The employee columns of a statement, found by name once rather than for
// every row.
class EmployeeColumns {
public:
    explicit EmployeeColumns(const SQLite::Statement& query)
        : id_(query.getColumnIndex("id")),
          name_(query.getColumnIndex("name")),
          job_(query.getColumnIndex("job")),
          raise_month_(query.getColumnIndex("raise_month")),
          base_year_(query.getColumnIndex("base_year")),
          base_month_(query.getColumnIndex("base_month")),
          base_step_(query.getColumnIndex("base_step")) {}

    EmployeeRecord record(const SQLite::Statement& row) const {
        EmployeeRecord employee;
        employee.id = integer_of(row.getColumn(id_));
        employee.name = text_of(row.getColumn(name_));
        employee.job = text_of(row.getColumn(job_));
        employee.raise_month = integer_of(row.getColumn(raise_month_));
        employee.base_year = integer_of(row.getColumn(base_year_));
        employee.base_month = integer_of(row.getColumn(base_month_));
        employee.base_step = integer_of(row.getColumn(base_step_));
        return employee;
    }

private:
    int id_, name_, job_, raise_month_, base_year_, base_month_, base_step_;
};

std::vector<EmployeeRecord> employee_rows(SQLite::Statement& query) {
    const EmployeeColumns columns(query);
    std::vector<EmployeeRecord> employees;
    while (query.executeStep()) {
        employees.push_back(columns.record(query));
    }
    return employees;
}

void bind_employee_fields(SQLite::Statement& statement, const EmployeeFields& employee) {
    statement.bind(":name", utf8(employee.name));
    statement.bind(":job", utf8(employee.job));
    statement.bind(":raise_month", stored_integer(employee.raise_month, "raise_month"));
    statement.bind(":base_year", stored_integer(employee.base_year, "base_year"));
    statement.bind(":base_month", stored_integer(employee.base_month, "base_month"));
    statement.bind(":base_step", stored_integer(employee.base_step, "base_step"));
}

StoreError seed_copy_error(const QString& seed_path, const QString& path, const QString& reason) {
    return StoreError(SEED_COPY_ERROR, QStringLiteral("cannot copy the seed store %1 to %2: %3")
                                           .arg(seed_path, path, reason)
                                           .toStdString());
}

// Copies the seed's bytes into a temporary file beside path and renames it
// into place on success; on any failure the temporary file is removed and
// nothing appears at path. The copy is a new file with default permissions,
// so it is writable even when the seed is read-only (as Qt resources are).
void copy_seed(const QString& seed_path, const QString& path) {
    QFile seed(seed_path);
    if (!seed.open(QIODevice::ReadOnly)) {
        throw seed_copy_error(seed_path, path, seed.errorString());
    }
    QSaveFile copy(path);
    if (!copy.open(QIODevice::WriteOnly)) {
        throw seed_copy_error(seed_path, path, copy.errorString());
    }
    std::array<char, COPY_CHUNK_BYTES> chunk;
    for (;;) {
        const qint64 read = seed.read(chunk.data(), qint64(chunk.size()));
        if (read < 0) {
            throw seed_copy_error(seed_path, path, seed.errorString());
        }
        if (read == 0) {
            break;
        }
        if (copy.write(chunk.data(), read) != read) {
            throw seed_copy_error(seed_path, path, copy.errorString());
        }
    }
    if (!copy.commit()) {
        throw seed_copy_error(seed_path, path, copy.errorString());
    }
}

QString seeded_default_path() {
    const QString path = default_db_path();
    ensure_db_seeded(path);
    return path;
}

}  // namespace

std::uint64_t stored_salary_bytes(std::uint64_t job_name_bytes, std::uint64_t values) {
    const std::uint64_t record = record_bytes(job_name_bytes);
    return std::uint64_t(std::ceil(table_bytes(record, values) + index_bytes(record, values)));
}

QString default_db_path() {
    return QDir(app_base_dir()).filePath(DB_FILE_NAME);
}

std::optional<QString> _seed_db_path() {
    const std::optional<QString> resources = app_resource_dir();
    if (!resources) {
        return std::nullopt;
    }
    const QString seed = QDir(*resources).filePath(SEED_FILE_NAME);
    if (!QFileInfo::exists(seed)) {
        return std::nullopt;
    }
    return seed;
}

void ensure_db_seeded(const QString& path) {
    ensure_db_seeded(path, _seed_db_path());
}

void ensure_db_seeded(const QString& path, const std::optional<QString>& seed_path) {
    // Anything at path counts, a zero-length file and a dangling link too.
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink() || !seed_path) {
        return;
    }
    fail_writes_beyond_file_size_limit();
    copy_seed(*seed_path, path);
}

Database::Database() : Database(seeded_default_path()) {}

Database::Database(const QString& path) : path_(path) {
    fail_writes_beyond_file_size_limit();
    const std::string context = "store " + utf8(path);
    guarded(
        nullptr,
        [&] { db_ = std::make_unique<SQLite::Database>(utf8(path), OPEN_FLAGS, BUSY_TIMEOUT_MS); },
        context);
    // SQLite reads the file only at the first statement: a file that is no
    // database fails here, in the check, before anything is written.
    guarded(
        db_.get(),
        [&] {
            check_integrity(*db_, context);
            _init_tables();
        },
        context);
}

Database::~Database() {
    close();
}

void Database::close() {
    db_.reset();
}

SQLite::Database& Database::_connection() {
    if (!db_) {
        throw StoreError("SQLITE_MISUSE", "the store " + utf8(path_) + " is closed");
    }
    return *db_;
}

// BEGIN takes no lock yet: the first read takes the shared lock, which then
// holds until the rollback. A read transaction has nothing to commit.
Database::ReadTransaction::ReadTransaction(Database& store) : store_(store) {
    SQLite::Database& db = store_._connection();
    guarded(&db, [&] { db.exec("BEGIN"); });
}

Database::ReadTransaction::~ReadTransaction() {
    if (store_.db_) {
        store_.db_->tryExec("ROLLBACK");
    }
}

Database::ReadTransaction Database::read_transaction() {
    return ReadTransaction(*this);
}

// Each step takes effect by itself; no transaction encloses them.
void Database::_init_tables() {
    SQLite::Database& db = _connection();
    ensure_current_layout(db, SALARY_TABLE);
    db.exec(CREATE_EMPLOYEE);
    ensure_current_layout(db, SALARY_FILE_TABLE);
    if (!contains(column_names(db, "employee"), "base_month")) {
        db.exec(ADD_BASE_MONTH);
    }
}

void Database::save_salary_table(const SalaryData& data) {
    write_transaction(_connection(), [&](SQLite::Database& db) { write_salary_rows(db, data); });
    give_back_free_space(_connection());
}

void Database::replace_salary_table(const SalaryData& data, const QString& filename) {
    write_transaction(_connection(), [&](SQLite::Database& db) {
        write_salary_rows(db, data);
        write_salary_file(db, filename);
    });
    give_back_free_space(_connection());
}

bool Database::has_table() {
    SQLite::Database& db = _connection();
    return guarded(&db, [&] {
        SQLite::Statement query(db, SELECT_HAS_ROWS);
        query.executeStep();
        return query.getColumn("has_rows").getInt64() != 0;
    });
}

std::optional<std::int64_t> Database::get_salary(const QString& job, const WholeNumber& step) {
    SQLite::Database& db = _connection();
    const std::int64_t stored_step = stored_integer(step, "step");
    return guarded(&db, [&]() -> std::optional<std::int64_t> {
        SQLite::Statement query(db, SELECT_SALARY);
        query.bind(":job", utf8(job));
        query.bind(":step", stored_step);
        if (!query.executeStep()) {
            return std::nullopt;
        }
        return integer_of(query.getColumn("salary"));
    });
}

std::optional<std::int64_t> Database::max_step(const QString& job) {
    return job_salaries(job).max_step();
}

JobSalaries Database::job_salaries(const QString& job) {
    SQLite::Database& db = _connection();
    return guarded(&db, [&] {
        SQLite::Statement query(db, SELECT_JOB_SALARIES);
        query.bind(":job", utf8(job));
        const int step = query.getColumnIndex("step");
        const int salary = query.getColumnIndex("salary");
        JobSalaries salaries;
        while (query.executeStep()) {
            salaries.by_step_.emplace(integer_of(query.getColumn(step)),
                                      integer_of(query.getColumn(salary)));
        }
        return salaries;
    });
}

void Database::set_salary_file(const QString& filename) {
    write_transaction(_connection(),
                      [&](SQLite::Database& db) { write_salary_file(db, filename); });
}

std::optional<QString> Database::get_salary_file() {
    SQLite::Database& db = _connection();
    return guarded(&db, [&]() -> std::optional<QString> {
        SQLite::Statement query(db, SELECT_SALARY_FILE);
        if (!query.executeStep() || query.getColumn("filename").isNull()) {
            return std::nullopt;
        }
        return text_of(query.getColumn("filename"));
    });
}

void Database::add_employee(const EmployeeFields& employee) {
    write_transaction(_connection(), [&](SQLite::Database& db) {
        SQLite::Statement insert(db, INSERT_EMPLOYEE);
        bind_employee_fields(insert, employee);
        insert.exec();
    });
}

void Database::update_employee(std::int64_t id, const EmployeeFields& employee) {
    write_transaction(_connection(), [&](SQLite::Database& db) {
        SQLite::Statement update(db, UPDATE_EMPLOYEE);
        bind_employee_fields(update, employee);
        update.bind(":id", id);
        update.exec();
    });
}

void Database::delete_employee(std::int64_t id) {
    write_transaction(_connection(), [&](SQLite::Database& db) {
        SQLite::Statement remove(db, DELETE_EMPLOYEE);
        remove.bind(":id", id);
        remove.exec();
    });
}

std::vector<EmployeeRecord> Database::list_employees() {
    SQLite::Database& db = _connection();
    return guarded(&db, [&] {
        SQLite::Statement query(db, SELECT_EMPLOYEES);
        return employee_rows(query);
    });
}

std::vector<EmployeeRecord> Database::list_employees_raising_in(const WholeNumber& month) {
    SQLite::Database& db = _connection();
    const std::optional<std::int64_t> stored_month = to_int64(month);
    if (!stored_month) {
        return {};  // no stored month can equal it
    }
    return guarded(&db, [&] {
        SQLite::Statement query(db, SELECT_EMPLOYEES_RAISING);
        query.bind(":month", *stored_month);
        return employee_rows(query);
    });
}

// JobSalaries

std::optional<std::int64_t> JobSalaries::max_step() const {
    if (by_step_.empty()) {
        return std::nullopt;
    }
    return by_step_.rbegin()->first;
}

std::optional<std::int64_t> JobSalaries::salary(const WholeNumber& step) const {
    const auto found = by_step_.find(stored_integer(step, "step"));
    if (found == by_step_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace hobong
