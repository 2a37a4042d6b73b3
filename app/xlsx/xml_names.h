// The characters of XML names as expat reads them: the name start and name
// characters of XML 1.0 (fourth edition, appendix B). The colon is left out:
// with namespaces it separates a prefix from a local name and is the
// tokenizer's business. No character beyond the Basic Multilingual Plane is
// a name character.
#pragma once

#include <cstdint>

namespace hobong::xlsx {

bool is_name_start_char(std::uint32_t code);
bool is_name_char(std::uint32_t code);

}  // namespace hobong::xlsx
