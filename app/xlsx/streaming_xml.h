// A streaming tokenizer for UTF-8 XML parts: chunks in, the same element and
// text events as the expat wrapper out, with no allocation per event. Expat
// is its reference: it refuses what expat refuses (the differential fuzz
// program checks it), and no shape of input costs more than its length times
// a logarithm (the attributes of one tag are sorted to find one given twice).
#pragma once

#include <string>
#include <string_view>

#include "app/xlsx/xml.h"

namespace hobong::xlsx {

// Parses a UTF-8 part, head (its first bytes, already read) then the rest from
// read, into handler. Throws ReadError (naming part_name) for malformed XML and
// refused input, as parse_xml does.
void parse_streaming_xml(const std::string& part_name, std::string head, const ReadBytes& read,
                         XmlHandler& handler);

}  // namespace hobong::xlsx
