/*
 * Streams the cells of one worksheet to a sink while its XML is parsed. Start calls follow the
 * place in the sheet and record a cell's attributes, text calls gather its characters, and the
 * cell's end converts them by type and, for numbers, by the format of its style. A cell without a
 * usable position is dropped; one with an unreadable value widens the extent but is not passed on.
 * Rows and cells without a reference are placed after the one before, so the handler depends on
 * file order.
 */
#include "app/xlsx/sheet_cells.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "app/text.h"
#include "app/xlsx/errors.h"
#include "app/xlsx/escapes.h"
#include "app/xlsx/serial_date.h"

namespace hobong::xlsx {

namespace {

// Depths of the elements inside worksheet > sheetData > row > c.
constexpr int ROOT_DEPTH = 1;
// The handler tests depth together with name, so an element of the same name elsewhere in the
// sheet is not mistaken for a row or a cell.
constexpr int SHEET_DATA_DEPTH = 2;
constexpr int ROW_DEPTH = 3;
constexpr int CELL_DEPTH = 4;
constexpr int VALUE_DEPTH = 5;       // v, or the inline string is
// The t of a run lies one level deeper still, which start tests as INLINE_RUN_DEPTH + 1.
constexpr int INLINE_RUN_DEPTH = 6;  // is > t, is > r, is > rPh

// Unknown is kept apart from Number so that a value with an unrecognised type code is skipped
// instead of being read as a number.
enum class CellType {
    Number,
    SharedString,
    FormulaString,
    InlineString,
    Boolean,
    Error,
    IsoDate,
    Unknown
};

struct TypeCode {
    std::string_view code;
    CellType type;
};

// The t attribute of a cell; a cell without one holds a number.
constexpr TypeCode TYPE_CODES[] = {
    {"n", CellType::Number},          {"s", CellType::SharedString},
    {"str", CellType::FormulaString}, {"inlineStr", CellType::InlineString},
    {"b", CellType::Boolean},         {"e", CellType::Error},
    {"d", CellType::IsoDate},
};

// Codes match exactly. An empty t attribute is not the same as a missing one: it matches no code
// and gives Unknown.
CellType cell_type(std::optional<std::string_view> t) {
    if (!t) {
        return CellType::Number;
    }
    for (const auto& code : TYPE_CODES) {
        if (code.code == *t) {
            return code.type;
        }
    }
    return CellType::Unknown;
}

// XML white space.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result is a view into the argument's characters and must not outlive them.
std::string_view trim_ascii(std::string_view text) {
    while (!text.empty() && is_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The whole text has to be a number in range, without white space or a plus sign. For "12a" the
// result is false, yet value has already become 12, so a caller that goes on after a failure has
// to set its own default again.
template <typename Number>
bool read_whole(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Empty text does not count as digits, so a lone minus sign is not taken for a whole number.
bool is_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Up to 15 decimal digits are below 2^53, where every whole number is a double.
constexpr std::size_t MAX_EXACT_DIGITS = 15;

// Whole digits too many for a double, as the cell's text: leading zeros
// dropped, no sign on zero.
QString exact_digits(std::string_view digits, bool negative) {
    // For zeros alone the search finds nothing and the minimum keeps the last one, so "0000" gives
    // "0". The digits must not be empty, or size() - 1 would wrap around.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));
    const bool minus = negative && digits != "0";
    return QString::fromLatin1(minus ? "-" : "") +
           QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
}

// Fills value from the number text of a cell; false when it isn't one. One
// sign at most; a value too small for a double is zero, as in a text cell,
// one too large is none unless it is whole digits.
bool read_number(std::string_view text, CellValue& value) {
    text = trim_ascii(text);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // "+-5" has to be refused here, because once the plus is removed the rest looks like an
        // ordinary negative number.
        if (text.starts_with('-')) {
            return false;
        }
    }
    const bool negative = text.starts_with('-');
    // The bool counts as 0 or 1, so this skips the minus sign when there is one.
    const std::string_view digits = text.substr(negative);
    value.integral_text = is_digits(digits);
    // Leading zeros count towards the length: a 1 written with fifteen zeros before it takes this
    // branch and gets the text "1".
    if (value.integral_text && digits.size() > MAX_EXACT_DIGITS) {
        value.text = exact_digits(digits, negative);
    } else if (value.integral_text) {
        // Most cells hold whole numbers: these convert exactly without from_chars.
        std::uint64_t whole = 0;
        for (const char c : digits) {
            whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        }
        // The sign is applied after the conversion to double, since whole is unsigned.
        value.number = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
        return true;
    }
    // Reached by fractions, exponents and long whole numbers. For the last, the double may be
    // rounded while value.text keeps the digits.
    if (const std::optional<double> number = nearest_double(text)) {
        value.number = *number;
        return true;
    }
    if (!value.integral_text) {
        return false;
    }
    // Whole digits beyond the range of a double: infinite as a number, kept
    // exactly by their text.
    constexpr double INFINITE = std::numeric_limits<double>::infinity();
    value.number = negative ? -INFINITE : INFINITE;
    return true;
}

// A number shown through its cell's format: a date, a duration or itself.
bool set_formatted_number(FormatClass format, bool date1904, CellValue& value) {
    // Needs value.number to be set already. A number that its date or duration format can't show,
    // an infinite one included, makes the cell unreadable; it does not fall back to a plain
    // number. The text and integral_text left by read_number stay set beside a date, so a user of
    // the value has to go by kind.
    switch (format) {
        case FormatClass::Number:
            value.kind = CellKind::Number;
            return true;
        case FormatClass::Date:
            if (const auto date = date_from_serial(value.number, date1904)) {
                value.kind = CellKind::Date;
                value.date = *date;
                return true;
            }
            return false;
        case FormatClass::Duration:
            if (const auto duration = duration_from_serial(value.number)) {
                value.kind = CellKind::Duration;
                value.duration = *duration;
                return true;
            }
            return false;
    }
    return false;
}

// Keeps references to the part name, the context and the sink, which must outlive the parse. The
// row and extent state starts fresh with the object, so one handler serves one sheet.
class SheetHandler : public XmlHandler {
public:
    SheetHandler(const std::string& part_name, const CellContext& context, const CellSink& sink)
        : part_name_(part_name), context_(context), sink_(sink) {}

    SheetExtent extent() const { return extent_; }

    void start(const XmlName& name, const XmlAttributes& attributes, int depth) override {
        // Comes before the namespace test below, which would otherwise pass over a foreign root
        // and let the part read as an empty sheet.
        if (depth == ROOT_DEPTH && !name.is(Ns::Main, "worksheet")) {
            // Another part named as the sheet (its relationships, the
            // workbook, the shared strings): the package is damaged.
            fail(Fault::Corrupt, part_name_ + ": the root element is not a worksheet");
        }
        if (name.ns != Ns::Main) {
            return;
        }
        if (depth == SHEET_DATA_DEPTH) {
            // Set anew by each main-namespace child of the root, so rows count only under
            // sheetData.
            in_sheet_data_ = name.local == "sheetData";
        } else if (!in_sheet_data_) {
            return;
        } else if (depth == ROW_DEPTH && name.local == "row") {
            start_row(attributes.find("r"));
        } else if (depth == CELL_DEPTH && name.local == "c") {
            start_cell(attributes);
        } else if (!in_cell_) {
            return;
        } else if (depth == VALUE_DEPTH && name.local == "v") {
            // Recorded even if v turns out empty: for a formula string that means an empty text,
            // not an empty cell.
            has_value_ = true;
            collecting_ = true;
        } else if (depth == VALUE_DEPTH && name.local == "is") {
            has_inline_string_ = true;
        } else if (has_inline_string_ && depth == INLINE_RUN_DEPTH) {
            // As with shared strings, an rPh clears both flags, so the phonetic text inside it is
            // left out.
            in_run_ = name.local == "r";
            collecting_ = name.local == "t";
        } else if (in_run_ && depth == INLINE_RUN_DEPTH + 1) {
            collecting_ = name.local == "t";
        }
    }

    void end(const XmlName& name, int depth) override {
        // Characters between elements, such as line breaks used for layout, are thereby ignored
        // until the next v or t opens.
        collecting_ = false;
        if (depth == INLINE_RUN_DEPTH) {
            in_run_ = false;
        } else if (depth == CELL_DEPTH && in_cell_ && name.is(Ns::Main, "c")) {
            in_cell_ = false;
            // Conversion waits for the end of the cell, when the type, the style and the complete
            // text are all known.
            finish_cell();
        } else if (depth == SHEET_DATA_DEPTH) {
            in_sheet_data_ = false;
        }
    }

    void text(std::string_view chars) override {
        if (!collecting_) {
            return;
        }
        if (text_.size() + chars.size() > MAX_CELL_TEXT_BYTES) {
            // Unlike in the shared strings, text that is too long costs only this cell. The flag
            // stays set until the next cell starts, and finish_cell then passes nothing on.
            text_too_long_ = true;
            return;
        }
        text_ += chars;
    }

private:
    // A row without r follows the previous row; a row whose r is unreadable
    // leaves its cells without r nowhere.
    void start_row(std::optional<std::string_view> r) {
        // Zero stands for no row, as valid rows begin at 1.
        std::uint32_t number = 0;
        if (!r) {
            number = last_row_ < MAX_ROW ? last_row_ + 1 : 0;
        } else if (!read_whole(*r, number) || number < 1 || number > MAX_ROW) {
            number = 0;
        }
        // An unreadable r leaves last_row_ alone: after row 5 and a row with a bad r, a row
        // without r becomes row 6.
        if (number != 0) {
            last_row_ = number;
        }
        // Column 0 makes the first cell without r land in column 1. A row number of 0 leaves such
        // cells without a position until a cell with its own reference sets one.
        previous_ = {number, 0};
    }

    // A cell without r follows the previous cell of its row.
    void start_cell(const XmlAttributes& attributes) {
        in_cell_ = true;
        // These flags and the text belong to one cell and would otherwise carry over from the cell
        // before.
        has_value_ = has_inline_string_ = in_run_ = text_too_long_ = false;
        text_.clear();
        std::optional<std::string_view> r;
        std::optional<std::string_view> s;
        std::optional<std::string_view> t;
        attributes.for_each([&](const XmlName& name, std::string_view value) {
            // Attributes with a namespace prefix are passed over, so a foreign attribute named r
            // can't set the position.
            if (name.ns != Ns::None) {
                return;
            }
            if (name.local == "r") {
                r = value;
            } else if (name.local == "s") {
                s = value;
            } else if (name.local == "t") {
                t = value;
            }
        });
        type_ = cell_type(t);
        // A failed read may have left a partial number in style_, so both a missing and a
        // malformed s end as style 0.
        if (!s || !read_whole(*s, style_)) {
            style_ = 0;
        }
        position_.reset();
        if (r) {
            // The cell's own reference is taken even when it disagrees with its row. If it is
            // malformed, the cell gets no position and previous_ stays: after B2 and a cell with a
            // bad r, a cell without r lands in C2.
            position_ = parse_cell_reference(*r);
        } else if (previous_.row != 0 && previous_.col < MAX_COLUMN) {
            position_ = CellPosition{previous_.row, previous_.col + 1};
        }
        if (position_) {
            previous_ = *position_;
        }
    }

    void finish_cell() {
        if (!position_) {
            return;
        }
        // Widened before the value is looked at, so cells that are empty, unreadable or too long
        // count towards the extent too.
        extent_.last_row = std::max(extent_.last_row, position_->row);
        extent_.last_col = std::max(extent_.last_col, position_->col);
        if (!text_too_long_ && read_value()) {
            sink_(position_->row, position_->col, value_);
        }
    }

    FormatClass cell_format() const {
        // A style index beyond the table, as for a workbook without styles, means a plain number.
        return style_ < context_.cell_formats.size() ? context_.cell_formats[style_]
                                                     : FormatClass::Number;
    }

    // Sets value_ from the collected text; false for an unreadable value.
    bool read_value() {
        // value_ is reused, so what could mislead is cleared first. The number, boolean, date and
        // duration keep what an earlier cell left, and only the one that belongs to kind is
        // meaningful.
        value_.text.clear();
        value_.integral_text = false;
        value_.kind = CellKind::Empty;
        value_.shared_string.reset();
        // Handled before the test of has_value_, because this text comes from an is element and
        // such a cell needs no v. Without an is it counts as empty.
        if (type_ == CellType::InlineString) {
            if (has_inline_string_) {
                value_.kind = CellKind::Text;
                value_.text = decode_text(text_);
            }
            return true;
        }
        if (!has_value_) {
            return true;  // only formatting, or a formula never computed
        }
        switch (type_) {
            case CellType::Number:
                // A v of white space alone makes an empty cell, whereas read_number would find it
                // unreadable and the cell would be skipped.
                if (trim_ascii(text_).empty()) {
                    return true;
                }
                // The order matters: the format is applied to the number that read_number has just
                // stored.
                return read_number(text_, value_) &&
                       set_formatted_number(cell_format(), context_.date1904, value_);
            case CellType::SharedString:
                return read_shared_string();
            case CellType::FormulaString:
                value_.kind = CellKind::Text;
                value_.text = decode_text(text_);
                return true;
            case CellType::Boolean:
                return read_boolean();
            case CellType::Error:
                value_.kind = CellKind::Error;
                value_.text = decode_utf8(trim_ascii(text_));
                // An error cell without a code has nothing to report and counts as unreadable.
                return !value_.text.isEmpty();
            case CellType::IsoDate:
                // The date is taken as written; neither the cell's format nor the date system
                // plays a part.
                if (const auto date = parse_iso_datetime(trim_ascii(text_))) {
                    value_.kind = CellKind::Date;
                    value_.date = *date;
                    return true;
                }
                return false;
            case CellType::InlineString:  // read above, from its is element
            case CellType::Unknown:
                return false;
        }
        return false;
    }

    bool read_shared_string() {
        std::size_t index = 0;
        // A negative index already fails in read_whole, as from_chars takes no minus sign for an
        // unsigned type.
        if (!read_whole(trim_ascii(text_), index) || index >= context_.shared_strings.size()) {
            return false;
        }
        value_.kind = CellKind::Text;
        // The entry was decoded when the table was loaded, so it is not decoded again. QString
        // shares its data, which keeps the copy cheap even for text used by many cells.
        value_.text = context_.shared_strings[index];
        value_.shared_string = index;
        return true;
    }

    bool read_boolean() {
        const auto text = trim_ascii(text_);
        // Only these spellings count; "TRUE" in capitals makes the cell unreadable.
        if (text != "1" && text != "0" && text != "true" && text != "false") {
            return false;
        }
        value_.kind = CellKind::Boolean;
        value_.boolean = text == "1" || text == "true";
        return true;
    }

    const std::string& part_name_;
    const CellContext& context_;
    const CellSink& sink_;
    SheetExtent extent_;

    bool in_sheet_data_ = false;
    // The last readable row number. It is kept apart from previous_, which a row with an
    // unreadable r resets.
    std::uint32_t last_row_ = 0;
    CellPosition previous_;

    bool in_cell_ = false;
    std::optional<CellPosition> position_;
    CellType type_ = CellType::Number;
    std::size_t style_ = 0;
    bool has_value_ = false;
    bool has_inline_string_ = false;
    bool in_run_ = false;
    bool collecting_ = false;
    bool text_too_long_ = false;
    std::string text_;
    CellValue value_;  // reused for every cell
};

}  // namespace

// Letters are digits of base 26 counted from 1: in "BC12", B gives 2 and C makes it 2 * 26 + 3 =
// 55, so the result is row 12, column 55. Lower-case letters are accepted as well. Stopping after
// four letters keeps col far below the 32-bit limit, and a fifth letter falls among the digits and
// is refused there.
std::optional<CellPosition> parse_cell_reference(std::string_view reference) {
    CellPosition position;
    std::size_t i = 0;
    for (; i < reference.size() && i < 4; ++i) {
        const char c = reference[i];
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper < 'A' || upper > 'Z') {
            break;
        }
        position.col = position.col * 26 + static_cast<std::uint32_t>(upper - 'A' + 1);
    }
    const std::string_view digits = reference.substr(i);
    // Seven digits at most keep the row within 32 bits. A first digit of zero is refused, so
    // neither "A0" nor "A01" is a reference, and "$A$1" fails for want of a leading letter.
    if (i == 0 || position.col > MAX_COLUMN || digits.empty() || digits.size() > 7 ||
        digits.front() == '0') {
        return std::nullopt;
    }
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        position.row = position.row * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (position.row > MAX_ROW) {
        return std::nullopt;
    }
    return position;
}

SheetExtent read_sheet_cells(const Package& package, const std::string& part_name,
                             const CellContext& context, const CellSink& sink) {
    SheetHandler handler(part_name, context, sink);
    package.parse(part_name, PartKind::Sheet, handler);
    // The extent is complete only now that the parse has ended. If the parse throws midway, the
    // sink may already have received cells, and the caller gets no extent.
    return handler.extent();
}

}  // namespace hobong::xlsx
