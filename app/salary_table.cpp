#include "app/salary_table.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/text.h"

namespace hobong {

namespace {

const QString STEP_WORD = QStringLiteral("호봉");  // the A1 heading, and in each step label
const QString WON_SIGN = QStringLiteral("원");
const QString NO_SALARY_MARK = QStringLiteral("-");
const std::array<QString, 4> WORKBOOK_EXTENSIONS = {QStringLiteral("xlsx"), QStringLiteral("xlsm"),
                                                    QStringLiteral("xltx"), QStringLiteral("xltm")};

// libxlsxwriter adds its own padding to a width given in characters (12 would
// be stored as 12.71) but stores a width given in pixels as pixels / 7, the
// digit width of the default font. Giving pixels keeps the stored widths exact.
constexpr double PIXELS_PER_CHARACTER = 7;
constexpr double STEP_COLUMN_WIDTH = 12;
constexpr double JOB_COLUMN_WIDTH = 16;

const QString TEMPLATE_NOT_SAVED = QStringLiteral(
    "파일을 저장할 수 없습니다. 폴더에 쓸 수 있는지, 다른 프로그램에서 파일을 열고 있지 "
    "않은지 확인해 주세요.");
const QString HEADINGS_UNREADABLE =
    QStringLiteral("엑셀 첫 줄(머리글)을 읽지 못했습니다. 양식을 확인해 주세요.");
const QString NO_JOB_FOUND = QStringLiteral("직종(머리글 2번째 칸부터)을 하나도 찾지 못했습니다.");
const QString NO_SALARY_FOUND =
    QStringLiteral("기본급 값을 하나도 읽지 못했습니다. 칸이 비어있는지 확인해 주세요.");
const QString NOT_A_WORKBOOK_NAME = QStringLiteral("엑셀 통합문서(.xlsx) 파일만 읽을 수 있습니다.");
const QString NO_WORKSHEET = QStringLiteral("통합문서에 워크시트가 없습니다.");

}  // namespace

WorkbookError::WorkbookError(const QString& message, std::string detail)
    : std::runtime_error(message.toStdString()), detail_(std::move(detail)) {}

// ---------------------------------------------------------------------------
// Template writer

namespace {

// A workbook that is not closed is freed without writing anything, so a
// failure before workbook_close leaves no file behind.
using WorkbookHandle = std::unique_ptr<lxw_workbook, decltype(&lxw_workbook_free)>;

[[noreturn]] void fail_to_save(const std::string& detail) {
    throw WorkbookError(TEMPLATE_NOT_SAVED, detail);
}

void check(lxw_error error, const std::string& call) {
    if (error != LXW_NO_ERROR) {
        fail_to_save(call + ": " + lxw_strerror(error));
    }
}

void write_text(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const QString& text) {
    check(worksheet_write_string(sheet, row, col, text.toUtf8().constData(), nullptr),
          "worksheet_write_string");
}

void set_width(lxw_worksheet* sheet, lxw_col_t first, lxw_col_t last, double characters) {
    check(worksheet_set_column_pixels(sheet, first, last,
                                      static_cast<std::uint32_t>(characters * PIXELS_PER_CHARACTER),
                                      nullptr),
          "worksheet_set_column_pixels");
}

void fill_template(lxw_worksheet* sheet) {
    const auto job_count = static_cast<lxw_col_t>(JOB_TYPES.size());
    set_width(sheet, 0, 0, STEP_COLUMN_WIDTH);
    set_width(sheet, 1, job_count, JOB_COLUMN_WIDTH);
    write_text(sheet, 0, 0, STEP_WORD);
    for (lxw_col_t col = 1; col <= job_count; ++col) {
        write_text(sheet, 0, col, JOB_TYPES[col - 1]);
    }
    for (int step = 1; step <= MAX_STEP; ++step) {
        write_text(sheet, static_cast<lxw_row_t>(step), 0, QString::number(step) + STEP_WORD);
    }
}

}  // namespace

void make_template(const QString& path) {
    const std::string file_name = QFile::encodeName(path).toStdString();
    WorkbookHandle workbook(workbook_new(file_name.c_str()), &lxw_workbook_free);
    if (!workbook) {
        fail_to_save("workbook_new(" + file_name + ") failed");
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), SHEET_NAME.toUtf8().constData());
    if (!sheet) {
        fail_to_save("workbook_add_worksheet failed");
    }
    fill_template(sheet);
    // workbook_close writes the file and frees the workbook, whatever it returns.
    check(workbook_close(workbook.release()), "workbook_close(" + file_name + ")");
}

// ---------------------------------------------------------------------------
// Cell parsers and the text form of headings

namespace {

// A finite number truncated toward zero, or nothing outside the signed 64-bit
// range (which the store holds).
std::optional<std::int64_t> truncate_to_int64(double number) {
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    constexpr double TWO_TO_63 = 9223372036854775808.0;
    const double whole = std::trunc(number);
    if (whole < -TWO_TO_63 || whole >= TWO_TO_63) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(whole);
}

std::optional<std::int64_t> read_whole(const QString& text) {
    const std::optional<double> number = read_number(text);
    return number ? truncate_to_int64(*number) : std::nullopt;
}

// A number stored as plain digits: its exact value, without a point.
QString integral_text(double number) {
    if (number == 0) {
        return QStringLiteral("0");  // no "-0"
    }
    std::array<char, 400> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                   std::chars_format::fixed)
                         .ptr;
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

// The shortest digits that read back as the same double, and the decimal
// exponent of the first one: -1250.0 gives "125" and 3.
struct ShortestDigits {
    bool negative;
    QString digits;
    int exponent;
};

ShortestDigits shortest_digits(double number) {
    std::array<char, 64> buffer{};
    const char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                    std::chars_format::scientific)
                          .ptr;
    const QString scientific = QString::fromLatin1(buffer.data(), end - buffer.data());
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    digits.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    return {negative, digits, scientific.mid(e + 1).toInt()};
}

