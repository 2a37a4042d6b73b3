// Every bound of the workbook reader, in one table. A workbook is untrusted:
// each bound keeps what a small file can make the reader hold or do to a few
// hundred megabytes and a few seconds, and each lies far beyond what a real
// salary table (some dozens of job types and steps, a few kilobytes of XML)
// comes near. Beyond a bound the read fails with the "too large" message,
// unless the bound says a value is skipped.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hobong::xlsx {

// --- The XML of every part (xml.cpp) ---

// Elements open at once; real parts nest some six deep.
inline constexpr int MAX_XML_DEPTH = 128;
// One tag, comment or processing instruction, which expat keeps whole in
// memory and scans again as more of it arrives: a longer one is refused.
inline constexpr std::size_t MAX_XML_TOKEN_BYTES = std::size_t{8} << 20;
// The names of the open elements and the namespaces they declare, which
// expat keeps until their elements end.
inline constexpr std::size_t MAX_XML_OPEN_BYTES = std::size_t{8} << 20;
// Expat's own guard against entity expansion, kept on although DOCTYPEs
// (where entities are declared) are refused: past the first
// XML_AMPLIFICATION_THRESHOLD_BYTES of a part, references may produce no more
// than XML_MAX_AMPLIFICATION times the bytes of the input.
inline constexpr float XML_MAX_AMPLIFICATION = 100.0F;
inline constexpr unsigned long long XML_AMPLIFICATION_THRESHOLD_BYTES = 8ULL << 20;

// --- The archive and the workbook's parts (zip_directory.cpp, package.cpp,
// workbook_part.cpp) ---

// The entries of one archive, read from its end records before libzip builds
// its name table. A workbook holds a part or two per sheet, a few for the
// workbook itself and its pictures: some dozens, a few hundred for a large one.
inline constexpr std::uint64_t MAX_ARCHIVE_ENTRIES = 10'000;
// The sheets one workbook lists. Real workbooks have some dozens; each sheet
// entry costs its name and its relationship's id, however often the entries
// repeat one sheet.
inline constexpr std::size_t MAX_SHEETS = 10'000;

// The kinds of part, each with its own bound on what it may inflate to.
enum class PartKind { Sheet, SharedStrings, Small };

struct PartLimits {
    // What all reads of the workbook's sheets may inflate to together, a
    // sheet read twice (a heading after its column's cells) counting twice.
    // Sheets are streamed, so this bounds time, not memory: a real table is
    // some kilobytes, the 100,000-row benchmark table 36 MB, and expat reads
    // 128 MiB of the densest markup in about a second.
    std::uint64_t sheet = std::uint64_t{128} << 20;
    // The shared strings are kept in memory for the whole read.
    std::uint64_t shared_strings = std::uint64_t{256} << 20;
    // Relationships, workbook and styles are a few kilobytes in real files.
    std::uint64_t small = std::uint64_t{64} << 20;
    // The elements all parts read may hold together, a sheet read twice
    // counting twice: what markup of empty elements (<c/>, four bytes each)
    // costs besides its bytes. A table of the 1,000,000 values it may hold
    // has some 2 million; this allows two passes over one.
    std::uint64_t elements = 8'000'000;

    std::uint64_t of(PartKind kind) const {
        return kind == PartKind::Sheet           ? sheet
               : kind == PartKind::SharedStrings ? shared_strings
                                                 : small;
    }
};

// --- Shared strings and cell text (shared_strings.cpp, sheet_cells.cpp) ---

// The shared strings of a real workbook number some thousands; these bounds
// keep them below 200 MiB in memory.
inline constexpr std::size_t MAX_SHARED_STRINGS = std::size_t{1} << 20;
inline constexpr std::size_t MAX_SHARED_TEXT_BYTES = std::size_t{64} << 20;
// One cell's text; spreadsheet programs stop at 32,767 characters. A shared
// string beyond it fails the read, an inline one is skipped.
inline constexpr std::size_t MAX_CELL_TEXT_BYTES = std::size_t{1} << 20;

// --- Cell positions and values (sheet_cells.cpp, serial_date.cpp) ---

// The grid of a worksheet, A1:XFD1048576: a cell beyond it is skipped.
inline constexpr std::uint32_t MAX_ROW = 1'048'576;
inline constexpr std::uint32_t MAX_COLUMN = 16'384;  // XFD
// A duration of more days is skipped: its seconds would overflow the
// arithmetic, and no elapsed time in a workbook comes near.
inline constexpr double MAX_DURATION_DAYS = 1e9;

}  // namespace hobong::xlsx

namespace hobong {

// --- The salary table (salary_table.cpp, cell_values.cpp) ---

// The salary cells kept: some dozens of jobs times some dozens of steps in a
// real table. Each costs 16 bytes while the sheet is read.
inline constexpr std::size_t MAX_TABLE_VALUES = 1'000'000;
// A job name's length in characters; real ones are a few words.
inline constexpr long long MAX_JOB_NAME_LENGTH = 1'000;
// The bytes the store would write for the table, counted as SQLite writes it
// (stored_salary_bytes in app/db.h: each row in the table and again, name and
// step, in its primary-key index, with their pages and overflow pages): with
// the other tables, the store stays below some 140 MB.
inline constexpr std::uint64_t MAX_TABLE_BYTES = std::uint64_t{128} << 20;
// A salary or step written as text, with its grouping commas, 원 and blanks,
// is some dozens of characters: a longer text is no number the clerk typed,
// and is skipped unread, so that a long string named from many cells costs
// nothing per cell.
inline constexpr long long MAX_NUMBER_TEXT_LENGTH = 256;

}  // namespace hobong
