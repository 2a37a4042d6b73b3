/*
 * Makes workbooks for tests and changes the parts inside them. write_workbook lets libxlsxwriter
 * build a file from a callback; write_sheet_xml starts from such a file and swaps its sheet for
 * given XML through replace_part. read_part and replace_part open the archive with libzip through
 * open_zip, whose handle drops unsaved changes unless zip_close has succeeded.
 */
#include "tests/salary_table_support_test.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <memory>

#include "app/paths.h"

namespace hobong::test {

namespace {

const std::string SHEET_XML_HEAD =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
const std::string SHEET_XML_TAIL = "</sheetData></worksheet>";

using ZipHandle = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// Returns a null handle when opening fails, after recording the failure, so callers have to check
// it.
ZipHandle open_zip(const QString& path, int flags) {
    int error = 0;
    ZipHandle zip(zip_open(library_path(path).c_str(), flags, &error), &zip_discard);
    EXPECT_NE(zip, nullptr) << "zip_open failed with " << error;
    return zip;
}

}  // namespace

void write_workbook(const QString& path, const std::function<void(lxw_workbook*)>& build) {
    lxw_workbook* workbook = workbook_new(library_path(path).c_str());
    ASSERT_NE(workbook, nullptr);
    build(workbook);
    const lxw_error closed = workbook_close(workbook);
    ASSERT_EQ(closed, LXW_NO_ERROR) << lxw_strerror(closed);
}

void write_sheet_xml(const QString& path, const std::string& rows_xml) {
    write_workbook(path,
                   [](lxw_workbook* workbook) { workbook_add_worksheet(workbook, "Sheet1"); });
    replace_part(path, "xl/worksheets/sheet1.xml", SHEET_XML_HEAD + rows_xml + SHEET_XML_TAIL);
}

std::string read_part(const QString& path, const std::string& part) {
    const ZipHandle zip = open_zip(path, ZIP_RDONLY);
    zip_stat_t stat;
    // A part that is not there gives an empty string and no test failure.
    if (!zip || zip_stat(zip.get(), part.c_str(), 0, &stat) != 0) {
        return {};
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(zip.get(), part.c_str(), 0),
                                                            &zip_fclose);
    std::string content(stat.size, '\0');
    EXPECT_EQ(zip_fread(file.get(), content.data(), stat.size),
              static_cast<zip_int64_t>(stat.size));
    return content;
}

void replace_part(const QString& path, const std::string& part, const std::string& content) {
    ZipHandle zip = open_zip(path, 0);
    ASSERT_NE(zip, nullptr);
    // The last argument, 0, leaves the buffer with the caller: libzip reads it during zip_close,
    // so content must live until then.
    zip_source_t* source = zip_source_buffer(zip.get(), content.data(), content.size(), 0);
    ASSERT_NE(source, nullptr);
    if (zip_file_add(zip.get(), part.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        // The archive takes over the source only when the add succeeds.
        zip_source_free(source);
        FAIL() << "zip_file_add: " << zip_strerror(zip.get());
    }
    // zip_close writes the archive and frees it only when it succeeds.
    ASSERT_EQ(zip_close(zip.get()), 0) << zip_strerror(zip.get());
    zip.release();
}

}  // namespace hobong::test