QString exponent_form(const ShortestDigits& number) {
    QString text = number.digits.left(1);
    if (number.digits.size() > 1) {
        text += QLatin1Char('.') + number.digits.mid(1);
    }
    return text + (number.exponent < 0 ? QStringLiteral("e-") : QStringLiteral("e+")) +
           QString::number(std::abs(number.exponent)).rightJustified(2, QLatin1Char('0'));
}

QString fixed_form(const ShortestDigits& number) {
    if (number.exponent < 0) {
        return QStringLiteral("0.") + QString(-number.exponent - 1, QLatin1Char('0')) +
               number.digits;
    }
    const qsizetype point = number.exponent + 1;
    if (number.digits.size() <= point) {
        return number.digits.leftJustified(point, QLatin1Char('0')) + QStringLiteral(".0");
    }
    return number.digits.left(point) + QLatin1Char('.') + number.digits.mid(point);
}

// Any other number: the shortest digits, always with a point (3.0), or in
// exponent form with a signed two-digit exponent (1e+16, 1.5e-05) from 1e16
// up and below 1e-4.
QString decimal_text(double number) {
    if (std::isnan(number)) {
        return QStringLiteral("nan");
    }
    if (std::isinf(number)) {
        return number > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    }
    const ShortestDigits digits = shortest_digits(number);
    const bool in_exponent_form = number != 0 && (digits.exponent >= 16 || digits.exponent < -4);
    return (digits.negative ? QStringLiteral("-") : QString()) +
           (in_exponent_form ? exponent_form(digits) : fixed_form(digits));
}

QString date_text(const xlsx::DateTime& date) {
    QString text;
    if (date.has_date) {
        text = QString::asprintf("%04d-%02d-%02d", date.year, date.month, date.day);
    }
    if (date.has_time) {
        if (!text.isEmpty()) {
            text += QLatin1Char(' ');
        }
        text += QString::asprintf("%02d:%02d:%02d", date.hour, date.minute, date.second);
        if (date.microsecond != 0) {
            text += QString::asprintf(".%06d", date.microsecond);
        }
    }
    return text;
}

// Hours unpadded, then minutes and seconds, led by the days when there are any.
QString duration_text(const xlsx::Duration& duration) {
    QString text;
    if (duration.days != 0) {
        text =
            QString::number(duration.days) +
            (std::abs(duration.days) == 1 ? QStringLiteral(" day, ") : QStringLiteral(" days, "));
    }
    const std::int64_t hours = duration.seconds / 3600;
    const std::int64_t minutes = duration.seconds / 60 % 60;
    const std::int64_t seconds = duration.seconds % 60;
    text += QString::asprintf("%lld:%02lld:%02lld", static_cast<long long>(hours),
                              static_cast<long long>(minutes), static_cast<long long>(seconds));
    if (duration.microseconds != 0) {
        text += QString::asprintf(".%06lld", static_cast<long long>(duration.microseconds));
    }
    return text;
}

}  // namespace

std::optional<std::int64_t> _parse_step(const xlsx::CellValue& value) {
    if (value.kind == xlsx::CellKind::Number) {
        return truncate_to_int64(value.number);
    }
    if (value.kind != xlsx::CellKind::Text) {
        return std::nullopt;
    }
    QString text = trim_cell_text(value.text);
    text.remove(STEP_WORD);
    return read_whole(trim_cell_text(text));
}

std::optional<std::int64_t> _parse_salary(const xlsx::CellValue& value) {
    if (value.kind == xlsx::CellKind::Number) {
        return truncate_to_int64(value.number);
    }
    if (value.kind != xlsx::CellKind::Text) {
        return std::nullopt;
    }
    QString text = trim_cell_text(value.text);
    if (text.isEmpty() || text == NO_SALARY_MARK) {
        return std::nullopt;
    }
    text.remove(QLatin1Char(',')).remove(WON_SIGN);
    return read_whole(trim_cell_text(text));
}

QString _heading_text(const xlsx::CellValue& value) {
    switch (value.kind) {
        case xlsx::CellKind::Empty:
            return {};
        case xlsx::CellKind::Text:
        case xlsx::CellKind::Error:
            return value.text;
        case xlsx::CellKind::Number:
            return value.integral_text && std::isfinite(value.number) ? integral_text(value.number)
                                                                      : decimal_text(value.number);
        case xlsx::CellKind::Boolean:
            return value.boolean ? QStringLiteral("True") : QStringLiteral("False");
        case xlsx::CellKind::Date:
            return date_text(value.date);
        case xlsx::CellKind::Duration:
            return duration_text(value.duration);
    }
    return {};
}

// ---------------------------------------------------------------------------
// Reader

namespace {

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
        throw ReadError(NO_WORKSHEET, "the workbook lists no worksheet");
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
    try {
        const xlsx::Workbook workbook(path);
        return collect_cells(workbook, choose_sheet(workbook.sheets()));
    } catch (const xlsx::Error& error) {
        throw ReadError(error.message(), error.detail());
    }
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
