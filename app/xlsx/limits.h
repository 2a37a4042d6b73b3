// Every bound of the workbook reader, in one table. A workbook is untrusted:
// each bound keeps what a small file can make the reader hold or do to a few
// hundred megabytes and a few seconds, and each lies far beyond what a real
// salary table (some dozens of job types and steps) comes near.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hobong::xlsx {

// --- The XML of every part (app/xlsx/xml.cpp) ---

// Elements open at once; real parts nest some six deep.
inline constexpr int MAX_XML_DEPTH = 128;
// One tag, comment or processing instruction, which expat keeps whole in
// memory and scans again as more of it arrives: a longer one is refused.
inline constexpr std::size_t MAX_XML_TOKEN_BYTES = std::size_t{8} << 20;
// The names of the open elements and the namespaces they declare, which
// expat keeps until their elements end.
inline constexpr std::size_t MAX_XML_OPEN_BYTES = std::size_t{8} << 20;
// Expat's own guard against entity expansion, kept on although DOCTYPEs
// (where entities are declared) are refused: past the first
// XML_AMPLIFICATION_THRESHOLD_BYTES of a part, no more than
// XML_MAX_AMPLIFICATION times the bytes of the input may be produced.
inline constexpr float XML_MAX_AMPLIFICATION = 100.0F;
inline constexpr unsigned long long XML_AMPLIFICATION_THRESHOLD_BYTES = 8ULL << 20;

}  // namespace hobong::xlsx
