#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>
#include <vector>

#include "app/cell_values.h"
#include "app/salary_table.h"
#include "app/text.h"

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

struct StepCell {
    std::uint32_t row;
    std::int64_t step;
};

struct SalaryCell {
    std::uint32_t row;
    std::uint32_t col;
    std::int64_t salary;
};

// What a sheet holds for the table, kept compactly: only cells that give a
// job name, a step or a salary. Rows may come in any order in the file, so
// the cells are sorted before they are used.
struct TableCells {
    xlsx::SheetExtent extent;
    std::map<std::uint32_t, QString> jobs;  // heading column -> job name
    std::vector<StepCell> steps;
    std::vector<SalaryCell> salaries;  // in every column from B; only job columns count
};

// _parse_step with the step of each label text remembered: a table repeats
// the same few labels ("1호봉", "2호봉", ...) down its rows.
class StepReader {
public:
    std::optional<std::int64_t> operator()(const xlsx::CellValue& value) {
        if (value.kind != xlsx::CellKind::Text) {
            return _parse_step(value);
        }
        if (const auto known = step_by_label_.constFind(value.text);
            known != step_by_label_.cend()) {
            return *known;
        }
        const auto step = _parse_step(value);
        if (step_by_label_.size() < MAX_REMEMBERED_LABELS) {
            step_by_label_.insert(value.text, step);
        }
        return step;
    }

private:
    // Bounds the memory of a sheet whose every label differs.
    static constexpr qsizetype MAX_REMEMBERED_LABELS = 1024;
    QHash<QString, std::optional<std::int64_t>> step_by_label_;
};

TableCells collect_cells(const xlsx::Workbook& workbook, std::size_t sheet) {
    TableCells cells;
    StepReader read_step;
    cells.extent = workbook.read_cells(
        sheet,
        [&cells, &read_step](std::uint32_t row, std::uint32_t col, const xlsx::CellValue& value) {
            if (row == 1) {
                const QString job = col >= 2 ? trim_cell_text(_heading_text(value)) : QString();
                if (!job.isEmpty()) {
                    cells.jobs[col] = job;
                }
            } else if (col == 1) {
                if (const auto step = read_step(value)) {
                    cells.steps.push_back({row, *step});
                }
            } else if (const auto salary = _parse_salary(value)) {
                cells.salaries.push_back({row, col, *salary});
            }
        });
    return cells;
}

// Sorts cells by `before`, keeping file order among equals. A file stored in
// row order, the usual case, needs no sorting.
template <class Cell, class Before>
void sort_keeping_file_order(std::vector<Cell>& cells, Before before) {
    if (!std::is_sorted(cells.begin(), cells.end(), before)) {
        std::stable_sort(cells.begin(), cells.end(), before);
    }
}

// One step per row, rows ascending; when a file stores a row's first cell
// twice, the later copy counts.
std::vector<StepCell> row_steps(std::vector<StepCell> steps) {
    sort_keeping_file_order(steps,
                            [](const StepCell& a, const StepCell& b) { return a.row < b.row; });
    // Run backwards, std::unique keeps the last cell of each row.
    const auto kept =
        std::unique(steps.rbegin(), steps.rend(),
                    [](const StepCell& a, const StepCell& b) { return a.row == b.row; });
    steps.erase(steps.begin(), kept.base());
    return steps;
}

// The job headings as small numbers, one per distinct name and in the order
// of the names: columns that repeat a name share its number.
struct JobNumbers {
    std::vector<QString> names;                        // by number
    std::unordered_map<std::uint32_t, int> by_column;  // heading column -> number
};

JobNumbers number_jobs(const std::map<std::uint32_t, QString>& jobs) {
    JobNumbers numbers;
    for (const auto& [col, name] : jobs) {
        numbers.names.push_back(name);
    }
    std::sort(numbers.names.begin(), numbers.names.end());
    numbers.names.erase(std::unique(numbers.names.begin(), numbers.names.end()),
                        numbers.names.end());
    for (const auto& [col, name] : jobs) {
        const auto found = std::lower_bound(numbers.names.begin(), numbers.names.end(), name);
        numbers.by_column.emplace(col, static_cast<int>(found - numbers.names.begin()));
    }
    return numbers;
}

// Enters the salaries row by row and, within a row, from left to right, so a
// later entry for the same job name and step replaces an earlier one. They
// are entered by job number first, which keeps the comparisons of names to
// one per entry kept.
SalaryData enter_salaries(TableCells& cells) {
    sort_keeping_file_order(cells.salaries, [](const SalaryCell& a, const SalaryCell& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    const std::vector<StepCell> steps = row_steps(std::move(cells.steps));
    const JobNumbers jobs = number_jobs(cells.jobs);
    std::map<std::pair<int, std::int64_t>, std::int64_t> by_job_number;
    auto step = steps.begin();
    for (const SalaryCell& cell : cells.salaries) {
        while (step != steps.end() && step->row < cell.row) {
            ++step;
        }
        if (step == steps.end()) {
            break;
        }
        const auto job = jobs.by_column.find(cell.col);
        if (step->row == cell.row && job != jobs.by_column.end()) {
            by_job_number.insert_or_assign({job->second, step->step}, cell.salary);
        }
    }
    // Job numbers follow the names' order, so the entries arrive in the order
    // of SalaryData's keys and each goes in at the end.
    SalaryData data;
    for (const auto& [key, salary] : by_job_number) {
        data.emplace_hint(data.end(), std::make_pair(jobs.names[key.first], key.second), salary);
    }
    return data;
}

TableCells read_sheet(const QString& path) {
    const xlsx::Workbook workbook(path);
    return collect_cells(workbook, choose_sheet(workbook.sheets()));
}

}  // namespace

std::pair<QStringList, SalaryData> read_table(const QString& path) {
    check_extension(path);
    TableCells cells = read_sheet(path);
    if (cells.extent.last_col < 2) {
        throw ReadError(HEADINGS_UNREADABLE, "the sheet has no column after A");
    }
    if (cells.jobs.empty()) {
        throw ReadError(NO_JOB_FOUND, "row 1 holds no heading from column B on");
    }
    QStringList job_names;
    for (const auto& [col, name] : cells.jobs) {
        job_names.append(name);
    }
    SalaryData data = enter_salaries(cells);
    if (data.empty()) {
        throw ReadError(NO_SALARY_FOUND,
                        "no salary cell under a job heading has a step and a value");
    }
    return {job_names, std::move(data)};
}

}  // namespace hobong
