#include "app/xlsx/xml.h"

// The amplification guard is declared for builds of expat with DTD support,
// which the Debian library and the Windows build's both are.
#ifndef XML_DTD
#define XML_DTD 1
#endif
#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/xlsx/errors.h"
#include "app/xlsx/limits.h"

namespace hobong::xlsx {

namespace {

constexpr char NAME_SEPARATOR = ' ';  // between namespace URI and local name

// Each read asks for this much, or for as many bytes as the unfinished token
// already holds (see next_read_bytes).
constexpr std::size_t CHUNK_BYTES = std::size_t{256} << 10;

struct KnownNamespace {
    std::string_view uri;
    Ns ns;
};

constexpr KnownNamespace KNOWN_NAMESPACES[] = {
    {"http://schemas.openxmlformats.org/spreadsheetml/2006/main", Ns::Main},
    {"http://purl.oclc.org/ooxml/spreadsheetml/main", Ns::Main},
    {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
     Ns::DocumentRelationships},
    {"http://purl.oclc.org/ooxml/officeDocument/relationships", Ns::DocumentRelationships},
    {"http://schemas.openxmlformats.org/package/2006/relationships", Ns::PackageRelationships},
};

// The known namespace of a namespace URI; Other for any other URI.
Ns namespace_of(std::string_view uri) {
    for (const auto& known : KNOWN_NAMESPACES) {
        if (known.uri == uri) {
            return known.ns;
        }
    }
    return Ns::Other;
}

// Most names of a workbook are in the main namespace: looked for first.
constexpr std::string_view MAIN_PREFIX =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main ";

// Expat gives "uri local" for a namespaced name and "local" for one without.
XmlName split_name(std::string_view full) {
    if (full.starts_with(MAIN_PREFIX)) {
        return {Ns::Main, full.substr(MAIN_PREFIX.size())};
    }
    const auto separator = full.find(NAME_SEPARATOR);
    if (separator == std::string_view::npos) {
        return {Ns::None, full};
    }
    return {namespace_of(full.substr(0, separator)), full.substr(separator + 1)};
}

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using ParserHandle = std::unique_ptr<XML_ParserStruct, ParserFree>;

// What the expat callbacks share. Exceptions must not cross expat's C frames,
// so a callback that fails stores its exception and stops the parser.
struct ParseState {
    ParseState(XmlHandler& h, std::uint64_t most_elements)
        : handler(h), max_elements(most_elements) {}

    XML_Parser parser = nullptr;
    XmlHandler& handler;
    std::vector<XmlAttribute> attributes;  // reused for every start tag
    int depth = 0;
    std::uint64_t elements = 0;
    std::uint64_t max_elements;
    // The names of the open elements and the namespaces they declare, and
    // the size of each declaration in scope, innermost last.
    std::size_t open_bytes = 0;
    std::vector<std::size_t> declaration_bytes;
    // How each open element's name, innermost last, was measured and split:
    // its end tag repeats it, so it need not be again.
    struct OpenName {
        std::size_t bytes;
        std::size_t local_at;
        Ns ns;
    };
    std::vector<OpenName> open_names;
    std::exception_ptr failure;
    std::string refusal;
    bool too_many_elements = false;  // refused as too large rather than malformed

    // XML_FALSE makes the stop final: XML_ParseBuffer then returns an error, and fail_parse
    // reports the text kept here in place of expat's own.
    void refuse(std::string why) {
        refusal = std::move(why);
        XML_StopParser(parser, XML_FALSE);
    }

    // False, the parse refused, when the open elements hold too much.
    bool add_open_bytes(std::size_t bytes) {
        open_bytes += bytes;
        if (open_bytes > MAX_XML_OPEN_BYTES) {
            refuse("names and namespaces of the open elements longer than " +
                   std::to_string(MAX_XML_OPEN_BYTES) + " bytes");
            return false;
        }
        return true;
    }

