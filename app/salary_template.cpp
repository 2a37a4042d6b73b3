#include <xlsxwriter.h>

#include <memory>
#include <string>

#include "app/paths.h"
#include "app/salary_table.h"

namespace hobong {

namespace {

// libxlsxwriter adds its own padding to a width given in characters (12 would
// be stored as 12.71) but stores a width given in pixels as pixels / 7, the
// digit width of the default font. Giving pixels keeps the stored widths exact.
constexpr double PIXELS_PER_CHARACTER = 7;
constexpr double STEP_COLUMN_WIDTH = 12;
constexpr double JOB_COLUMN_WIDTH = 16;

const QString TEMPLATE_NOT_SAVED = QStringLiteral(
    "파일을 저장할 수 없습니다. 폴더에 쓸 수 있는지, 다른 프로그램에서 파일을 열고 있지 "
    "않은지 확인해 주세요.");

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
    const std::string file_name = library_path(path);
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

}  // namespace hobong
