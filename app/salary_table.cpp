#include "app/salary_table.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <new>
#include <vector>

#include "app/cell_values.h"
#include "app/db.h"
#include "app/text.h"
#include "app/xlsx/limits.h"

namespace hobong {

namespace {

const std::array<QString, 4> WORKBOOK_EXTENSIONS = {QStringLiteral("xlsx"), QStringLiteral("xlsm"),
                                                    QStringLiteral("xltx"), QStringLiteral("xltm")};
const QString HEADINGS_UNREADABLE =
    QStringLiteral("엑셀 첫 줄(머리글)을 읽지 못했습니다. 양식을 확인해 주세요.");
const QString NO_JOB_FOUND = QStringLiteral("직종(머리글 2번째 칸부터)을 하나도 찾지 못했습니다.");
const QString NO_SALARY_FOUND =
    QStringLiteral("기본급 값을 하나도 읽지 못했습니다. 칸이 비어있는지 확인해 주세요.");
const QString NOT_A_WORKBOOK_NAME = QStringLiteral("엑셀 통합문서(.xlsx) 파일만 읽을 수 있습니다.");
const QString TABLE_TOO_LARGE = QStringLiteral("표가 너무 커서 읽을 수 없습니다. ");
const QString TOO_MANY_VALUES = QStringLiteral("기본급 값은 %1칸까지 읽을 수 있습니다.");
const QString JOB_NAME_TOO_LONG =
    QStringLiteral("직종 이름(머리글)은 %1자까지 읽을 수 있습니다. %2열 머리글을 줄여 주세요.");
const QString TABLE_TOO_MANY_BYTES =
    QStringLiteral("직종 이름을 줄이거나 기본급 값의 수를 줄여 주세요.");
const QString JOB_NAME_UNSTORABLE = QStringLiteral(
    "직종 이름(머리글) %1열에 저장할 수 없는 문자가 있습니다. 머리글을 다시 입력해 주세요.");

[[noreturn]] void fail_too_large(const QString& why, const std::string& detail) {
    throw ReadError(TABLE_TOO_LARGE + why, detail);
}

// The file name's extension in lower case, or "" when it has none. Leading
// dots belong to the name (".xlsx" alone has no extension).
QString extension_of(const QString& path) {
    QString name = QFileInfo(path).fileName();
    while (name.startsWith(QLatin1Char('.'))) {
        name.remove(0, 1);
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

void check_extension(const QString& path) {
    const QString extension = extension_of(path);
    if (std::find(WORKBOOK_EXTENSIONS.begin(), WORKBOOK_EXTENSIONS.end(), extension) ==
        WORKBOOK_EXTENSIONS.end()) {
        throw ReadError(NOT_A_WORKBOOK_NAME,
                        "unsupported file extension '" + extension.toStdString() + "'");
    }
}

// The worksheet named SHEET_NAME, else the first worksheet in tab order.
std::size_t choose_sheet(const std::vector<xlsx::SheetInfo>& sheets) {
    std::optional<std::size_t> first_worksheet;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (sheets[i].kind != xlsx::SheetKind::Worksheet) {
            continue;
        }
        if (sheets[i].name == SHEET_NAME) {
            return i;
        }
        if (!first_worksheet) {
            first_worksheet = i;
        }
    }
    if (!first_worksheet) {
        xlsx::fail(xlsx::Fault::NoWorksheet, "the workbook lists no worksheet");
    }
    return *first_worksheet;
}

// "A", "B", ..., "XFD".
QString column_letters(std::uint32_t col) {
    QString letters;
    for (; col > 0; col = (col - 1) / 26) {
        letters.prepend(QLatin1Char(static_cast<char>('A' + (col - 1) % 26)));
    }
    return letters;
}

// Refuses a job name the store could not keep: beyond MAX_JOB_NAME_LENGTH,
// or holding half of a surrogate pair (from an escape such as _xD800_),
// which UTF-8 cannot carry.
void check_job_name(std::uint32_t col, const QString& name) {
    const qsizetype length =
        std::count_if(name.begin(), name.end(), [](QChar c) { return !c.isLowSurrogate(); });
    if (length > MAX_JOB_NAME_LENGTH) {
        fail_too_large(JOB_NAME_TOO_LONG.arg(MAX_JOB_NAME_LENGTH).arg(column_letters(col)),
                       "the heading in column " + std::to_string(col) + " has " +
                           std::to_string(length) + " characters");
    }
    if (!QStringView(name).isValidUtf16()) {
        throw ReadError(JOB_NAME_UNSTORABLE.arg(column_letters(col)),
                        "the heading in column " + std::to_string(col) + " holds a lone surrogate");
    }
}

// _parse_step or _parse_salary with what each shared string reads as
// remembered: a table names the same few labels ("1호봉", "2호봉", ...) down
// its rows, and a hostile one a long text from every cell, so a shared string
// is read once however many cells name it. The memory is fixed: strings whose
// indexes share a slot are read again when they alternate, each in time
// bounded by MAX_NUMBER_TEXT_LENGTH, as is text that is no shared string.
template <std::optional<std::int64_t> (*parse_)(const xlsx::CellValue&)>
class RememberedParse {
public:
    RememberedParse() : slots_(SLOTS) {}

    std::optional<std::int64_t> operator()(const xlsx::CellValue& value) {
        if (!value.shared_string) {
            return parse_(value);
        }
        const std::size_t index = *value.shared_string;
        Slot& slot = slots_[index % SLOTS];
        if (slot.index != index) {
            slot = {index, parse_(value)};
        }
        return slot.read_as;
    }

private:
    static constexpr std::size_t SLOTS = 4096;
    struct Slot {
        std::size_t index = SIZE_MAX;  // of the shared string it holds; none at first
        std::optional<std::int64_t> read_as;
    };

    std::vector<Slot> slots_;
};

// A salary cell kept for the table. key is its row while the sheet is read,
// its step once the rows are matched with their steps.
struct SalaryCell {
    std::int64_t key;
    std::int64_t salary;
};

bool by_key(const SalaryCell& a, const SalaryCell& b) {
    return a.key < b.key;
}

// Sorts by key, keeping file order among equals; a file stored in row order,
// the usual case, needs no sorting.
void sort_by_key(std::vector<SalaryCell>& cells) {
    if (!std::is_sorted(cells.begin(), cells.end(), by_key)) {
        std::stable_sort(cells.begin(), cells.end(), by_key);
    }
}

// What one pass over the sheet keeps for the table: the job headings, the
// step of each row and, column by column, the salaries under a heading, each
// value once. A sheet stores its heading row first, so the cells of other
// columns are passed over as they come; a heading found after cells of its
// column were passed over asks for a second pass (see needs_second_pass).
class SheetTable {
public:
    SheetTable() = default;

    // A table for a second pass after this one: the heading columns are
    // known from the start, and what the shared strings read as is kept.
    SheetTable for_second_pass() && {
        SheetTable next;
        next.is_heading_ = std::move(is_heading_);
        next.headings_known_ = true;
        next.read_step_ = std::move(read_step_);
        next.read_salary_ = std::move(read_salary_);
        return next;
    }

    void add(std::uint32_t row, std::uint32_t col, const xlsx::CellValue& value) {
        if (row == 1) {
            add_heading(col, value);
        } else if (col == 1) {
            add_step(row, value);
        } else {
            add_salary(row, col, value);
        }
    }

    xlsx::SheetExtent extent;

    bool has_headings() const { return !headings_.empty(); }

    // A heading came for a column whose salary cells were passed over.
    bool needs_second_pass() const { return needs_second_pass_; }

    // The job names in column order, duplicates kept.
    QStringList job_names() const {
        QStringList names;
        for (const auto& [col, name] : headings_) {
            names.append(name);
        }
        return names;
    }

    // Enters the salaries row by row and, within a row, from left to right,
    // so that a later entry for the same job name and step replaces an
    // earlier one. Refuses a table the store would hold too many bytes of.
    SalaryData salaries() {
        std::map<QString, std::vector<std::uint32_t>> columns_by_job;
        for (const auto& [col, name] : headings_) {
            columns_by_job[name].push_back(col);
        }
        std::vector<std::pair<const QString*, std::vector<SalaryCell>>> entries_by_job;
        std::uint64_t stored_bytes = 0;
        for (const auto& [name, columns] : columns_by_job) {
            std::vector<SalaryCell> entries = entries_of(columns);
            const auto name_bytes = static_cast<std::uint64_t>(name.toUtf8().size());
            stored_bytes += stored_salary_bytes(name_bytes, entries.size());
            if (stored_bytes > MAX_TABLE_BYTES) {
                fail_too_large(TABLE_TOO_MANY_BYTES, "the table would take more than " +
                                                         std::to_string(MAX_TABLE_BYTES) +
                                                         " bytes in the store");
            }
            entries_by_job.emplace_back(&name, std::move(entries));
        }
        // Job names and steps ascend, so every entry goes in at the end.
        SalaryData data;
        for (auto& [name, entries] : entries_by_job) {
            for (const SalaryCell& entry : entries) {
                data.emplace_hint(data.end(), std::make_pair(*name, entry.key), entry.salary);
            }
            entries = {};
        }
        return data;
    }

private:
    void add_heading(std::uint32_t col, const xlsx::CellValue& value) {
        headings_known_ = true;
        const QString job = col >= 2 ? trim_cell_text(_heading_text(value)) : QString();
        if (job.isEmpty()) {
            return;
        }
        check_job_name(col, job);
        headings_.insert_or_assign(col, job);
        grow_to(is_heading_, col);
        is_heading_[col] = true;
        needs_second_pass_ = needs_second_pass_ || (col < passed_over_.size() && passed_over_[col]);
    }

    // When a file stores a row's first cell twice, the later copy counts.
    void add_step(std::uint32_t row, const xlsx::CellValue& value) {
        if (const auto step = read_step_(value)) {
            grow_to(step_of_row_, row);
            step_of_row_[row] = step;
        }
    }

    // Cells in a column without a heading are kept only until the headings
    // are known; kept cells count towards MAX_TABLE_VALUES at once.
    void add_salary(std::uint32_t row, std::uint32_t col, const xlsx::CellValue& value) {
        if (headings_known_ && !(col < is_heading_.size() && is_heading_[col])) {
            grow_to(passed_over_, col);
            passed_over_[col] = true;
            return;
        }
        const std::optional<std::int64_t> salary = read_salary_(value);
        if (!salary) {
            return;
        }
        if (++kept_ > MAX_TABLE_VALUES) {
            fail_too_large(TOO_MANY_VALUES.arg(MAX_TABLE_VALUES),
                           "more than " + std::to_string(MAX_TABLE_VALUES) + " salary cells");
        }
        grow_to(salaries_by_column_, col);
        salaries_by_column_[col].push_back({row, *salary});
    }

    // Resizing grows the capacity geometrically, so growing by one row or
    // column at a time costs no more than growing at once.
    template <class Vector>
    static void grow_to(Vector& vector, std::size_t index) {
        if (index >= vector.size()) {
            vector.resize(index + 1);
        }
    }

    // The entries of one job, one per step and ascending, from the salary
    // cells of its columns (in column order): each row's step for the row,
    // and of several cells with the same step the one furthest down and
    // right.
    std::vector<SalaryCell> entries_of(const std::vector<std::uint32_t>& columns) {
        std::vector<SalaryCell> cells;
        for (const std::uint32_t col : columns) {
            if (col >= salaries_by_column_.size()) {
                continue;
            }
            if (cells.empty()) {
                cells = std::move(salaries_by_column_[col]);
            } else {
                cells.insert(cells.end(), salaries_by_column_[col].begin(),
                             salaries_by_column_[col].end());
                salaries_by_column_[col] = {};
            }
        }
        sort_by_key(cells);  // by row; a row's cells stay in column order
        const auto no_step = std::remove_if(cells.begin(), cells.end(), [&](SalaryCell& cell) {
            const auto row = static_cast<std::size_t>(cell.key);
            if (row >= step_of_row_.size() || !step_of_row_[row]) {
                return true;
            }
            cell.key = *step_of_row_[row];
            return false;
        });
        cells.erase(no_step, cells.end());
        if (std::is_sorted(cells.begin(), cells.end(), by_key)) {
            // Every row its own step, or steps ascending down the rows: the
            // last cell of each run of a step is the one kept.
            const auto kept = std::unique(
                cells.rbegin(), cells.rend(),
                [](const SalaryCell& a, const SalaryCell& b) { return a.key == b.key; });
            cells.erase(cells.begin(), kept.base());
            return cells;
        }
        // Steps repeating down the rows: a later cell replaces an earlier one
        // of its step; the steps are few.
        std::map<std::int64_t, std::int64_t> salary_by_step;
        for (const SalaryCell& cell : cells) {
            salary_by_step.insert_or_assign(cell.key, cell.salary);
        }
        cells.clear();
        for (const auto& [step, salary] : salary_by_step) {
            cells.push_back({step, salary});
        }
        cells.shrink_to_fit();
        return cells;
    }

    std::map<std::uint32_t, QString> headings_;  // by column
    std::vector<bool> is_heading_;               // by column
    std::vector<bool> passed_over_;              // columns whose cells were not kept
    bool headings_known_ = false;
    bool needs_second_pass_ = false;
    RememberedParse<_parse_step> read_step_;
    RememberedParse<_parse_salary> read_salary_;
    std::vector<std::optional<std::int64_t>> step_of_row_;
    std::vector<std::vector<SalaryCell>> salaries_by_column_;
    std::size_t kept_ = 0;
};

void read_into(const xlsx::Workbook& workbook, std::size_t sheet, SheetTable& table) {
    table.extent = workbook.read_cells(
        sheet, [&table](std::uint32_t row, std::uint32_t col, const xlsx::CellValue& value) {
            table.add(row, col, value);
        });
}

// The table's cells from the chosen sheet, the workbook closed again.
SheetTable read_sheet(const QString& path) {
    const xlsx::Workbook workbook(path);
    const std::size_t sheet = choose_sheet(workbook.sheets());
    SheetTable table;
    read_into(workbook, sheet, table);
    if (table.needs_second_pass()) {
        // The first pass's cells are let go before the sheet is read again.
        table = std::move(table).for_second_pass();
        read_into(workbook, sheet, table);
    }
    return table;
}

std::pair<QStringList, SalaryData> read_valid_table(const QString& path) {
    check_extension(path);
    SheetTable table = read_sheet(path);
    if (table.extent.last_col < 2) {
        throw ReadError(HEADINGS_UNREADABLE, "the sheet has no column after A");
    }
    if (!table.has_headings()) {
        throw ReadError(NO_JOB_FOUND, "row 1 holds no heading from column B on");
    }
    SalaryData data = table.salaries();
    if (data.empty()) {
        throw ReadError(NO_SALARY_FOUND,
                        "no salary cell under a job heading has a step and a value");
    }
    return {table.job_names(), std::move(data)};
}

}  // namespace

std::pair<QStringList, SalaryData> read_table(const QString& path) {
    try {
        return read_valid_table(path);
    } catch (const std::bad_alloc&) {
        xlsx::fail(xlsx::Fault::OutOfMemory, path.toStdString() + ": out of memory");
    }
}

}  // namespace hobong
