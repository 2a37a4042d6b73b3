#include "app/xlsx/streaming_xml.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/xlsx/errors.h"

namespace hobong::xlsx {

namespace {

constexpr std::size_t CHUNK_BYTES = std::size_t{256} << 10;
// Enough for any XML declaration a writer produces.
constexpr std::size_t MAX_HEAD_BYTES = 512;
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
constexpr std::string_view XML_NAMESPACE = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view XMLNS = "xmlns";
// "&#x0010FFFF;" and then some: character references may carry leading zeros.
constexpr std::size_t MAX_REFERENCE_BYTES = 32;

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

unsigned char byte_of(char c) {
    return static_cast<unsigned char>(c);
}

bool is_ascii_letter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Bytes that end a run of plain character data: markup, references, line
// ends to normalise, the "]]>" that content must not hold, control
// characters and the start of a multi-byte sequence to check.
constexpr std::array<bool, 256> TEXT_STOPS = [] {
    std::array<bool, 256> stops{};
    for (int c = 0; c < 256; ++c) {
        stops[c] = c < 0x20 || c >= 0x80 || c == '<' || c == '&' || c == ']';
    }
    stops['\t'] = stops['\n'] = false;
    return stops;
}();

// Bytes that may continue a name; multi-byte characters are checked apart.
constexpr std::array<bool, 256> NAME_BYTES = [] {
    std::array<bool, 256> name{};
    for (int c = 0; c < 256; ++c) {
        name[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.' || c == ':' || c >= 0x80;
    }
    return name;
}();

bool is_name_start(unsigned char c) {
    return is_ascii_letter(c) || c == '_' || c == ':' || c >= 0x80;
}

// The line ends in [from, to); sheets hold few, so memchr skips most bytes.
std::uint64_t count_lines(const char* from, const char* to) {
    std::uint64_t lines = 0;
    while (from < to) {
        const void* found = std::memchr(from, '\n', static_cast<std::size_t>(to - from));
        if (!found) {
            break;
        }
        ++lines;
        from = static_cast<const char*>(found) + 1;
    }
    return lines;
}

bool is_xml_char(std::uint32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

constexpr int CUT_SHORT = -1;

// The length of the UTF-8 character at p: 0 when it is malformed or no XML
// character, CUT_SHORT when end cuts it.
int utf8_length(const char* p, const char* end) {
    const unsigned char lead = byte_of(*p);
    if (lead < 0x80) {
        return 1;
    }
    int length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (p + i == end) {
            return CUT_SHORT;
        }
        if ((byte_of(p[i]) & 0xC0) != 0x80) {
            return 0;
        }
        code = code << 6 | (byte_of(p[i]) & 0x3F);
    }
    const std::uint32_t shortest_form[] = {0, 0, 0x80, 0x800, 0x10000};
    return code >= shortest_form[length] && is_xml_char(code) ? length : 0;
}

// Writes code as UTF-8 to out and returns its length.
int encode_utf8(std::uint32_t code, char* out) {
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | code >> 6);
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | code >> 12);
        out[1] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | code >> 18);
    out[1] = static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out[2] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

struct PredefinedEntity {
    std::string_view name;
    char value;
};

constexpr PredefinedEntity PREDEFINED_ENTITIES[] = {
    {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'},
};

// The character a reference's name (between '&' and ';') stands for, written
// to out; its length, or 0 for an unknown entity or an invalid character.
int decode_reference(std::string_view name, char* out) {
    if (name.size() < 2 || name[0] != '#') {
        for (const auto& entity : PREDEFINED_ENTITIES) {
            if (entity.name == name) {
                out[0] = entity.value;
                return 1;
            }
        }
        return 0;
    }
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    std::uint32_t code = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return 0;
        }
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        if (code > 0x10FFFF) {
            return 0;
        }
    }
    return !digits.empty() && is_xml_char(code) ? encode_utf8(code, out) : 0;
}

