#include "app/xlsx/streaming_xml.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "app/xlsx/errors.h"
#include "app/xlsx/xml_declaration.h"
#include "app/xlsx/xml_names.h"

namespace hobong::xlsx {

namespace {

constexpr std::string_view XML_NAMESPACE = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view XMLNS_NAMESPACE = "http://www.w3.org/2000/xmlns/";
constexpr std::string_view XMLNS = "xmlns";
constexpr std::string_view INVALID_TOKEN = "not well-formed (invalid token)";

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

// Bytes that end a run of plain attribute value: either quote, markup,
// references, white space other than a blank (which reads as a blank),
// control characters and the start of a multi-byte sequence to check.
constexpr std::array<bool, 256> VALUE_STOPS = [] {
    std::array<bool, 256> stops{};
    for (int c = 0; c < 256; ++c) {
        stops[c] = c < 0x20 || c >= 0x80 || c == '"' || c == '\'' || c == '<' || c == '&';
    }
    return stops;
}();

// ASCII bytes that may start or continue a name; the colon and multi-byte
// characters are looked at apart.
const std::array<bool, 128> NAME_START_BYTES = [] {
    std::array<bool, 128> start{};
    for (int c = 0; c < 128; ++c) {
        start[c] = is_name_start_char(static_cast<std::uint32_t>(c));
    }
    return start;
}();
const std::array<bool, 128> NAME_BYTES = [] {
    std::array<bool, 128> name{};
    for (int c = 0; c < 128; ++c) {
        name[c] = is_name_char(static_cast<std::uint32_t>(c));
    }
    return name;
}();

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

// Decodes the UTF-8 character at p into code and returns its length: 0 when
// it is malformed or no XML character, CUT_SHORT when end cuts it.
int decode_utf8_char(const char* p, const char* end, std::uint32_t& code) {
    const unsigned char lead = byte_of(*p);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    int length = 0;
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

int utf8_length(const char* p, const char* end) {
    std::uint32_t code = 0;
    return decode_utf8_char(p, end, code);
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
// Character references may carry any number of leading zeros.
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

bool is_reference_digit(char c, bool hex) {
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// Whether two names are equal. Most are a few letters: compared here, as a
// call to memcmp costs more than the comparison.
bool same_name(std::string_view a, std::string_view b) {
    constexpr std::size_t SHORT_NAME = 8;
    if (a.size() != b.size()) {
        return false;
    }
    if (a.size() > SHORT_NAME) {
        return std::memcmp(a.data(), b.data(), a.size()) == 0;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// Where a colon may stand in a name: nowhere (targets of processing
// instructions, entity names), once between a prefix and a local name
// (elements and attributes), or anywhere after the first character (end
// tags, which must repeat their start tag anyway).
enum class Colons { None, One, Any };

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
    std::size_t uri_id;  // the same for every binding to the same URI
    int shadowed;        // the binding of the same prefix that this one hides, or -1
};

// An attribute as written, before its name is resolved and its value decoded.
struct RawAttribute {
    std::string_view name;
    std::string_view value;
    const char* colon;  // in name, or null
    bool declaration;   // xmlns or xmlns:prefix
    bool plain;         // no reference or white space to replace
    // Filled when the attributes are resolved, to tell them apart: the
    // namespace's id (or the kind of name) and the local name (or the
    // declared prefix).
    std::size_t space;
    std::string_view local;

    bool same_name(const RawAttribute& other) const {
        return space == other.space && local == other.local;
    }
};

// Values of RawAttribute::space below the namespace URIs' own ids.
constexpr std::size_t NO_NAMESPACE_KEY = 0;
constexpr std::size_t DECLARATION_KEY = 1;
constexpr std::size_t FIRST_URI_ID = 2;
// A handful of attributes are compared pairwise; more are sorted.
constexpr std::size_t MAX_PAIRWISE_ATTRIBUTES = 8;

class StreamingParser {
public:
    StreamingParser(const std::string& part_name, std::string head, const ReadBytes& read,
                    XmlHandler& handler)
        : part_name_(part_name), read_(read), handler_(handler) {
        grow_buffer(std::max(XML_CHUNK_BYTES, head.size() * 2));
        std::memcpy(buffer_.get(), head.data(), head.size());
        end_ = head.size();
        if (std::string_view(head).substr(0, UTF8_BOM.size()) == UTF8_BOM) {
            begin_ = UTF8_BOM.size();
        }
        // The xml prefix is bound without a declaration, for the whole part.
        bind("xml", std::string(XML_NAMESPACE));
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
                fail_at(data() + token, in_cdata_ ? "unclosed CDATA section" : "unclosed token");
            }
        }
        if (depth_ > 0 || !root_seen_) {
            fail_at(limit(), depth_ > 0 ? "unclosed token" : "no element found");
        }
    }

private:
    enum class Step { Done, NeedMore };
    enum class Match { Yes, No, NeedMore };

    Step step() {
        Step result = Step::Done;
        if (in_cdata_) {
            result = cdata();
        } else if (data()[begin_] != '<') {
            result = depth_ > 0 ? text() : space_outside_root();
        } else {
            result = markup();
        }
        at_document_start_ = at_document_start_ && result == Step::NeedMore;
        return result;
    }

    const char* data() const { return buffer_.get(); }
    const char* limit() const { return buffer_.get() + end_; }

    // Makes room for `capacity` bytes, keeping those read; the room is not
    // cleared, as reads fill it.
    void grow_buffer(std::size_t capacity) {
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (end_ > 0) {
            std::memcpy(grown.get(), data(), end_);
        }
        buffer_ = std::move(grown);
        capacity_ = capacity;
    }
    void consume_to(const char* p) { begin_ = static_cast<std::size_t>(p - data()); }

    // Keeps what is left of the buffer, the start of a token not yet
    // complete, and reads more after it (as much as next_read_bytes allows);
    // false at the end of the input.
    bool fill() {
        if (eof_) {
            return false;
        }
        lines_before_ += count_lines(data(), data() + begin_);
        std::memmove(buffer_.get(), data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        const std::size_t wanted = next_read_bytes(part_name_, end_);
        if (capacity_ < end_ + wanted) {
            grow_buffer(end_ + wanted);
        }
        const std::size_t got = read_up_to(read_, buffer_.get() + end_, wanted);
        end_ += got;
        eof_ = got < wanted;
        return true;
    }

    [[noreturn]] void fail_at(const char* at, std::string_view why) const {
        const auto line = lines_before_ + 1 + count_lines(data(), at);
        fail(Fault::Corrupt,
             part_name_ + ", line " + std::to_string(line) + ": " + std::string(why));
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
                fail_at(p, INVALID_TOKEN);
            }
            p += length;
        }
    }

    // The end of the name at p, or null when the buffer may cut it; colon
    // gets the place of its colon, or null. Fails at a character that can't
    // start the name, or continue it where the next one must still belong to
    // it.
    const char* name_end(const char* p, Colons colons, const char** colon = nullptr) const {
        if (colon) {
            *colon = nullptr;
        }
        bool at_start = true;
        bool had_colon = false;
        while (p < limit()) {
            const unsigned char c = byte_of(*p);
            if (c < 0x80 && (at_start ? NAME_START_BYTES[c] : NAME_BYTES[c])) {
                // Most names are ASCII: run through them in a tight loop.
                ++p;
                while (p < limit() && byte_of(*p) < 0x80 && NAME_BYTES[byte_of(*p)]) {
                    ++p;
                }
                at_start = false;
                continue;
            }
            if (c == ':' && colons != Colons::None && !at_start) {
                if (colons == Colons::One) {
                    if (had_colon) {
                        fail_at(p, INVALID_TOKEN);
                    }
                    had_colon = at_start = true;  // a local name must follow
                    if (colon) {
                        *colon = p;
                    }
                }
                ++p;
                continue;
            }
            if (c < 0x80) {
                if (at_start) {
                    fail_at(p, INVALID_TOKEN);
                }
                return p;
            }
            std::uint32_t code = 0;
            const int length = decode_utf8_char(p, limit(), code);
            if (length == CUT_SHORT) {
                return nullptr;
            }
            // No markup starts with a character beyond ASCII, so one that is
            // no name character is an error wherever it stands.
            if (length == 0 || !(at_start ? is_name_start_char(code) : is_name_char(code))) {
                fail_at(p, INVALID_TOKEN);
            }
            p += length;
            at_start = false;
        }
        return nullptr;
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
                    fail_at(p, INVALID_TOKEN);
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
                fail_at(p, INVALID_TOKEN);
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
        const char* name = p + 1;
        const char* name_stop = nullptr;
        if (name < limit() && *name == '#') {
            name_stop = name + 1;
            const bool hex = name_stop < limit() && *name_stop == 'x';
            name_stop += hex ? 1 : 0;
            while (name_stop < limit() && is_reference_digit(*name_stop, hex)) {
                ++name_stop;
            }
        } else {
            name_stop = name_end(name, Colons::None);
        }
        if (!name_stop || name_stop >= limit()) {
            return nullptr;
        }
        if (*name_stop != ';') {
            fail_at(name_stop, INVALID_TOKEN);
        }
        char decoded[4];
        const int length = decode_reference(
            std::string_view(name, static_cast<std::size_t>(name_stop - name)), decoded);
        if (length == 0) {
            fail_at(p, "undefined entity or invalid character reference");
        }
        handler_.text(std::string_view(decoded, static_cast<std::size_t>(length)));
        return name_stop + 1;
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
                    fail_at(p, INVALID_TOKEN);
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
        fail_at(p, INVALID_TOKEN);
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
        if (close == std::string_view::npos || close + 2 == rest.size()) {
            return Step::NeedMore;
        }
        if (rest[close + 2] != '>') {
            fail_at(rest.data() + close, "\"--\" inside a comment");
        }
        check_chars(rest.substr(0, close));
        consume_to(rest.data() + close + 3);
        return Step::Done;
    }

    // A processing instruction, or at the very start the XML declaration.
    Step instruction() {
        const char* target = data() + begin_ + 2;
        const char* target_end = name_end(target, Colons::None);
        if (!target_end) {
            return Step::NeedMore;
        }
        const std::string_view rest(target_end, static_cast<std::size_t>(limit() - target_end));
        const auto close = rest.find("?>");
        if (close == std::string_view::npos) {
            return Step::NeedMore;
        }
        if (close != 0 && !is_space(rest[0])) {
            fail_at(target_end, INVALID_TOKEN);
        }
        const std::string_view content = rest.substr(0, close);
        check_chars(content);
        const std::string_view name(target, static_cast<std::size_t>(target_end - target));
        switch (classify_target(name)) {
            case XmlTarget::Reserved:
                fail_at(target, INVALID_TOKEN);
            case XmlTarget::Declaration:
                if (!at_document_start_) {
                    fail_at(target, "XML or text declaration not at start of entity");
                }
                if (!is_xml_declaration(content)) {
                    fail_at(target, "XML declaration not well-formed");
                }
                break;
            case XmlTarget::Other:
                break;
        }
        consume_to(rest.data() + close + 2);
        return Step::Done;
    }

    Step end_tag() {
        const char* name = data() + begin_ + 2;
        const char* name_stop = name_end(name, Colons::Any);
        if (!name_stop) {
            return Step::NeedMore;
        }
        const char* p = skip_space(name_stop);
        if (p == limit()) {
            return Step::NeedMore;
        }
        if (*p != '>') {
            fail_at(p, INVALID_TOKEN);
        }
        const std::string_view written(name, static_cast<std::size_t>(name_stop - name));
        if (open_.empty() || !same_name(open_name(open_.back()), written)) {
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
        for (;;) {
            while (p < limit() && !VALUE_STOPS[byte_of(*p)]) {
                ++p;
            }
            if (p == limit()) {
                return nullptr;
            }
            const unsigned char c = byte_of(*p);
            if (c == byte_of(quote)) {
                break;
            }
            if (c == '<') {
                fail_at(p, "'<' in an attribute value");
            }
            if (c == '&' || c == '\t' || c == '\n' || c == '\r') {
                attribute.plain = false;
                ++p;
            } else if (c < 0x20) {
                fail_at(p, INVALID_TOKEN);
            } else if (c >= 0x80) {
                const int length = utf8_length(p, limit());
                if (length == CUT_SHORT) {
                    return nullptr;
                }
                if (length == 0) {
                    fail_at(p, INVALID_TOKEN);
                }
                p += length;
            } else {
                ++p;  // the other quote
            }
        }
        attribute.value = std::string_view(value, static_cast<std::size_t>(p - value));
        return p + 1;
    }

    // Scans the attributes from p up to the end of the tag into raw_; returns
    // the byte after the tag, or null when it is still to come.
    const char* attributes(const char* p, bool& empty) {
        raw_.clear();
        all_plain_names_ = true;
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
                    fail_at(p, INVALID_TOKEN);
                }
                empty = *p == '/';
                return p + (empty ? 2 : 1);
            }
            if (p == before_space) {
                fail_at(p, INVALID_TOKEN);
            }
            RawAttribute& attribute = raw_.emplace_back();
            const char* name_stop = name_end(p, Colons::One, &attribute.colon);
            if (!name_stop) {
                return nullptr;
            }
            attribute.name = std::string_view(p, static_cast<std::size_t>(name_stop - p));
            attribute.declaration = is_namespace_declaration(attribute.name);
            all_plain_names_ = all_plain_names_ && !attribute.colon && !attribute.declaration;
            p = skip_space(name_stop);
            if (p == limit()) {
                return nullptr;
            }
            if (*p != '=') {
                fail_at(p, INVALID_TOKEN);
            }
            p = skip_space(p + 1);
            if (p >= limit()) {
                return nullptr;
            }
            if (*p != '"' && *p != '\'') {
                fail_at(p, INVALID_TOKEN);
            }
            p = attribute_value(p, attribute);
            if (!p) {
                return nullptr;
            }
        }
    }

