#include <xlsxwriter.h>

#include <QFileInfo>
#include <cerrno>
#include <memory>
#include <string>
#include <system_error>

#include "app/file_save.h"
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

// The clerk's description of a failed save, by its cause.
QString save_failure_message(SaveCause cause) {
    const QString not_saved = QStringLiteral("파일을 저장할 수 없습니다. ");
    switch (cause) {
        case SaveCause::MissingFolder:
            return not_saved + QStringLiteral("저장할 폴더가 없습니다. 다른 폴더를 골라 주세요.");
        case SaveCause::TargetIsFolder:
            return not_saved +
                   QStringLiteral("같은 이름의 폴더가 있습니다. 다른 파일 이름을 골라 주세요.");
        case SaveCause::ReadOnlyTarget:
            return not_saved + QStringLiteral(
                                   "같은 이름의 파일이 읽기 전용입니다. 읽기 전용을 "
                                   "풀거나 다른 파일 이름을 골라 주세요.");
        case SaveCause::FolderNotWritable:
            return not_saved +
                   QStringLiteral("이 폴더에는 파일을 쓸 수 없습니다. 다른 폴더를 골라 주세요.");
        case SaveCause::NoSpace:
            return not_saved + QStringLiteral(
                                   "디스크에 빈 공간이 부족합니다. 필요 없는 파일을 "
                                   "지워 공간을 만들거나 다른 곳을 골라 주세요.");
        case SaveCause::FileInUse:
            return not_saved + QStringLiteral(
                                   "다른 프로그램에서 이 파일을 열고 있습니다. 그 "
                                   "프로그램에서 파일을 닫은 뒤 다시 시도해 주세요.");
        case SaveCause::Unknown:
            break;
    }
    return not_saved + QStringLiteral(
                           "폴더에 쓸 수 있는지, 다른 프로그램에서 파일을 열고 있지 "
                           "않은지 확인해 주세요.");
}

// A workbook that is not closed is freed without writing anything.
using WorkbookHandle = std::unique_ptr<lxw_workbook, decltype(&lxw_workbook_free)>;

// A failure of libxlsxwriter, by the system error it left (errno), if any.
[[noreturn]] void fail_to_save(const std::string& detail, int error = 0) {
    throw SaveError(error != 0 ? cause_of({error, std::generic_category()}) : SaveCause::Unknown,
                    detail);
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

// Writes the template to file_name; libxlsxwriter keeps its own temporary
// files in folder, which is known to take files, rather than in the system's
// temporary folder, which may be missing or unusable. It opens the file by
// its UTF-8 name but its temporary folder through the ANSI calls.
void write_workbook(const QString& file_name, const QString& folder) {
    const std::string name = library_path(file_name);
    std::string temporary_folder = ansi_path(folder);
    lxw_workbook_options options{};
    options.tmpdir = temporary_folder.data();
    WorkbookHandle workbook(workbook_new_opt(name.c_str(), &options), &lxw_workbook_free);
    if (!workbook) {
        fail_to_save("workbook_new_opt(" + name + ") failed");
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), SHEET_NAME.toUtf8().constData());
    if (!sheet) {
        fail_to_save("workbook_add_worksheet failed");
    }
    fill_template(sheet);
    // workbook_close writes the file and frees the workbook, whatever it
    // returns; errno then tells why the writing failed.
    errno = 0;
    const lxw_error closed = workbook_close(workbook.release());
    if (closed != LXW_NO_ERROR) {
        fail_to_save("workbook_close(" + name + "): " + lxw_strerror(closed), errno);
    }
}

}  // namespace

void make_template(const QString& path) {
    try {
        save_replacing(path, [&path](const QString& scratch) {
            write_workbook(scratch, QFileInfo(path).absolutePath());
        });
    } catch (const SaveError& error) {
        throw WorkbookError(save_failure_message(error.cause()), error.what());
    }
}

}  // namespace hobong