    template <typename Call>
    void guarded(Call call) {
        if (failure || !refusal.empty()) {
            return;
        }
        try {
            call();
        } catch (...) {
            failure = std::current_exception();
            XML_StopParser(parser, XML_FALSE);
        }
    }
};

ParseState& state_of(void* user_data) {
    return *static_cast<ParseState*>(user_data);
}

void on_start(void* user_data, const XML_Char* name, const XML_Char** attributes) {
    auto& state = state_of(user_data);
    if (++state.depth > MAX_XML_DEPTH) {
        state.refuse("elements nested deeper than " + std::to_string(MAX_XML_DEPTH));
        return;
    }
    if (++state.elements > state.max_elements) {
        state.too_many_elements = true;
        state.refuse("more than " + std::to_string(state.max_elements) + " elements");
        return;
    }
    state.guarded([&] {
        const std::string_view full(name);
        if (!state.add_open_bytes(full.size())) {
            return;
        }
        const XmlName split = split_name(full);
        state.open_names.push_back(
            {full.size(), static_cast<std::size_t>(split.local.data() - name), split.ns});
        state.attributes.clear();
        for (const XML_Char** pair = attributes; *pair; pair += 2) {
            state.attributes.push_back({split_name(pair[0]), pair[1]});
        }
        state.handler.start(split, XmlAttributes(state.attributes.data(), state.attributes.size()),
                            state.depth);
    });
}

void on_end(void* user_data, const XML_Char* name) {
    auto& state = state_of(user_data);
    state.guarded([&] {
        const ParseState::OpenName open = state.open_names.back();
        state.open_names.pop_back();
        state.open_bytes -= open.bytes;
        state.handler.end(
            {open.ns, std::string_view(name + open.local_at, open.bytes - open.local_at)},
            state.depth);
    });
    --state.depth;
}

void on_text(void* user_data, const XML_Char* chars, int length) {
    auto& state = state_of(user_data);
    state.guarded([&] { state.handler.text(std::string_view(chars, length)); });
}

// Expat passes a null prefix for a default namespace declaration and a null URI for one that is
// undone with xmlns="".
std::size_t length_of(const XML_Char* text) {
    return text ? std::strlen(text) : 0;
}

void on_namespace_start(void* user_data, const XML_Char* prefix, const XML_Char* uri) {
    auto& state = state_of(user_data);
    state.guarded([&] {
        // Pushed before the limit is checked, so the stack and the sum describe the same
        // declarations.
        state.declaration_bytes.push_back(length_of(prefix) + length_of(uri));
        state.add_open_bytes(state.declaration_bytes.back());
    });
}

// The declarations of an element end together, after it: whatever their
// order, the sizes taken off the stack are theirs.
void on_namespace_end(void* user_data, const XML_Char*) {
    auto& state = state_of(user_data);
    state.guarded([&] {
        state.open_bytes -= state.declaration_bytes.back();
        state.declaration_bytes.pop_back();
    });
}

// Entity declarations live in the DOCTYPE; refusing it stops entity expansion
// attacks before they start.
void on_doctype(void* user_data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    state_of(user_data).refuse("DOCTYPE declarations are not accepted");
}

// Should one come all the same, an entity declaration is refused, and so is
// any reference to an external entity: a part never makes the reader open
// another file.
void on_entity_declaration(void* user_data, const XML_Char*, int, const XML_Char*, int,
                           const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    state_of(user_data).refuse("entity declarations are not accepted");
}

int on_external_entity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                       const XML_Char*) {
    return XML_STATUS_ERROR;
}

ParserHandle make_parser(ParseState& state) {
    ParserHandle parser(XML_ParserCreateNS(nullptr, NAME_SEPARATOR));
    if (!parser) {
        throw std::bad_alloc();
    }
    state.parser = parser.get();
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), on_start, on_end);
    XML_SetCharacterDataHandler(parser.get(), on_text);
    XML_SetNamespaceDeclHandler(parser.get(), on_namespace_start, on_namespace_end);
    XML_SetStartDoctypeDeclHandler(parser.get(), on_doctype);
    XML_SetEntityDeclHandler(parser.get(), on_entity_declaration);
    XML_SetExternalEntityRefHandler(parser.get(), on_external_entity);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    if (!XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser.get(),
                                                                  XML_MAX_AMPLIFICATION) ||
        !XML_SetBillionLaughsAttackProtectionActivationThreshold(
            parser.get(), XML_AMPLIFICATION_THRESHOLD_BYTES)) {
        throw std::logic_error("expat refused its amplification bounds");
    }
    return parser;
}

