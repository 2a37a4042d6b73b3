#include "bench/table_workbook.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/salary_table.h"

namespace hobong::bench {

namespace {

const char* const SHARED_STRINGS_PART = "xl/sharedStrings.xml";
const char* const XML_DECLARATION = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
const char* const MAIN_NAMESPACE = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

std::string column_letter(int col) {
    return std::string(1, static_cast<char>('A' + col));
}

// Shared strings: 0 is "호봉", 1..9 the job types, then the step labels.
std::uint32_t step_label_count(std::uint32_t rows, StepLabels labels) {
    return labels == StepLabels::Unique ? rows : static_cast<std::uint32_t>(MAX_STEP);
}

std::uint32_t step_of_row(std::uint32_t index, StepLabels labels) {
    return labels == StepLabels::Unique ? index + 1 : index % MAX_STEP + 1;
}

void write_shared_strings(std::ofstream& out, std::uint32_t rows, StepLabels labels) {
    const std::uint32_t unique =
        1 + static_cast<std::uint32_t>(JOB_TYPES.size()) + step_label_count(rows, labels);
    out << XML_DECLARATION << "<sst xmlns=\"" << MAIN_NAMESPACE << "\" count=\""
        << TABLE_COLUMNS + rows << "\" uniqueCount=\"" << unique << "\"><si><t>호봉</t></si>";
    for (const QString& job : JOB_TYPES) {
        out << "<si><t>" << job.toStdString() << "</t></si>";
    }
    for (std::uint32_t step = 1; step <= step_label_count(rows, labels); ++step) {
        out << "<si><t>" << step << "호봉</t></si>";
    }
    out << "</sst>";
}

void write_sheet(std::ofstream& out, std::uint32_t rows, StepLabels labels) {
    const std::uint32_t first_label = 1 + static_cast<std::uint32_t>(JOB_TYPES.size());
    out << XML_DECLARATION << "<worksheet xmlns=\"" << MAIN_NAMESPACE << "\"><sheetData>";
    out << "<row r=\"1\">";
    for (int col = 0; col < TABLE_COLUMNS; ++col) {
        out << "<c r=\"" << column_letter(col) << "1\" t=\"s\"><v>" << col << "</v></c>";
    }
    out << "</row>";
    for (std::uint32_t index = 0; index < rows; ++index) {
        const std::uint32_t r = index + 2;
        const std::uint32_t step = step_of_row(index, labels);
        out << "<row r=\"" << r << "\"><c r=\"A" << r << "\" t=\"s\"><v>" << first_label + step - 1
            << "</v></c>";
        for (int col = 1; col < TABLE_COLUMNS; ++col) {
            out << "<c r=\"" << column_letter(col) << r << "\"><v>"
                << 1500000 + 10000 * static_cast<std::uint64_t>(step) + col << "</v></c>";
        }
        out << "</row>";
    }
    out << "</sheetData></worksheet>";
}

// A workbook whose parts libxlsxwriter writes; its sheet and shared strings
// are replaced afterwards.
bool write_skeleton(const QString& path) {
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet =
        workbook ? workbook_add_worksheet(workbook, SHEET_NAME.toUtf8().constData()) : nullptr;
    if (sheet) {
        worksheet_write_string(sheet, 0, 0, "호봉", nullptr);
    }
    const lxw_error closed = workbook ? workbook_close(workbook) : LXW_ERROR_MEMORY_MALLOC_FAILED;
    if (closed != LXW_NO_ERROR || !sheet) {
        std::fprintf(stderr, "skeleton workbook: %s\n", lxw_strerror(closed));
        return false;
    }
    return true;
}

bool replace_parts(const QString& path, const QString& sheet_file, const QString& strings_file) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), 0, &error);
    if (!zip) {
        std::fprintf(stderr, "zip_open failed with %d\n", error);
        return false;
    }
    const std::pair<const char*, QString> parts[] = {{TABLE_SHEET_PART, sheet_file},
                                                     {SHARED_STRINGS_PART, strings_file}};
    for (const auto& [part, file] : parts) {
        zip_source_t* source = zip_source_file(zip, QFile::encodeName(file).constData(), 0, -1);
        if (!source || zip_file_add(zip, part, source, ZIP_FL_OVERWRITE) < 0) {
            std::fprintf(stderr, "replacing %s: %s\n", part, zip_strerror(zip));
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
    }
    if (zip_close(zip) != 0) {
        std::fprintf(stderr, "zip_close: %s\n", zip_strerror(zip));
        zip_discard(zip);
        return false;
    }
    return true;
}

}  // namespace

bool write_table_workbook(const QString& path, std::uint32_t rows, StepLabels labels) {
    QTemporaryDir parts;
    const QString sheet_file = parts.filePath(QStringLiteral("sheet.xml"));
    const QString strings_file = parts.filePath(QStringLiteral("strings.xml"));
    {
        std::ofstream sheet(QFile::encodeName(sheet_file).toStdString(), std::ios::binary);
        std::ofstream strings(QFile::encodeName(strings_file).toStdString(), std::ios::binary);
        write_sheet(sheet, rows, labels);
        write_shared_strings(strings, rows, labels);
        sheet.close();
        strings.close();
        if (sheet.fail() || strings.fail()) {
            std::fprintf(stderr, "cannot write the parts in %s\n", qPrintable(parts.path()));
            return false;
        }
    }
    return parts.isValid() && write_skeleton(path) && replace_parts(path, sheet_file, strings_file);
}

}  // namespace hobong::bench
