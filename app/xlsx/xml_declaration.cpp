/*
 * Decides from the first bytes of a part whether it is UTF-8, and checks the form of XML
 * declarations. read_xml_head gathers enough bytes to judge, and is_utf8_xml looks at byte order
 * marks, zero bytes and the declared encoding. That function and is_xml_declaration both walk a
 * declaration with take_pseudo_attribute, which shortens the text as it goes; the first stops at
 * the encoding, the second holds the whole to its fixed order.
 */
#include "app/xlsx/xml_declaration.h"

#include <algorithm>
#include <array>
#include <optional>

#include "app/xlsx/xml_names.h"

namespace hobong::xlsx {

namespace {

// Enough for any XML declaration a writer produces.
constexpr std::size_t MAX_HEAD_BYTES = 512;

// The result is a view into out and is cut at 16 bytes, so a long text could match by its
// beginning alone; both callers check the size first.
std::string_view ascii_lower(std::string_view text, std::array<char, 16>& out) {
    const std::size_t size = std::min(text.size(), out.size());
    for (std::size_t i = 0; i < size; ++i) {
        const char c = text[i];
        out[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return {out.data(), size};
}

std::string_view skip_spaces(std::string_view text) {
    while (!text.empty() && is_space(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

struct PseudoAttribute {
    std::string_view name;
    std::string_view value;
};

// Takes the next pseudo-attribute (white space, name, "=", quoted value of
// letters, digits, '.', '-' and '_') off the front of text. False when text
// holds something else; nothing in `next` when only white space is left.
bool take_pseudo_attribute(std::string_view& text, std::optional<PseudoAttribute>& next) {
    // Cleared first, so that an attribute from the previous call is not taken for a new one at the
    // end. From ' version="1.0" encoding="UTF-8"' one call yields version and 1.0 and leaves '
    // encoding="UTF-8"'.
    next.reset();
    if (text.empty()) {
        return true;
    }
    // White space is required before each attribute, so one that directly follows a closing quote
    // is refused.
    if (!is_space(text.front())) {
        return false;
    }
    text = skip_spaces(text);
    if (text.empty()) {
        return true;
    }
    std::size_t name_size = 0;
    while (name_size < text.size() && text[name_size] != '=' && !is_space(text[name_size])) {
        if (byte_of(text[name_size]) >= 0x80) {
            return false;
        }
        ++name_size;
    }
    const std::string_view name = text.substr(0, name_size);
    text = skip_spaces(text.substr(name_size));
    if (name.empty() || text.empty() || text.front() != '=') {
        return false;
    }
    text = skip_spaces(text.substr(1));
    if (text.empty() || (text.front() != '"' && text.front() != '\'')) {
        return false;
    }
    const char quote = text.front();
    std::size_t value_size = 0;
    for (;; ++value_size) {
        // The 1 stands for the opening quote; reaching the end of text here means the value was
        // never closed.
        if (1 + value_size == text.size()) {
            return false;
        }
        const char c = text[1 + value_size];
        if (c == quote) {
            break;
        }
        if (!is_ascii_letter(byte_of(c)) && !(c >= '0' && c <= '9') && c != '.' && c != '-' &&
            c != '_') {
            return false;
        }
    }
    next = PseudoAttribute{name, text.substr(1, value_size)};
    // Removes the value and its two quotes, 5 bytes for "1.0".
    text.remove_prefix(value_size + 2);
    return true;
}

}  // namespace

std::string read_xml_head(const ReadBytes& read) {
    std::string head(MAX_HEAD_BYTES, '\0');
    std::size_t size = 0;
    while (size < MAX_HEAD_BYTES) {
        const std::string_view so_far(head.data(), size);
        const bool declaration_open = so_far.find("<?xml") != std::string_view::npos &&
                                      so_far.find("?>") == std::string_view::npos;
        // Stops once a byte order mark and "<?xml" would fit, unless a declaration has begun and
        // not closed. Reading on matters when read returns small pieces, as the encoding may come
        // in a later one.
        if (size >= UTF8_BOM.size() + 5 && !declaration_open) {
            break;
        }
        const std::size_t got = read(head.data() + size, MAX_HEAD_BYTES - size);
        if (got == 0) {
            break;
        }
        size += got;
    }
    head.resize(size);
    return head;
}

bool is_utf8_xml(std::string_view head) {
    if (head.substr(0, UTF8_BOM.size()) == UTF8_BOM) {
        // An ASCII character such as '<' has a zero byte among its first two in UTF-16 and UTF-32;
        // 0xFE and 0xFF begin UTF-16 byte order marks and never occur in UTF-8.
        head.remove_prefix(UTF8_BOM.size());
    } else if (head.size() >= 2 && (head[0] == '\0' || head[1] == '\0' ||
                                    byte_of(head[0]) == 0xFE || byte_of(head[0]) == 0xFF)) {
        return false;  // UTF-16 or UTF-32, with or without a byte order mark
    }
    // Without a declaration XML defaults to UTF-8. The space test keeps "<?xml-stylesheet" from
    // being taken for one.
    if (head.substr(0, 5) != "<?xml" || (head.size() > 5 && !is_space(head[5]))) {
        return true;
    }
    const auto close = head.find("?>");
    if (close == std::string_view::npos) {
        return false;  // let expat judge a declaration this long
    }
    // The declaration's pseudo-attributes up to its encoding. A declaration
    // that is not well-formed before it names one, or that names an empty
    // one, is left to the tokenizer, which refuses it as expat does.
    std::string_view pseudo_attributes = head.substr(5, close - 5);
    std::optional<PseudoAttribute> next;
    while (take_pseudo_attribute(pseudo_attributes, next) && next) {
        if (next->name == "encoding") {
            std::array<char, 16> lower{};
            // Case does not matter: "UTF-8" and "utf-8" both pass, while "ISO-8859-1" gives false
            // and sends the part to expat.
            return next->value.empty() ||
                   (next->value.size() == 5 && ascii_lower(next->value, lower) == "utf-8");
        }
    }
    return true;
}

XmlTarget classify_target(std::string_view target) {
    std::array<char, 16> lower{};
    // The length test keeps longer targets such as "xml-stylesheet" in Other; "XML" and "Xml" are
    // Reserved.
    if (target.size() != 3 || ascii_lower(target, lower) != "xml") {
        return XmlTarget::Other;
    }
    return target == "xml" ? XmlTarget::Declaration : XmlTarget::Reserved;
}

// Expects the text between the target and "?>". The order is fixed: version, then an optional
// encoding, then an optional standalone.
bool is_xml_declaration(std::string_view text) {
    std::optional<PseudoAttribute> next;
    if (!take_pseudo_attribute(text, next) || !next || next->name != "version") {
        return false;
    }
    if (!take_pseudo_attribute(text, next)) {
        return false;
    }
    if (next && next->name == "encoding") {
        // An encoding name must start with a letter, so "8859-1" is refused. The last call moves
        // next on to whatever follows the encoding.
        if (next->value.empty() || !is_ascii_letter(byte_of(next->value.front())) ||
            !take_pseudo_attribute(text, next)) {
            return false;
        }
    }
    if (!next) {
        return true;
    }
    // Anything still here must be standalone, with nothing but white space after it.
    return next->name == "standalone" && (next->value == "yes" || next->value == "no") &&
           skip_spaces(text).empty();
}

}  // namespace hobong::xlsx
