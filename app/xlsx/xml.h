// A streaming XML parser on expat for untrusted parts: elements by namespace
// and local name; DOCTYPEs, deep nesting and oversized markup refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hobong::xlsx {

// The namespaces the reader tells apart; the transitional and the ISO strict
// form of each count as one.
enum class Ns { None, Main, DocumentRelationships, PackageRelationships, Other };

struct XmlName {
    Ns ns = Ns::None;
    std::string_view local;

    bool is(Ns n, std::string_view l) const { return ns == n && local == l; }
};

// Expat gives "uri local" for a namespaced name and "local" for one without.
XmlName split_name(const char* expat_name);

// The known namespace of a namespace URI; Other for any other URI.
Ns namespace_of(std::string_view uri);

struct XmlAttribute {
    XmlName name;
    std::string_view value;  // entities decoded, whitespace normalised
};

// The attributes of one start tag, valid for the call they are passed to.
class XmlAttributes {
public:
    XmlAttributes(const XmlAttribute* first, std::size_t count) : first_(first), count_(count) {}
    // The value of the attribute with that namespace and local name, if any.
    std::optional<std::string_view> find(Ns ns, std::string_view local) const;
    std::optional<std::string_view> find(std::string_view local) const {
        return find(Ns::None, local);
    }

    // Calls visit(const XmlName&, std::string_view value) for each attribute:
    // one pass where a hot path wants several attributes.
    template <typename Visit>
    void for_each(Visit visit) const {
        for (std::size_t i = 0; i < count_; ++i) {
            visit(first_[i].name, first_[i].value);
        }
    }

private:
    const XmlAttribute* first_;
    std::size_t count_;
};

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    // depth is 1 for the root element.
    virtual void start(const XmlName& name, const XmlAttributes& attributes, int depth) = 0;
    virtual void end(const XmlName& /*name*/, int /*depth*/) {}
    // Character data, possibly in several pieces.
    virtual void text(std::string_view /*chars*/) {}
};

// Fills buffer with up to capacity bytes; 0 at the end of the input.
using ReadBytes = std::function<std::size_t(char* buffer, std::size_t capacity)>;

inline constexpr int MAX_XML_DEPTH = 128;
// A parser keeps a whole tag, comment or processing instruction in memory:
// a longer one is refused.
inline constexpr std::size_t MAX_XML_TOKEN_BYTES = std::size_t{8} << 20;
// The names of the open elements and the namespaces they declare, which a
// parser keeps until their elements end.
inline constexpr std::size_t MAX_XML_OPEN_BYTES = std::size_t{8} << 20;

// How the two parsers read their input. Each read asks for XML_CHUNK_BYTES,
// or for as many bytes as the unfinished token already holds (kept), so that
// a token scanned again after every read costs time in proportion to its
// length; never for more than brings the token to MAX_XML_TOKEN_BYTES, so
// that no longer one is ever completed. Throws ReadError (naming part_name)
// once the token holds that many.
inline constexpr std::size_t XML_CHUNK_BYTES = std::size_t{256} << 10;
std::size_t next_read_bytes(const std::string& part_name, std::uint64_t kept);

// Calls read until wanted bytes have come or the input ends; how many came.
std::size_t read_up_to(const ReadBytes& read, char* buffer, std::size_t wanted);

// Why a parse is refused whose open elements hold more than
// MAX_XML_OPEN_BYTES of names and namespaces.
std::string open_bytes_refusal();

// Expat reads any encoding; the streaming tokenizer reads UTF-8 only, faster,
// and hands other input to expat.
enum class XmlParser { Expat, Streaming };

// Parses the input into handler. Throws ReadError (naming part_name) for malformed
// XML and refused input; exceptions from handler or read pass through.
void parse_xml(const std::string& part_name, const ReadBytes& read, XmlHandler& handler,
               XmlParser parser = XmlParser::Expat);

}  // namespace hobong::xlsx
