// Builds XLSX fixtures in code: any parts (name and text) written into a ZIP
// or replaced in one, or a minimal valid workbook around given sheet parts.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/xlsx/reader.h"

namespace hobong::test {

struct ZipPart {
    std::string name;
    std::string content;
    // A run of run_length copies of run_char put at offset run_at of content.
    // It is generated while the ZIP is written, so even gigabytes of it are
    // never held in memory.
    std::uint64_t run_length = 0;
    std::size_t run_at = 0;
    char run_char = ' ';
    // When set, the part's bytes come from generate instead: it is called
    // until it returns false, each call setting the next piece. Parts of
    // hundreds of megabytes are written this way without being held whole.
    std::function<bool(std::string& piece)> generate = {};
    // When set, the part is encrypted (AES-256) with this password.
    std::string password = {};
    // Written without compression (quicker for fuzzing), else deflated.
    bool stored = false;
};

// Writes the parts, deflated and in order, into a new ZIP at path. Throws
// std::runtime_error when libzip fails.
void write_zip(const QString& path, const std::vector<ZipPart>& parts);
// Adds the parts to the ZIP at path, each replacing the entry of its name.
// Throws std::runtime_error when libzip fails.
void replace_zip_parts(const QString& path, const std::vector<ZipPart>& parts);

// The content of a part generated while it is written (the caller names
// the part): the prologue, then `count` pieces made by piece(0), piece(1),
// ..., then the epilogue.
ZipPart generated_part(std::string prologue, std::uint64_t count,
                       std::function<std::string(std::uint64_t)> piece, std::string epilogue);

// The content of the part `name` of the ZIP at path. Throws
// std::runtime_error when there is none.
std::string read_zip_part(const QString& path, const std::string& name);

// Damages a written ZIP in place, in both the local and the central header of
// the entry `name`: its compression method, or its size fields set to
// 0xFFFFFFFF (which announce a ZIP64 record the entry lacks). Throws
// std::runtime_error when there is no such entry.
void set_entry_method(const QString& path, const std::string& name, std::uint16_t method);
void set_entry_sizes_to_zip64(const QString& path, const std::string& name);

struct SheetFixture {
    SheetFixture(std::string name, std::string xml, std::string kind = "worksheet",
                 std::string state = {})
        : name(std::move(name)),
          xml(std::move(xml)),
          kind(std::move(kind)),
          state(std::move(state)) {}

    std::string name;
    std::string xml;    // the whole sheet part
    std::string kind;   // the relationship type: worksheet, chartsheet, dialogsheet
    std::string state;  // "", "hidden" or "veryHidden"
};

struct WorkbookFixture {
    WorkbookFixture(std::vector<SheetFixture> sheets) : sheets(std::move(sheets)) {}

    std::vector<SheetFixture> sheets;
    std::string shared_strings;  // the whole sharedStrings part; none when empty
    std::string styles;          // the whole styles part; none when empty
    std::string properties;      // XML put in <workbook> before <sheets>, such as workbookPr
    bool strict = false;         // ISO strict namespaces instead of transitional ones
};

// Content types, package and workbook relationships, workbook, sheets in
// xl/worksheets/sheetN.xml, and the optional shared strings and styles.
std::vector<ZipPart> workbook_parts(const WorkbookFixture& fixture);
// The part of this name among parts. Throws std::runtime_error when there is
// none.
ZipPart& part_named(std::vector<ZipPart>& parts, const std::string& name);
void write_workbook(const QString& path, const WorkbookFixture& fixture);
// A workbook of one worksheet, "Sheet1", whose part is `sheet` (named here):
// for sheets given byte for byte or generated while they are written.
void write_one_sheet(const QString& path, ZipPart sheet);

// The SpreadsheetML namespace, transitional or strict.
std::string main_namespace(bool strict = false);

// <worksheet><sheetData>sheet_data</sheetData></worksheet>
std::string worksheet_xml(const std::string& sheet_data, bool strict = false);
// What comes before and after sheet_data, for sheets generated row by row.
std::string worksheet_start(bool strict = false);
std::string worksheet_end();
// <sst> with one <si> per entry; each entry is the XML inside its si.
std::string shared_strings_xml(const std::vector<std::string>& entries);

struct NumberFormat {
    int id;
    std::string code;  // as it appears in the attribute, entities included
};
// A styles part with the custom formats and one cell format (xf) per id.
std::string styles_xml(const std::vector<NumberFormat>& custom_formats,
                       const std::vector<int>& cell_format_ids);

// One cell: an inline string (text escaped for XML), a number as written, or
// the shared string of this index.
std::string text_cell(const std::string& reference, const std::string& text);
std::string number_cell(const std::string& reference, const std::string& number, int style = 0);
std::string shared_string_cell(const std::string& reference, int index, int style = 0);
// "A", "B", ..., "XFD" for columns 1, 2, ..., 16384.
std::string column_letters(std::uint32_t col);
// <row r="number">cells</row>
std::string row_xml(int number, const std::string& cells);

// What the reader delivers for one sheet, for assertions.
struct ReadCell {
    std::uint32_t row = 0, col = 0;
    xlsx::CellValue value;
};
struct ReadSheet {
    std::vector<ReadCell> cells;
    xlsx::SheetExtent extent;
};
ReadSheet read_sheet(const QString& path, std::size_t index = 0);

}  // namespace hobong::test