std::string_view ascii_lower(std::string_view text, std::array<char, 16>& out) {
    const std::size_t size = std::min(text.size(), out.size());
    for (std::size_t i = 0; i < size; ++i) {
        const char c = text[i];
        out[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return {out.data(), size};
}

// The value of pseudo-attribute `name` in an XML declaration, or "".
std::string_view declared(std::string_view declaration, std::string_view name) {
    std::size_t at = 0;
    while ((at = declaration.find(name, at)) != std::string_view::npos) {
        std::size_t p = at + name.size();
        at = p;
        while (p < declaration.size() && is_space(declaration[p])) {
            ++p;
        }
        if (p == declaration.size() || declaration[p] != '=') {
            continue;
        }
        ++p;
        while (p < declaration.size() && is_space(declaration[p])) {
            ++p;
        }
        if (p == declaration.size() || (declaration[p] != '"' && declaration[p] != '\'')) {
            continue;
        }
        const auto close = declaration.find(declaration[p], p + 1);
        if (close != std::string_view::npos) {
            return declaration.substr(p + 1, close - p - 1);
        }
    }
    return {};
}

// An element open in the document: its name as written is kept in
// StreamingParser::open_names_ from name_at on.
struct OpenElement {
    std::size_t name_at;
    std::size_t prefix_size;  // 0 without a prefix, else up to the colon
    Ns ns;
    std::size_t bindings_before;
};

struct Binding {
    std::string prefix;  // "" for the default namespace
    std::string uri;     // "" undeclares the default namespace
    Ns ns;
};

// An attribute as written, before its name is resolved and its value decoded.
struct RawAttribute {
    std::string_view name;
    std::string_view value;
    bool plain;  // no reference or white space to replace
};

class StreamingParser {
public:
    StreamingParser(const std::string& part_name, std::string head, const ReadBytes& read,
                    XmlHandler& handler)
        : part_name_(part_name), read_(read), handler_(handler) {
        buffer_.resize(std::max(CHUNK_BYTES, head.size() * 2));
        std::memcpy(buffer_.data(), head.data(), head.size());
        end_ = head.size();
        if (std::string_view(head).substr(0, UTF8_BOM.size()) == UTF8_BOM) {
            begin_ = UTF8_BOM.size();
        }
    }

    void run() {
        for (;;) {
            if (begin_ == end_) {
                if (eof_) {
                    break;
                }
                fill();
                continue;
            }
            const std::size_t token = begin_;
            if (step() == Step::NeedMore && !fill()) {
                fail_at(buffer_.data() + token,
                        in_cdata_ ? "unclosed CDATA section" : "unclosed token");
            }
        }
        if (depth_ > 0 || !root_seen_) {
            fail_at(buffer_.data() + end_, depth_ > 0 ? "unclosed token" : "no element found");
        }
    }

private:
    enum class Step { Done, NeedMore };
    enum class Match { Yes, No, NeedMore };

    Step step() {
        Step result = Step::Done;
        if (in_cdata_) {
            result = cdata();
        } else if (buffer_[begin_] != '<') {
            result = depth_ > 0 ? text() : space_outside_root();
        } else {
            result = markup();
        }
        at_document_start_ = at_document_start_ && result == Step::NeedMore;
        return result;
    }

    const char* data() const { return buffer_.data(); }
    const char* limit() const { return buffer_.data() + end_; }
    void consume_to(const char* p) { begin_ = static_cast<std::size_t>(p - data()); }

    // Reads more input after what is left of the buffer; false at the end of
    // the input, when nothing more can come.
    bool fill() {
        if (eof_) {
            return false;
        }
        lines_before_ += count_lines(buffer_.data(), buffer_.data() + begin_);
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        if (end_ > MAX_XML_TOKEN_BYTES) {
            fail(Fault::Corrupt, part_name_ + ": a markup token longer than " +
                                     std::to_string(MAX_XML_TOKEN_BYTES) + " bytes");
        }
        if (buffer_.size() - end_ < CHUNK_BYTES / 2) {
            buffer_.resize(buffer_.size() * 2);
        }
        const std::size_t got = read_(buffer_.data() + end_, buffer_.size() - end_);
        eof_ = got == 0;
        end_ += got;
        return true;
    }

    [[noreturn]] void fail_at(const char* at, const std::string& why) const {
        const auto line = lines_before_ + 1 + count_lines(data(), at);
        fail(Fault::Corrupt, part_name_ + ", line " + std::to_string(line) + ": " + why);
    }

    // Whether the input at p starts with literal, as far as it can be told.
    Match starts_with(const char* p, std::string_view literal) const {
        const std::size_t available = static_cast<std::size_t>(limit() - p);
        const std::size_t compared = std::min(available, literal.size());
        if (std::memcmp(p, literal.data(), compared) != 0) {
            return Match::No;
        }
        return compared == literal.size() ? Match::Yes : eof_ ? Match::No : Match::NeedMore;
    }

    // Checks that chars hold only well-formed UTF-8 XML characters.
    void check_chars(std::string_view chars) const {
        const char* end = chars.data() + chars.size();
        for (const char* p = chars.data(); p < end;) {
            const unsigned char c = byte_of(*p);
            if (c >= 0x20 && c < 0x80) {
                ++p;
                continue;
            }
            const int length = utf8_length(p, end);
            if (length <= 0 || (c < 0x20 && !is_space(*p))) {
                fail_at(p, "not well-formed (invalid token)");
            }
            p += length;
        }
    }

    // The end of the name at p, or null when the buffer may cut it.
    const char* name_end(const char* p) const {
        if (p < limit() && !is_name_start(byte_of(*p))) {
            fail_at(p, "not well-formed (invalid token)");
        }
        while (p < limit() && NAME_BYTES[byte_of(*p)]) {
            if (byte_of(*p) >= 0x80) {
                const int length = utf8_length(p, limit());
                if (length == 0) {
                    fail_at(p, "not well-formed (invalid token)");
                }
                if (length == CUT_SHORT) {
                    return nullptr;
                }
                p += length;
            } else {
                ++p;
            }
        }
        return p == limit() ? nullptr : p;
    }

    const char* skip_space(const char* p) const {
        while (p < limit() && is_space(*p)) {
            ++p;
        }
        return p;
    }

    Step space_outside_root() {
        const char* p = skip_space(data() + begin_);
        if (p < limit() && *p != '<') {
            fail_at(p, root_seen_ ? "junk after document element" : "syntax error");
        }
        consume_to(p);
        return Step::Done;
    }

    void emit_text(const char* from, const char* to) {
        if (from != to) {
            handler_.text(std::string_view(from, static_cast<std::size_t>(to - from)));
        }
    }

    // A line end: CR LF and a lone CR read as LF. p is at the CR; returns the
    // byte after the line end, or null when the next byte is still to come.
    const char* line_end(const char* p) {
        if (p + 1 == limit() && !eof_) {
            return nullptr;
        }
        handler_.text("\n");
        return p + 1 < limit() && p[1] == '\n' ? p + 2 : p + 1;
    }

    // Character data up to the next markup, in pieces: plain runs straight
    // from the buffer, each reference and line end apart.
    Step text() {
        const char* p = data() + begin_;
        const char* run = p;
        while (p < limit()) {
            if (!TEXT_STOPS[byte_of(*p)]) {
                ++p;
                continue;
            }
            const char c = *p;
            if (byte_of(c) >= 0x80) {
                const int length = utf8_length(p, limit());
                if (length == CUT_SHORT && !eof_) {
                    break;
                }
                if (length <= 0) {
                    fail_at(p, "not well-formed (invalid token)");
                }
                p += length;
                continue;
            }
            if (c == ']') {
                const Match match = starts_with(p, "]]>");
                if (match == Match::Yes) {
                    fail_at(p, "\"]]>\" in character data");
                }
                if (match == Match::NeedMore) {
                    break;
                }
                ++p;
                continue;
            }
            emit_text(run, p);
            run = p;
            if (c == '<') {
                consume_to(p);
                return Step::Done;
            }
            if (c != '&' && c != '\r') {
                fail_at(p, "not well-formed (invalid token)");
            }
            const char* next = c == '&' ? reference(p) : line_end(p);
            if (!next) {
                consume_to(p);
                return Step::NeedMore;
            }
            p = run = next;
        }
        emit_text(run, p);
        consume_to(p);
        return eof_ ? Step::Done : Step::NeedMore;
    }

    // The reference at p ('&') in character data, passed on decoded; returns
    // the byte after it, or null when it is still to come.
    const char* reference(const char* p) {
        const std::size_t available = static_cast<std::size_t>(limit() - p);
        const std::string_view window(p + 1, std::min(available, MAX_REFERENCE_BYTES) - 1);
        const auto semicolon = window.find(';');
        if (semicolon == std::string_view::npos) {
            if (available < MAX_REFERENCE_BYTES && !eof_) {
                return nullptr;
            }
            fail_at(p, "undefined entity");
        }
        char decoded[4];
        const int length = decode_reference(window.substr(0, semicolon), decoded);
        if (length == 0) {
            fail_at(p, "undefined entity or invalid character reference");
        }
        handler_.text(std::string_view(decoded, static_cast<std::size_t>(length)));
        return p + 2 + semicolon;
    }

    // The inside of a CDATA section, passed on as character data in pieces.
    Step cdata() {
        const char* p = data() + begin_;
        const char* run = p;
        while (p < limit()) {
            const char c = *p;
            if (c == ']') {
                const Match match = starts_with(p, "]]>");
                if (match == Match::NeedMore) {
                    break;
                }
                if (match == Match::Yes) {
                    emit_text(run, p);
                    in_cdata_ = false;
                    consume_to(p + 3);
                    return Step::Done;
                }
                ++p;
            } else if (c == '\r') {
                emit_text(run, p);
                run = p;
                const char* next = line_end(p);
                if (!next) {
                    break;
                }
                p = run = next;
            } else {
                const int length = utf8_length(p, limit());
                if (length == CUT_SHORT && !eof_) {
                    break;
                }
                if (length <= 0 || (byte_of(c) < 0x20 && !is_space(c))) {
                    fail_at(p, "not well-formed (invalid token)");
                }
                p += length;
            }
        }
        emit_text(run, p);
        consume_to(p);
        return Step::NeedMore;
    }

    Step markup() {
        const char* p = data() + begin_;
        if (p + 1 == limit()) {
            return Step::NeedMore;
        }
        switch (p[1]) {
            case '/':
                return end_tag();
            case '?':
                return instruction();
            case '!':
                return declaration();
            default:
                return start_tag();
        }
    }

    Step declaration() {
        const char* p = data() + begin_;
        const struct {
            std::string_view opening;
            Step (StreamingParser::*read)();
        } kinds[] = {
            {"<!--", &StreamingParser::comment},
            {"<![CDATA[", &StreamingParser::cdata_start},
            {"<!DOCTYPE", &StreamingParser::doctype},
        };
        for (const auto& kind : kinds) {
            const Match match = starts_with(p, kind.opening);
            if (match == Match::NeedMore) {
                return Step::NeedMore;
            }
            if (match == Match::Yes) {
                return (this->*kind.read)();
            }
        }
        fail_at(p, "not well-formed (invalid token)");
    }

    // Entity declarations live in the DOCTYPE; refusing it stops entity
    // expansion attacks before they start.
    Step doctype() { fail_at(data() + begin_, "DOCTYPE declarations are not accepted"); }

    Step cdata_start() {
        if (depth_ == 0) {
            fail_at(data() + begin_, "CDATA section outside the root element");
        }
        begin_ += 9;  // <![CDATA[
        in_cdata_ = true;
        return Step::Done;
    }

    Step comment() {
        const std::string_view rest(data() + begin_ + 4, end_ - begin_ - 4);
        const auto close = rest.find("--");
        if (close == std::string_view::npos) {
            return Step::NeedMore;
        }
        if (close + 2 == rest.size()) {
            return Step::NeedMore;
        }
        if (rest[close + 2] != '>') {
            fail_at(rest.data() + close, "\"--\" inside a comment");
        }
        check_chars(rest.substr(0, close));
        consume_to(rest.data() + close + 3);
        return Step::Done;
    }

    Step instruction() {
        const char* target = data() + begin_ + 2;
        const char* target_end = name_end(target);
        if (!target_end) {
            return Step::NeedMore;
        }
        const std::string_view rest(target_end, static_cast<std::size_t>(limit() - target_end));
        const auto close = rest.find("?>");
        if (close == std::string_view::npos) {
            return Step::NeedMore;
        }
        if (close != 0 && !is_space(rest[0])) {
            fail_at(target_end, "not well-formed (invalid token)");
        }
        std::array<char, 16> lower{};
        const std::string_view name(target, static_cast<std::size_t>(target_end - target));
        if (name.size() == 3 && ascii_lower(name, lower) == "xml" && !at_document_start_) {
            fail_at(target, "XML or text declaration not at start of entity");
        }
        check_chars(rest.substr(0, close));
        consume_to(rest.data() + close + 2);
        return Step::Done;
    }

    Step end_tag() {
        const char* name = data() + begin_ + 2;
        const char* name_stop = name_end(name);
        if (!name_stop) {
            return Step::NeedMore;
        }
        const char* p = skip_space(name_stop);
        if (p == limit()) {
            return Step::NeedMore;
        }
        if (*p != '>') {
            fail_at(p, "not well-formed (invalid token)");
        }
        const std::string_view written(name, static_cast<std::size_t>(name_stop - name));
        if (open_.empty() || open_name(open_.back()) != written) {
            fail_at(name - 2, "mismatched tag");
        }
        consume_to(p + 1);
        close_element();
        return Step::Done;
    }

    std::string_view open_name(const OpenElement& element) const {
        return std::string_view(open_names_).substr(element.name_at);
    }

    // Scans an attribute value from its opening quote at p; returns the byte
    // after the closing quote, or null when it is still to come.
    const char* attribute_value(const char* p, RawAttribute& attribute) const {
        const char quote = *p++;
        const char* value = p;
        attribute.plain = true;
        for (; p < limit() && *p != quote; ++p) {
            const unsigned char c = byte_of(*p);
            if (c == '<') {
                fail_at(p, "'<' in an attribute value");
            }
            if (c == '&' || c == '\t' || c == '\n' || c == '\r') {
                attribute.plain = false;
            } else if (c < 0x20) {
                fail_at(p, "not well-formed (invalid token)");
            } else if (c >= 0x80) {
                const int length = utf8_length(p, limit());
                if (length == CUT_SHORT) {
                    return nullptr;
                }
                if (length == 0) {
                    fail_at(p, "not well-formed (invalid token)");
                }
                p += length - 1;
            }
        }
        if (p == limit()) {
            return nullptr;
        }
        attribute.value = std::string_view(value, static_cast<std::size_t>(p - value));
        return p + 1;
    }

    // Scans the attributes from p up to the end of the tag into raw_; returns
    // the byte after the tag, or null when it is still to come.
    const char* attributes(const char* p, bool& empty) {
        raw_.clear();
        for (;;) {
            const char* before_space = p;
            p = skip_space(p);
            if (p == limit()) {
                return nullptr;
            }
            if (*p == '>' || *p == '/') {
                if (*p == '/' && p + 1 == limit()) {
                    return nullptr;
                }
                if (*p == '/' && p[1] != '>') {
                    fail_at(p, "not well-formed (invalid token)");
                }
                empty = *p == '/';
                return p + (empty ? 2 : 1);
            }
            if (p == before_space) {
                fail_at(p, "not well-formed (invalid token)");
            }
            RawAttribute attribute{};
            const char* name_stop = name_end(p);
            if (!name_stop) {
                return nullptr;
            }
            attribute.name = std::string_view(p, static_cast<std::size_t>(name_stop - p));
            p = skip_space(name_stop);
            if (p == limit()) {
                return nullptr;
            }
            if (*p != '=') {
                fail_at(p, "not well-formed (invalid token)");
            }
            p = skip_space(p + 1);
            if (p >= limit()) {
                return nullptr;
            }
            if (*p != '"' && *p != '\'') {
                fail_at(p, "not well-formed (invalid token)");
            }
            p = attribute_value(p, attribute);
            if (!p) {
                return nullptr;
            }
            raw_.push_back(attribute);
        }
    }

    // An attribute value with its references decoded and each white-space
    // character read as a space, appended to values_.
    std::string_view decoded_value(const RawAttribute& attribute) {
        const std::size_t start = values_.size();
        const std::string_view raw = attribute.value;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            if (c == '&') {
                const auto semicolon = raw.find(';', i);
                char decoded[4];
                const int length =
                    semicolon == std::string_view::npos
                        ? 0
                        : decode_reference(raw.substr(i + 1, semicolon - i - 1), decoded);
                if (length == 0) {
                    fail_at(raw.data() + i, "undefined entity or invalid character reference");
                }
                values_.append(decoded, static_cast<std::size_t>(length));
                i = semicolon;
            } else if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
                continue;  // the LF that follows gives the one space
            } else {
                values_ += is_space(c) ? ' ' : c;
            }
        }
        return std::string_view(values_).substr(start);
    }

    static bool is_namespace_declaration(std::string_view name) {
        return name.substr(0, XMLNS.size()) == XMLNS &&
               (name.size() == XMLNS.size() || name[XMLNS.size()] == ':');
    }

    void declare(const RawAttribute& attribute) {
        const std::string_view prefix =
            attribute.name.substr(std::min(attribute.name.size(), XMLNS.size() + 1));
        const std::string_view uri = attribute.plain ? attribute.value : decoded_value(attribute);
        if (!prefix.empty() &&
            (uri.empty() || prefix == XMLNS || (prefix == "xml") != (uri == XML_NAMESPACE))) {
            fail_at(attribute.name.data(), "reserved prefix or undeclared prefix");
        }
        bindings_.push_back({std::string(prefix), std::string(uri), namespace_of(uri)});
    }

    const Binding* find_binding(std::string_view prefix) const {
        for (auto binding = bindings_.rbegin(); binding != bindings_.rend(); ++binding) {
            if (binding->prefix == prefix) {
                return &*binding;
            }
        }
        return nullptr;
    }

    // The binding in scope for prefix; null for a default namespace never
    // declared.
    const Binding* binding_of(std::string_view prefix, const char* at) const {
        if (prefix.empty()) {
            return default_binding_;
        }
        if (const Binding* binding = find_binding(prefix)) {
            return binding;
        }
        if (prefix == "xml") {
            static const Binding XML_BINDING{"xml", std::string(XML_NAMESPACE), Ns::Other};
            return &XML_BINDING;  // bound without a declaration
        }
        fail_at(at, "unbound prefix");
    }

    // The namespace of a name as written; unprefixed attributes have none.
    Ns namespace_of_name(std::string_view name, bool is_attribute, std::string_view& local,
                         const Binding*& binding) const {
        // Names are short: a plain loop beats a call to memchr.
        const auto found = std::find(name.begin(), name.end(), ':');
        const std::size_t colon = found == name.end()
                                      ? std::string_view::npos
                                      : static_cast<std::size_t>(found - name.begin());
        local = colon == std::string_view::npos ? name : name.substr(colon + 1);
        if (colon != std::string_view::npos &&
            (colon == 0 || local.empty() || local.find(':') != std::string_view::npos)) {
            fail_at(name.data(), "not well-formed (invalid token)");
        }
        binding = nullptr;
        if (is_attribute && colon == std::string_view::npos) {
            return Ns::None;
        }
        const std::string_view prefix =
            colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
        binding = binding_of(prefix, name.data());
        return !binding || binding->uri.empty() ? Ns::None : binding->ns;
    }

    // Resolves raw_ into attributes_, values decoded; refuses an attribute
    // given twice.
    void resolve_attributes() {
        attributes_.clear();
        values_.clear();
        std::size_t raw_bytes = 0;
        for (const auto& attribute : raw_) {
            raw_bytes += attribute.value.size();
        }
        values_.reserve(raw_bytes);  // decoding never lengthens, so views stay valid
        binding_by_attribute_.clear();
        for (const auto& attribute : raw_) {
            if (is_namespace_declaration(attribute.name)) {
                continue;
            }
            // Filled in place: a copy built field by field and then moved in
            // whole stalls on store forwarding.
            const std::size_t index = attributes_.size();
            XmlAttribute& resolved = attributes_.emplace_back();
            const Binding* binding = nullptr;
            resolved.name.ns =
                namespace_of_name(attribute.name, true, resolved.name.local, binding);
            resolved.value = attribute.plain ? attribute.value : decoded_value(attribute);
            for (std::size_t i = 0; i < index; ++i) {
                if (attributes_[i].name.local == resolved.name.local &&
                    (binding_by_attribute_[i] == binding ||
                     (binding && binding_by_attribute_[i] &&
                      binding_by_attribute_[i]->uri == binding->uri))) {
                    fail_at(attribute.name.data(), "duplicate attribute");
                }
            }
            binding_by_attribute_.push_back(binding);
        }
    }

    Step start_tag() {
        const char* name = data() + begin_ + 1;
        const char* name_stop = name_end(name);
        if (!name_stop) {
            return Step::NeedMore;
        }
        bool empty = false;
        const char* after = attributes(name_stop, empty);
        if (!after) {
            return Step::NeedMore;
        }
        if (depth_ == 0 && root_seen_) {
            fail_at(name - 1, "junk after document element");
        }
        if (depth_ == MAX_XML_DEPTH) {
            fail_at(name - 1, "elements nested deeper than " + std::to_string(MAX_XML_DEPTH));
        }
        const std::size_t bindings_before = bindings_.size();
        for (const auto& attribute : raw_) {
            if (is_namespace_declaration(attribute.name)) {
                declare(attribute);
            }
        }
        if (bindings_.size() != bindings_before) {
            default_binding_ = find_binding({});
        }
        const std::string_view written(name, static_cast<std::size_t>(name_stop - name));
        XmlName element;
        const Binding* binding = nullptr;
        element.ns = namespace_of_name(written, false, element.local, binding);
        resolve_attributes();

        open_.push_back({open_names_.size(), written.size() - element.local.size(), element.ns,
                         bindings_before});
        open_names_ += written;
        ++depth_;
        consume_to(after);
        handler_.start(element, XmlAttributes(attributes_.data(), attributes_.size()), depth_);
        if (empty) {
            close_element();
        }
        return Step::Done;
    }

    void close_element() {
        const OpenElement element = open_.back();
        const XmlName name{element.ns, open_name(element).substr(element.prefix_size)};
        handler_.end(name, depth_);
        if (bindings_.size() != element.bindings_before) {
            bindings_.resize(element.bindings_before);
            default_binding_ = find_binding({});
        }
        open_names_.resize(element.name_at);
        open_.pop_back();
        if (--depth_ == 0) {
            root_seen_ = true;
        }
    }

    const std::string& part_name_;
    const ReadBytes& read_;
    XmlHandler& handler_;

    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // the next unread byte
    std::size_t end_ = 0;    // the end of the bytes read
    bool eof_ = false;
    std::uint64_t lines_before_ = 0;  // line ends in the bytes dropped from the buffer

    bool at_document_start_ = true;
    bool root_seen_ = false;
    bool in_cdata_ = false;
    int depth_ = 0;
    std::vector<OpenElement> open_;
    std::string open_names_;
    std::vector<Binding> bindings_;
    const Binding* default_binding_ = nullptr;  // the innermost binding without a prefix

    // Reused for every start tag.
    std::vector<RawAttribute> raw_;
    std::vector<XmlAttribute> attributes_;
    std::vector<const Binding*> binding_by_attribute_;
    std::string values_;
};

}  // namespace

