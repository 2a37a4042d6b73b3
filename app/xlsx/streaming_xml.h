// A streaming tokenizer for UTF-8 XML parts: chunks in, the same element and
// text events as the expat wrapper out, with no allocation per event.
#pragma once

#include <string>
#include <string_view>

#include "app/xlsx/xml.h"

namespace hobong::xlsx {

// The first bytes of a part, enough to tell its encoding: through the end of
// its XML declaration when it starts with one.
std::string read_xml_head(const ReadBytes& read);

// True when a part that starts with head is UTF-8: a UTF-8 byte order mark or
// none, and no XML declaration naming another encoding.
bool is_utf8_xml(std::string_view head);

// Parses a UTF-8 part, head (its first bytes, already read) then the rest from
// read, into handler. Throws ReadError (naming part_name) for malformed XML and
// refused input, as parse_xml does.
void parse_streaming_xml(const std::string& part_name, std::string head, const ReadBytes& read,
                         XmlHandler& handler);

}  // namespace hobong::xlsx
