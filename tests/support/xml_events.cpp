/*
 * Turns an XML parse into text that a test can compare as one string. A callback copies the next
 * piece of the document into the parser's buffer, and the handler adds lines to a log. Character
 * data waits in a second string until a start or end event, or the reading of the log, writes it
 * as one line. That flush must come before the event's own line, or text would appear after the
 * tag that ended it.
 */
#include "tests/support/xml_events.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace hobong::test {

namespace {

// The namespace goes in as its enum number, so equal local names from two namespaces give
// different lines.
std::string describe(const xlsx::XmlName& name) {
    return std::to_string(static_cast<int>(name.ns)) + ":" + std::string(name.local);
}

}  // namespace

void XmlEventLog::start(const xlsx::XmlName& name, const xlsx::XmlAttributes& attributes,
                        int depth) {
    flush_text();
    log_ += "start " + describe(name) + " " + std::to_string(depth);
    // Appended piece by piece: GCC 12 warns, wrongly, of overlapping copies
    // in " " + describe(...) once it is inlined here (-Wrestrict at -O3).
    attributes.for_each([&](const xlsx::XmlName& attribute, std::string_view value) {
        log_.append(" ").append(describe(attribute)).append("=[").append(value).append("]");
    });
    log_ += "\n";
}

void XmlEventLog::end(const xlsx::XmlName& name, int depth) {
    flush_text();
    log_ += "end " + describe(name) + " " + std::to_string(depth) + "\n";
}

void XmlEventLog::text(std::string_view chars) {
    text_ += chars;
}

std::string XmlEventLog::log() {
    flush_text();
    return log_;
}

void XmlEventLog::flush_text() {
    if (!text_.empty()) {
        log_ += "text [" + text_ + "]\n";
        text_.clear();
    }
}

std::string xml_events(std::string_view xml, const Chunking& chunking) {
    std::mt19937 random(chunking.seed);
    std::size_t offset = 0;
    XmlEventLog log;
    xlsx::parse_xml(
        "sheet.xml",
        [&](char* buffer, std::size_t capacity) {
            std::size_t size = chunking.size;
            if (size == 0) {
                size = std::uniform_int_distribution<std::size_t>(1, 64)(random);
            }
            // The last term is what remains of the document: with 10 bytes left and a drawn size
            // of 64, 10 are copied. At the end it is 0, so the callback returns 0 and offset stays
            // within xml.
            size = std::min({size, capacity, xml.size() - offset});
            std::memcpy(buffer, xml.data() + offset, size);
            offset += size;
            return size;
        },
        log, UINT64_MAX);
    return log.log();
}

}  // namespace hobong::test
