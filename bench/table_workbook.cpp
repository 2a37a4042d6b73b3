/*
 * Builds a large salary table in two passes: libxlsxwriter writes a tiny valid workbook, then its
 * sheet and shared strings are swapped for generated XML. The two generated parts depend on each
 * other, because the sheet's cells hold indexes into the string list, so both must be made from
 * the same row count and label mode. Writing reports failure by returning false, while the scan
 * that reads the same two parts back aborts the process when a part cannot be opened, read or
 * parsed.
 */
#include "bench/table_workbook.h"

#include <expat.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/salary_table.h"
#include "tests/support/xlsx_builder.h"

namespace hobong::bench {

namespace {

const char* const SHARED_STRINGS_PART = "xl/sharedStrings.xml";

// Shared strings: 0 is "호봉", 1..9 the job types, then the step labels.
std::uint32_t step_label_count(std::uint32_t rows, StepLabels labels) {
    // Repeating lists all MAX_STEP labels even when the table has fewer rows than that.
    return labels == StepLabels::Unique ? rows : static_cast<std::uint32_t>(MAX_STEP);
}

// index counts step rows from zero, while steps start at 1. With 31 steps, Repeating gives index
// 30 step 31 and index 31 step 1 again.
std::uint32_t step_of_row(std::uint32_t index, StepLabels labels) {
    return labels == StepLabels::Unique ? index + 1 : index % MAX_STEP + 1;
}

test::ZipPart shared_strings(std::uint32_t rows, StepLabels labels) {
    const std::uint32_t step_labels = step_label_count(rows, labels);
    const std::uint32_t unique = 1 + static_cast<std::uint32_t>(JOB_TYPES.size()) + step_labels;
    // count is the number of cells that refer to a string: ten headings and one label per row. For
    // 10,000 rows it is 10,010; uniqueCount is then also 10,010 with Unique labels, but 41 with
    // Repeating ones.
    std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><sst xmlns=\"" +
        test::main_namespace() + "\" count=\"" + std::to_string(TABLE_COLUMNS + rows) +
        "\" uniqueCount=\"" + std::to_string(unique) + "\"><si><t>호봉</t></si>";
    for (const QString& job : JOB_TYPES) {
        head += "<si><t>" + job.toStdString() + "</t></si>";
    }
    test::ZipPart part = test::generated_part(
        head, step_labels,
        [](std::uint64_t label) { return "<si><t>" + std::to_string(label + 1) + "호봉</t></si>"; },
        "</sst>");
    part.name = SHARED_STRINGS_PART;
    return part;
}

test::ZipPart sheet(std::uint32_t rows, StepLabels labels) {
    // With nine jobs this is 10, so step 1 points at string 10 and step 31 at string 40.
    const std::uint32_t first_label = 1 + static_cast<std::uint32_t>(JOB_TYPES.size());
    std::string headings;
    for (int col = 0; col < TABLE_COLUMNS; ++col) {
        headings += test::shared_string_cell(test::column_letters(col + 1) + "1", col);
    }
    test::ZipPart part = test::generated_part(
        test::worksheet_start() + test::row_xml(1, headings), rows,
        [first_label, labels](std::uint64_t index) {
            const auto row = static_cast<int>(index + 2);
            const std::string r = std::to_string(row);
            const std::uint32_t step = step_of_row(static_cast<std::uint32_t>(index), labels);
            std::string cells =
                test::shared_string_cell("A" + r, static_cast<int>(first_label + step - 1));
            for (int col = 1; col < TABLE_COLUMNS; ++col) {
                // The step is widened to 64 bits first, because 10000 * step would wrap in 32 bits
                // from step 429,497 on. Step 3 at col 2 gives 1530002.
                cells += test::number_cell(
                    test::column_letters(col + 1) + r,
                    std::to_string(1500000 + 10000 * static_cast<std::uint64_t>(step) + col));
            }
            return test::row_xml(row, cells);
        },
        test::worksheet_end());
    part.name = TABLE_SHEET_PART;
    return part;
}

// A workbook whose parts libxlsxwriter writes; its sheet and shared strings
// are replaced afterwards.
bool write_skeleton(const QString& path) {
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet =
        workbook ? workbook_add_worksheet(workbook, SHEET_NAME.toUtf8().constData()) : nullptr;
    if (sheet) {
        // One string is enough for libxlsxwriter to write a shared strings part and the entries
        // that refer to it.
        worksheet_write_string(sheet, 0, 0, "호봉", nullptr);
    }
    // Closing both writes the file and frees the workbook, so it runs even when no sheet could be
    // added.
    const lxw_error closed = workbook ? workbook_close(workbook) : LXW_ERROR_MEMORY_MALLOC_FAILED;
    if (closed != LXW_NO_ERROR || !sheet) {
        std::fprintf(stderr, "skeleton workbook: %s\n", lxw_strerror(closed));
        return false;
    }
    return true;
}

}  // namespace

bool write_table_workbook(const QString& path, std::uint32_t rows, StepLabels labels) {
    if (!write_skeleton(path)) {
        return false;
    }
    try {
        test::replace_zip_parts(path, {sheet(rows, labels), shared_strings(rows, labels)});
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "replacing the sheet and its strings: %s\n", error.what());
        return false;
    }
    return true;
}

std::uint64_t scan_with_expat(const QString& path) {
    int error = 0;
    // A failed open leaves this null; zip_fopen is then skipped and the check in the loop aborts.
    const std::unique_ptr<zip_t, decltype(&zip_discard)> zip(
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error), zip_discard);
    std::vector<char> buffer(std::size_t{256} << 10);
    std::uint64_t bytes = 0;
    for (const char* part : {TABLE_SHEET_PART, SHARED_STRINGS_PART}) {
        const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
            zip ? zip_fopen(zip.get(), part, 0) : nullptr, zip_fclose);
        const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
            XML_ParserCreateNS(nullptr, ' '), XML_ParserFree);
        if (!file || !parser) {
            std::abort();
        }
        zip_int64_t got = 0;
        // The last read, of zero bytes, also goes to expat with the final flag set; that is when
        // expat reports a document that ends too early.
        do {
            got = zip_fread(file.get(), buffer.data(), buffer.size());
            if (got < 0 || XML_Parse(parser.get(), buffer.data(), static_cast<int>(got),
                                     got == 0) != XML_STATUS_OK) {
                std::abort();
            }
            bytes += static_cast<std::uint64_t>(got);
        } while (got > 0);
    }
    return bytes;
}

}  // namespace hobong::bench