    // An attribute value with its references decoded and each white-space
    // character read as a space, appended to values_.
    std::string_view decoded_value(const RawAttribute& attribute) {
        if (attribute.plain) {
            return attribute.value;
        }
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
        // The first letter first: most names differ there, and a call to
        // memcmp costs more than the comparison.
        return name.size() >= XMLNS.size() && name[0] == 'x' &&
               name.substr(0, XMLNS.size()) == XMLNS &&
               (name.size() == XMLNS.size() || name[XMLNS.size()] == ':');
    }

    static std::string_view declared_prefix(std::string_view name) {
        return name.substr(std::min(name.size(), XMLNS.size() + 1));
    }

    // Adds a binding in scope and returns its size in bytes.
    std::size_t bind(std::string_view prefix, std::string uri) {
        auto [use, added] = uri_uses_.try_emplace(uri, UriUse{next_uri_id_, 0});
        next_uri_id_ += added ? 1 : 0;
        ++use->second.count;
        const auto innermost = innermost_.find(prefix);
        const int shadowed = innermost == innermost_.end() ? -1 : innermost->second;
        const std::size_t bytes = prefix.size() + uri.size();
        const Ns ns = namespace_of(uri);
        bindings_.push_back({std::string(prefix), std::move(uri), ns, use->second.id, shadowed});
        innermost_.insert_or_assign(std::string(prefix), static_cast<int>(bindings_.size() - 1));
        if (prefix.empty()) {
            default_binding_ = &bindings_.back();
        }
        return bytes;
    }