std::string read_xml_head(const ReadBytes& read) {
    std::string head(MAX_HEAD_BYTES, '\0');
    std::size_t size = 0;
    while (size < MAX_HEAD_BYTES) {
        const std::string_view so_far(head.data(), size);
        const bool declaration_open = so_far.find("<?xml") != std::string_view::npos &&
                                      so_far.find("?>") == std::string_view::npos;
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
        head.remove_prefix(UTF8_BOM.size());
    } else if (head.size() >= 2 && (head[0] == '\0' || head[1] == '\0' ||
                                    byte_of(head[0]) == 0xFE || byte_of(head[0]) == 0xFF)) {
        return false;  // UTF-16 or UTF-32, with or without a byte order mark
    }
    if (head.substr(0, 5) != "<?xml" || (head.size() > 5 && !is_space(head[5]))) {
        return true;
    }
    const auto close = head.find("?>");
    if (close == std::string_view::npos) {
        return false;  // let expat judge a declaration this long
    }
    const std::string_view encoding = declared(head.substr(0, close), "encoding");
    std::array<char, 16> lower{};
    return encoding.empty() || (encoding.size() == 5 && ascii_lower(encoding, lower) == "utf-8");
}

void parse_streaming_xml(const std::string& part_name, std::string head, const ReadBytes& read,
                         XmlHandler& handler) {
    StreamingParser(part_name, std::move(head), read, handler).run();
}

}  // namespace hobong::xlsx
