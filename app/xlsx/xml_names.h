// The characters of XML names as expat reads them: the name start and name
// characters of XML 1.0 (fourth edition, appendix B). The colon is left out:
// with namespaces it separates a prefix from a local name and is the
// tokenizer's business. No character beyond the Basic Multilingual Plane is
// a name character. Beside them, the few character classes that the readers
// of XML text share.
#pragma once

#include <cstdint>

namespace hobong::xlsx {

// XML white space.
inline bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline bool is_ascii_letter(std::uint32_t code) {
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
}

// A byte of UTF-8 text as a number, 0 to 255.
inline unsigned char byte_of(char c) {
    return static_cast<unsigned char>(c);
}

bool is_name_start_char(std::uint32_t code);
bool is_name_char(std::uint32_t code);

}  // namespace hobong::xlsx