    void unbind_last() {
        const Binding& binding = bindings_.back();
        const auto use = uri_uses_.find(binding.uri);
        if (--use->second.count == 0) {
            uri_uses_.erase(use);
        }
        if (binding.shadowed < 0) {
            innermost_.erase(innermost_.find(binding.prefix));
        } else {
            innermost_.find(binding.prefix)->second = binding.shadowed;
        }
        open_bytes_ -= binding.prefix.size() + binding.uri.size();
        const bool was_default = binding.prefix.empty();
        bindings_.pop_back();
        if (was_default) {
            const Binding* innermost = find_binding({});
            default_binding_ = innermost;
        }
    }

    // A namespace declaration, checked as expat checks it.
    void declare(const RawAttribute& attribute) {
        const std::string_view prefix = declared_prefix(attribute.name);
        const std::string_view uri = decoded_value(attribute);
        const bool reserved = (!prefix.empty() && uri.empty()) || prefix == XMLNS ||
                              (prefix == "xml") != (uri == XML_NAMESPACE) ||
                              uri == XMLNS_NAMESPACE ||
                              // expat reports names as "URI local" and so refuses a blank in a URI
                              uri.find(' ') != std::string_view::npos;
        if (reserved) {
            fail_at(attribute.name.data(), "reserved prefix or namespace name");
        }
        open_bytes_ += bind(prefix, std::string(uri));
    }

