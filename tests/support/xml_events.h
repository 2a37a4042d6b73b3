// The events of an XML parse written as text, and the parse of a document fed
// in chunks of chosen sizes: what the tests of the XML interface compare.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/xlsx/xml.h"

namespace hobong::test {

// Writes every event as a line; adjacent pieces of text are joined, as their
// split is the parser's own business.
class XmlEventLog : public xlsx::XmlHandler {
public:
    void start(const xlsx::XmlName& name, const xlsx::XmlAttributes& attributes,
               int depth) override;
    void end(const xlsx::XmlName& name, int depth) override;
    void text(std::string_view chars) override;

    std::string log();

private:
    void flush_text();

    std::string log_;
    std::string text_;
};

// How the input reaches the parser: chunks of `size` bytes, or of random
// sizes from 1 to 64 drawn from `seed` when size is 0.
struct Chunking {
    const char* name;
    std::size_t size;
    std::uint32_t seed = 7;
};

// The events of parsing xml, cut as chunking says. Throws what parse_xml
// throws.
std::string xml_events(std::string_view xml, const Chunking& chunking);

}  // namespace hobong::test
