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
constexpr int SHEET_DATA_DEPTH = 2;
constexpr int ROW_DEPTH = 3;
constexpr int CELL_DEPTH = 4;
constexpr int VALUE_DEPTH = 5;       // v, or the inline string is
constexpr int INLINE_RUN_DEPTH = 6;  // is > t, is > r, is > rPh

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

std::string_view trim_ascii(std::string_view text) {
    while (!text.empty() && is_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

template <typename Number>
bool read_whole(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool is_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Up to 15 decimal digits are below 2^53, where every whole number is a double.
constexpr std::size_t MAX_EXACT_DIGITS = 15;

// Whole digits too many for a double, as the cell's text: leading zeros
// dropped, no sign on zero.
QString exact_digits(std::string_view digits, bool negative) {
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
        if (text.starts_with('-')) {
            return false;
        }
    }
    const bool negative = text.starts_with('-');
    const std::string_view digits = text.substr(negative);
    value.integral_text = is_digits(digits);
    if (value.integral_text && digits.size() > MAX_EXACT_DIGITS) {
        value.text = exact_digits(digits, negative);
    } else if (value.integral_text) {
        // Most cells hold whole numbers: these convert exactly without from_chars.
        std::uint64_t whole = 0;
        for (const char c : digits) {
            whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        }
        value.number = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
        return true;
    }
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

class SheetHandler : public XmlHandler {
public:
    SheetHandler(const std::string& part_name, const CellContext& context, const CellSink& sink)
        : _part_name(part_name), _context(context), _sink(sink) {}

    SheetExtent extent() const { return _extent; }

    void start(const XmlName& name, const XmlAttributes& attributes, int depth) override {
        if (depth == ROOT_DEPTH && !name.is(Ns::Main, "worksheet")) {
            // Another part named as the sheet (its relationships, the
            // workbook, the shared strings): the package is damaged.
            fail(Fault::Corrupt, _part_name + ": the root element is not a worksheet");
        }
        if (name.ns != Ns::Main) {
            return;
        }
        if (depth == SHEET_DATA_DEPTH) {
            _in_sheet_data = name.local == "sheetData";
        } else if (!_in_sheet_data) {
            return;
        } else if (depth == ROW_DEPTH && name.local == "row") {
            start_row(attributes.find("r"));
        } else if (depth == CELL_DEPTH && name.local == "c") {
            start_cell(attributes);
        } else if (!_in_cell) {
            return;
        } else if (depth == VALUE_DEPTH && name.local == "v") {
            _has_value = true;
            _collecting = true;
        } else if (depth == VALUE_DEPTH && name.local == "is") {
            _has_inline_string = true;
        } else if (_has_inline_string && depth == INLINE_RUN_DEPTH) {
            _in_run = name.local == "r";
            _collecting = name.local == "t";
        } else if (_in_run && depth == INLINE_RUN_DEPTH + 1) {
            _collecting = name.local == "t";
        }
    }

    void end(const XmlName& name, int depth) override {
        _collecting = false;
        if (depth == INLINE_RUN_DEPTH) {
            _in_run = false;
        } else if (depth == CELL_DEPTH && _in_cell && name.is(Ns::Main, "c")) {
            _in_cell = false;
            finish_cell();
        } else if (depth == SHEET_DATA_DEPTH) {
            _in_sheet_data = false;
        }
    }

    void text(std::string_view chars) override {
        if (!_collecting) {
            return;
        }
        if (_text.size() + chars.size() > MAX_CELL_TEXT_BYTES) {
            _text_too_long = true;
            return;
        }
        _text += chars;
    }

private:
    // A row without r follows the previous row; a row whose r is unreadable
    // leaves its cells without r nowhere.
    void start_row(std::optional<std::string_view> r) {
        std::uint32_t number = 0;
        if (!r) {
            number = _last_row < MAX_ROW ? _last_row + 1 : 0;
        } else if (!read_whole(*r, number) || number < 1 || number > MAX_ROW) {
            number = 0;
        }
        if (number != 0) {
            _last_row = number;
        }
        _previous = {number, 0};
    }

    // A cell without r follows the previous cell of its row.
    void start_cell(const XmlAttributes& attributes) {
        _in_cell = true;
        _has_value = _has_inline_string = _in_run = _text_too_long = false;
        _text.clear();
        std::optional<std::string_view> r;
        std::optional<std::string_view> s;
        std::optional<std::string_view> t;
        attributes.for_each([&](const XmlName& name, std::string_view value) {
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
        _type = cell_type(t);
        if (!s || !read_whole(*s, _style)) {
            _style = 0;
        }
        _position.reset();
        if (r) {
            _position = parse_cell_reference(*r);
        } else if (_previous.row != 0 && _previous.col < MAX_COLUMN) {
            _position = CellPosition{_previous.row, _previous.col + 1};
        }
        if (_position) {
            _previous = *_position;
        }
    }

    void finish_cell() {
        if (!_position) {
            return;
        }
        _extent.last_row = std::max(_extent.last_row, _position->row);
        _extent.last_col = std::max(_extent.last_col, _position->col);
        if (!_text_too_long && read_value()) {
            _sink(_position->row, _position->col, _value);
        }
    }

    FormatClass cell_format() const {
        return _style < _context.cell_formats.size() ? _context.cell_formats[_style]
                                                     : FormatClass::Number;
    }

    // Sets _value from the collected text; false for an unreadable value.
    bool read_value() {
        _value.text.clear();
        _value.integral_text = false;
        _value.kind = CellKind::Empty;
        _value.shared_string.reset();
        if (_type == CellType::InlineString) {
            if (_has_inline_string) {
                _value.kind = CellKind::Text;
                _value.text = decode_text(_text);
            }
            return true;
        }
        if (!_has_value) {
            return true;  // only formatting, or a formula never computed
        }
        switch (_type) {
            case CellType::Number:
                if (trim_ascii(_text).empty()) {
                    return true;
                }
                return read_number(_text, _value) &&
                       set_formatted_number(cell_format(), _context.date1904, _value);
            case CellType::SharedString:
                return read_shared_string();
            case CellType::FormulaString:
                _value.kind = CellKind::Text;
                _value.text = decode_text(_text);
                return true;
            case CellType::Boolean:
                return read_boolean();
            case CellType::Error:
                _value.kind = CellKind::Error;
                _value.text = decode_utf8(trim_ascii(_text));
                return !_value.text.isEmpty();
            case CellType::IsoDate:
                if (const auto date = parse_iso_datetime(trim_ascii(_text))) {
                    _value.kind = CellKind::Date;
                    _value.date = *date;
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
        if (!read_whole(trim_ascii(_text), index) || index >= _context.shared_strings.size()) {
            return false;
        }
        _value.kind = CellKind::Text;
        _value.text = _context.shared_strings[index];
        _value.shared_string = index;
        return true;
    }

    bool read_boolean() {
        const auto text = trim_ascii(_text);
        if (text != "1" && text != "0" && text != "true" && text != "false") {
            return false;
        }
        _value.kind = CellKind::Boolean;
        _value.boolean = text == "1" || text == "true";
        return true;
    }

    const std::string& _part_name;
    const CellContext& _context;
    const CellSink& _sink;
    SheetExtent _extent;

    bool _in_sheet_data = false;
    std::uint32_t _last_row = 0;
    CellPosition _previous;

    bool _in_cell = false;
    std::optional<CellPosition> _position;
    CellType _type = CellType::Number;
    std::size_t _style = 0;
    bool _has_value = false;
    bool _has_inline_string = false;
    bool _in_run = false;
    bool _collecting = false;
    bool _text_too_long = false;
    std::string _text;
    CellValue _value;  // reused for every cell
};

}  // namespace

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
    return handler.extent();
}

}  // namespace hobong::xlsx