    const Binding* find_binding(std::string_view prefix) const {
        const auto found = innermost_.find(prefix);
        return found == innermost_.end() ? nullptr : &bindings_[found->second];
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
        fail_at(at, "unbound prefix");
    }

    // The binding of a prefixed name as written (its colon already checked)
    // and its local name.
    const Binding* resolve_prefixed(std::string_view name, const char* colon,
                                    std::string_view& local) const {
        const auto prefix_size = static_cast<std::size_t>(colon - name.data());
        local = name.substr(prefix_size + 1);
        return binding_of(name.substr(0, prefix_size), name.data());
    }

    static Ns namespace_of_binding(const Binding* binding) {
        return !binding || binding->uri.empty() ? Ns::None : binding->ns;
    }

    // Fails when two attributes share a name: two declarations of one
    // prefix, or two attributes of the same local name in the same
    // namespace, whatever prefixes they are written with.
    void check_unique() {
        if (raw_.size() <= MAX_PAIRWISE_ATTRIBUTES) {
            for (std::size_t i = 1; i < raw_.size(); ++i) {
                for (std::size_t j = 0; j < i; ++j) {
                    if (raw_[i].same_name(raw_[j])) {
                        fail_at(raw_[i].name.data(), "duplicate attribute");
                    }
                }
            }
            return;
        }
        by_name_.clear();
        for (const RawAttribute& attribute : raw_) {
            by_name_.push_back(&attribute);
        }
        std::sort(by_name_.begin(), by_name_.end(),
                  [](const RawAttribute* a, const RawAttribute* b) {
                      return a->space != b->space ? a->space < b->space : a->local < b->local;
                  });
        const auto twice = std::adjacent_find(
            by_name_.begin(), by_name_.end(),
            [](const RawAttribute* a, const RawAttribute* b) { return a->same_name(*b); });
        if (twice != by_name_.end()) {
            fail_at(std::max(twice[0]->name.data(), twice[1]->name.data()), "duplicate attribute");
        }
    }

