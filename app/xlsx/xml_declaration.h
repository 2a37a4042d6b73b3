// The XML declaration of a part: reading the head of a part to tell its
// encoding, and checking a declaration the way expat checks it.
#pragma once

#include <string>
#include <string_view>

#include "app/xlsx/xml.h"

namespace hobong::xlsx {

inline constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// The first bytes of a part, enough to tell its encoding: through the end of
// its XML declaration when it starts with one.
std::string read_xml_head(const ReadBytes& read);

// True when a part that starts with head is UTF-8: a UTF-8 byte order mark or
// none, and no XML declaration naming another encoding.
bool is_utf8_xml(std::string_view head);

// A processing instruction's target: the XML declaration's (xml), one
// reserved (xml in any other letter case), or any other.
enum class XmlTarget { Other, Declaration, Reserved };
XmlTarget classify_target(std::string_view target);

// Whether what stands between "<?xml" and "?>" makes a well-formed XML
// declaration: a version, then optionally an encoding (starting with a
// letter) and standalone="yes" or "no", in this order, each as a
// pseudo-attribute whose value holds letters, digits, '.', '-' and '_'.
bool is_xml_declaration(std::string_view pseudo_attributes);

}  // namespace hobong::xlsx