[[noreturn]] void fail_parse(const std::string& part_name, const ParseState& state) {
    if (state.failure) {
        std::rethrow_exception(state.failure);
    }
    const auto line = XML_GetCurrentLineNumber(state.parser);
    const XML_Error code = XML_GetErrorCode(state.parser);
    const std::string why = state.refusal.empty() ? XML_ErrorString(code) : state.refusal;
    const Fault fault = state.too_many_elements                                ? Fault::TooLarge
                        : state.refusal.empty() && code == XML_ERROR_NO_MEMORY ? Fault::OutOfMemory
                                                                               : Fault::Corrupt;
    fail(fault, part_name + ", line " + std::to_string(line) + ": " + why);
}

// Where the last event that expat parsed ends, in the input. Once a parse
// call returns, expat places its current event at the last it parsed,
// reported or not, so the bytes after it are one token it holds unfinished.
std::uint64_t last_event_end(XML_Parser parser) {
    const XML_Index at = XML_GetCurrentByteIndex(parser);
    return at < 0 ? 0
                  : static_cast<std::uint64_t>(at) +
                        static_cast<std::uint64_t>(XML_GetCurrentByteCount(parser));
}

// How many bytes the next read asks for, the unfinished token holding kept:
// CHUNK_BYTES, or as many as kept, so that a token scanned again after every
// read costs time in proportion to its length; never more than brings the
// token to MAX_XML_TOKEN_BYTES, so that no longer one is ever completed.
// Throws ReadError once the token holds that many.
std::size_t next_read_bytes(const std::string& part_name, std::uint64_t kept) {
    if (kept >= MAX_XML_TOKEN_BYTES) {
        fail(Fault::Corrupt, part_name + ": a markup token longer than " +
                                 std::to_string(MAX_XML_TOKEN_BYTES) + " bytes");
    }
    return static_cast<std::size_t>(
        std::min(std::max<std::uint64_t>(CHUNK_BYTES, kept), MAX_XML_TOKEN_BYTES - kept));
}

// Calls read until wanted bytes have come or the input ends; how many came.
std::size_t read_up_to(const ReadBytes& read, char* buffer, std::size_t wanted) {
    std::size_t length = 0;
    while (length < wanted) {
        const std::size_t got = read(buffer + length, wanted - length);
        if (got == 0) {
            break;
        }
        length += got;
    }
    return length;
}

}  // namespace

// The first match wins. Two attributes can match in one tag, as the transitional and strict URIs
// share an Ns and all unknown URIs share Other.
std::optional<std::string_view> XmlAttributes::find(Ns ns, std::string_view local) const {
    for (std::size_t i = 0; i < count_; ++i) {
        if (first_[i].name.is(ns, local)) {
            return first_[i].value;
        }
    }
    return std::nullopt;
}

std::uint64_t parse_xml(const std::string& part_name, const ReadBytes& read, XmlHandler& handler,
                        std::uint64_t max_elements) {
    ParseState state(handler, max_elements);
    const ParserHandle parser = make_parser(state);
    std::uint64_t bytes_fed = 0;
    std::uint64_t event_end = 0;
    for (;;) {
        const std::size_t wanted = next_read_bytes(part_name, bytes_fed - event_end);
        auto* buffer = static_cast<char*>(XML_GetBuffer(parser.get(), static_cast<int>(wanted)));
        if (!buffer) {
            throw std::bad_alloc();
        }
        const std::size_t length = read_up_to(read, buffer, wanted);
        bytes_fed += length;
        const bool last = length < wanted;
        if (XML_ParseBuffer(parser.get(), static_cast<int>(length), last) != XML_STATUS_OK) {
            fail_parse(part_name, state);
        }
        event_end = last_event_end(parser.get());
        if (last) {
            return state.elements;
        }
    }
}

}  // namespace hobong::xlsx