    // Resolves raw_ into attributes_, values decoded; refuses an attribute
    // given twice.
    void resolve_attributes() {
        attributes_.clear();
        const bool all_plain_values =
            std::all_of(raw_.begin(), raw_.end(),
                        [](const RawAttribute& attribute) { return attribute.plain; });
        if (!all_plain_values) {
            std::size_t raw_bytes = 0;
            for (const auto& attribute : raw_) {
                raw_bytes += attribute.value.size();
            }
            values_.clear();
            values_.reserve(raw_bytes);  // decoding never lengthens, so views stay valid
        }
        for (RawAttribute& attribute : raw_) {
            if (attribute.declaration) {
                attribute.space = DECLARATION_KEY;
                attribute.local = declared_prefix(attribute.name);
                continue;
            }
            // Filled in place, and from registers, not read back: a copy built
            // field by field and then loaded whole stalls on store forwarding.
            XmlAttribute& resolved = attributes_.emplace_back();
            std::string_view local = attribute.name;
            Ns ns = Ns::None;
            attribute.space = NO_NAMESPACE_KEY;
            if (attribute.colon) {
                const Binding* binding = resolve_prefixed(attribute.name, attribute.colon, local);
                ns = namespace_of_binding(binding);
                attribute.space = binding->uri_id;
            }
            attribute.local = local;
            resolved.name.ns = ns;
            resolved.name.local = local;
            resolved.value = decoded_value(attribute);
        }
        if (raw_.size() > 1) {
            check_unique();
        }
    }

