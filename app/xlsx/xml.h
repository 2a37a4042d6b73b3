// The one XML parser of the reader, expat, behind a small interface for
// untrusted parts: elements by namespace and local name; DOCTYPEs, entity
// declarations, deep nesting and oversized markup refused.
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

// Parses the input, in any encoding expat reads, into handler, and returns
// how many elements it held. Throws ReadError (naming part_name) for
// malformed XML, for input beyond the bounds of app/xlsx/limits.h, and for
// more than max_elements elements; exceptions from handler or read pass
// through.
std::uint64_t parse_xml(const std::string& part_name, const ReadBytes& read, XmlHandler& handler,
                        std::uint64_t max_elements);

}  // namespace hobong::xlsx
