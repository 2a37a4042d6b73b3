// A small, streaming reader of XLSX workbooks: the sheets in workbook order
// and each worksheet's stored cells with their kinds. Formulas count by their
// saved results. Faults of the package throw ReadError (app/xlsx/errors.h);
// unreadable cells are skipped.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/xlsx/errors.h"
#include "app/xlsx/limits.h"

namespace hobong::xlsx {

// Other: dialog and macro sheets, which are no worksheets either.
enum class SheetKind { Worksheet, Chartsheet, Other };

struct SheetInfo {
    QString name;
    SheetKind kind = SheetKind::Worksheet;
    bool hidden = false;
};

enum class CellKind { Empty, Number, Text, Boolean, Date, Duration, Error };

// A calendar date and/or a time of day. A date-formatted number has both (its
// time may be 00:00:00); one from 0 up to below 1 has the time only; an ISO
// date cell (t="d") without a time part has the date only.
struct DateTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, microsecond = 0;
    bool has_date = true;
    bool has_time = true;
};

// An elapsed time ([h], [m], [s] formats), normalised like a calendar-free
// time span: 0 <= seconds < 86400, 0 <= microseconds < 1000000.
struct Duration {
    std::int64_t days = 0;
    std::int64_t seconds = 0;
    std::int64_t microseconds = 0;
};

struct CellValue {
    CellKind kind = CellKind::Empty;
    double number = 0;           // Number
    bool integral_text = false;  // Number: stored as digits, without a point or an exponent
    // Text; the code of an Error (such as #N/A); a Number stored as more
    // digits than a double holds exactly: those digits, without leading zeros
    // (its number infinite when they are beyond the range of a double).
    QString text;
    bool boolean = false;  // Boolean
    DateTime date;         // Date
    Duration duration;     // Duration
    // Text from the workbook's shared strings: its index there, the same for
    // every cell that names it, so that a reader can work out what the text
    // means once.
    std::optional<std::size_t> shared_string;
};

// Highest row and column (1-based) of any cell the sheet stores, with or
// without a value; 1 and 1 for a sheet that stores none.
struct SheetExtent {
    std::uint32_t last_row = 1;
    std::uint32_t last_col = 1;
};

// Called once per stored cell, in file order; row and col are 1-based.
using CellSink = std::function<void(std::uint32_t row, std::uint32_t col, const CellValue&)>;

class Workbook {
public:
    // Opens the package and reads the workbook, its relationships, shared
    // strings and styles. Throws ReadError.
    explicit Workbook(const QString& path, const PartLimits& limits = {});
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // In the order of the sheet tabs.
    const std::vector<SheetInfo>& sheets() const;
    bool date1904() const;

    // Streams the cells of worksheet `index` to sink and returns its extent.
    // Throws ReadError for a chart sheet or a corrupt part.
    SheetExtent read_cells(std::size_t index, const CellSink& sink) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// What a number format (built-in id, custom code) shows a cell's number as: a
// plain number, a date or time of day, or a duration. Kept public for its own
// table of tests.
enum class FormatClass { Number, Date, Duration };
FormatClass classify_format(int builtin_id, const QString& code);

}  // namespace hobong::xlsx