    Step start_tag() {
        const char* name = data() + begin_ + 1;
        const char* colon = nullptr;
        const char* name_stop = name_end(name, Colons::One, &colon);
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
        if (!all_plain_names_) {
            values_.clear();
            for (const auto& attribute : raw_) {
                if (attribute.declaration) {
                    declare(attribute);
                }
            }
        }
        const std::string_view written(name, static_cast<std::size_t>(name_stop - name));
        XmlName element{Ns::None, written};
        element.ns = namespace_of_binding(colon ? resolve_prefixed(written, colon, element.local)
                                                : default_binding_);
        if (!raw_.empty()) {
            resolve_attributes();
        } else {
            attributes_.clear();
        }

        open_bytes_ += written.size();
        if (open_bytes_ > MAX_XML_OPEN_BYTES) {
            fail_at(name - 1, open_bytes_refusal());
        }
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
        while (bindings_.size() > element.bindings_before) {
            unbind_last();
        }
        open_bytes_ -= open_names_.size() - element.name_at;
        open_names_.resize(element.name_at);
        open_.pop_back();
        if (--depth_ == 0) {
            root_seen_ = true;
        }
    }

    const std::string& part_name_;
    const ReadBytes& read_;
    XmlHandler& handler_;

    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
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
    // The bytes of open_names_ and of the bindings in scope.
    std::size_t open_bytes_ = 0;

    struct UriUse {
        std::size_t id;
        std::size_t count;  // bindings in scope to the URI
    };
    // The bindings in scope in the order of their declaration; the innermost
    // binding of each prefix; an id for each URI bound, so that attributes
    // are compared by number. Ordered maps, as their cost can't be driven up
    // by keys chosen to collide. A deque, so that pointers to its bindings
    // stay valid as it grows.
    std::deque<Binding> bindings_;
    std::map<std::string, int, std::less<>> innermost_;
    std::map<std::string, UriUse, std::less<>> uri_uses_;
    std::size_t next_uri_id_ = FIRST_URI_ID;
    const Binding* default_binding_ = nullptr;  // the innermost binding without a prefix

    // Reused for every start tag.
    std::vector<RawAttribute> raw_;
    std::vector<XmlAttribute> attributes_;
    std::vector<const RawAttribute*> by_name_;
    std::string values_;
    bool all_plain_names_ = true;  // no prefix and no declaration among raw_
};

}  // namespace

void parse_streaming_xml(const std::string& part_name, std::string head, const ReadBytes& read,
                         XmlHandler& handler) {
    StreamingParser(part_name, std::move(head), read, handler).run();
}

}  // namespace hobong::xlsx
