// A salary table of many rows described by a few bytes, for table_rows_fuzz:
// the shape in the first byte, then pairs of bytes (kind, count), each
// `count` rows of one kind of step label and salary cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hobong::fuzz {

// The shape byte: how many jobs (1 to 4), and these flags.
inline constexpr std::uint8_t JOBS_MASK = 3;
inline constexpr std::uint8_t HEADINGS_LAST = 4;  // row 1 stored after the others
inline constexpr std::uint8_t INLINE_TEXT = 8;    // text in the cells, not shared

// The kind byte: its low three bits the step label, the next three the
// salaries, the top two the order of cells and rows.
enum class Label : std::uint8_t {
    Own,       // "N호봉", a label of its own for the Nth row
    Cycle,     // "1호봉" to "31호봉" round again
    Number,    // the step as a number cell
    Missing,   // no label cell
    Fixed,     // "7호봉" on every row
    NotStep,   // "합계"
    Formula,   // "N호봉" as a formula's cached text
    RichText,  // "N" and "호봉" in two runs
};
enum class Salary : std::uint8_t {
    Whole,
    Text,
    Missing,
    Fraction,
    Negative,
    Huge,
    DateStyled,
    Boolean,
};
enum class Order : std::uint8_t {
    InOrder,
    CellsReversed,
    NoReferences,  // rows and cells without r attributes
    RowsReversed,
};

inline constexpr std::uint8_t row_kind(Label label, Salary salary, Order order = Order::InOrder) {
    return static_cast<std::uint8_t>(static_cast<unsigned>(label) |
                                     static_cast<unsigned>(salary) << 3 |
                                     static_cast<unsigned>(order) << 6);
}

// A count byte gives 1 to 4 rows, but LONG_RUN the rows up to
// MAX_TABLE_ROWS, of one kind whatever the kind byte says: each a step label
// of its own and no salary (the labels are what a long table is for: more
// than the reader remembers). A long table costs as much as some tens of
// short ones; so that few inputs are long, one code of 256 makes a long run,
// only a table's first one is long (a later one gives 1 row), and its rows
// are all alike: varied, each would be kept by the fuzzer for the counts of
// what it runs.
inline constexpr std::uint8_t LONG_RUN = 240;
inline constexpr std::uint8_t LONG_RUN_KIND = row_kind(Label::Own, Salary::Missing);

// The longest table: past the step labels the reader remembers (1,024).
inline constexpr std::uint32_t MAX_TABLE_ROWS = 1'100;

struct TableParts {
    std::string sheet;
    std::string shared_strings;
};

TableParts table_from_rows(std::string_view input);

}  // namespace hobong::fuzz
