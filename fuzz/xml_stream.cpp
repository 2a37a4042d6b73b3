/*
 * Turns a few input bytes into the shape of a markup stream, and that shape into stream bytes on
 * demand, without building the whole stream first. Decoding takes three codes and five parts; a
 * code becomes a repeat count only when asked for, from the size of what it repeats. The reader
 * keeps a stack of runs whose last one is read next, with the tail at the bottom, and queues more
 * units when only the tail is left. It refers to the stream it was given, which must outlive it
 * unchanged.
 */
#include "fuzz/xml_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/xlsx/limits.h"
#include "app/xlsx/xml.h"

namespace hobong::fuzz {

namespace {

constexpr std::size_t SHORT_UNIT_BYTES = 4096;
constexpr std::size_t RUN_BLOCK_BYTES = 8192;

// The part of bytes up to the next NUL, which it drops; all that is left
// when there is none.
std::string take_part(std::string_view& bytes) {
    const std::size_t end = std::min(bytes.find('\0'), bytes.size());
    std::string part(bytes.substr(0, end));
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
    return part;
}

std::string literal(const std::string& bytes) {
    constexpr std::size_t SHOWN = 200;
    std::string shown = "\"";
    for (const char c : bytes.substr(0, SHOWN)) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            shown += '\\';
            shown += c;
        } else if (u >= 0x20 && u < 0x7f) {
            shown += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
            shown += escaped;
        }
    }
    shown += bytes.size() > SHOWN ? "\"... (" + std::to_string(bytes.size()) + " bytes)" : "\"";
    return shown;
}

}  // namespace

const std::uint64_t XmlStream::MAX_BYTES =
    std::uint64_t{xlsx::MAX_XML_TOKEN_BYTES} + xlsx::MAX_XML_OPEN_BYTES + (1 << 20);

XmlStream XmlStream::decode(std::string_view bytes) {
    XmlStream stream;
    // An input shorter than three bytes leaves the remaining codes at their defaults, so an empty
    // one still decodes, to pieces of 65,536 bytes and counts of 1.
    std::uint8_t* codes[] = {&stream.piece_code, &stream.inner_code, &stream.outer_code};
    for (std::uint8_t* code : codes) {
        if (!bytes.empty()) {
            *code = static_cast<std::uint8_t>(bytes.front());
            bytes.remove_prefix(1);
        }
    }
    for (std::string* part : {&stream.head, &stream.open, &stream.fill, &stream.close}) {
        *part = take_part(bytes);
    }
    stream.tail = std::string(bytes);
    return stream;
}

std::string XmlStream::encode() const {
    std::string bytes{static_cast<char>(piece_code), static_cast<char>(inner_code),
                      static_cast<char>(outer_code)};
    for (const std::string* part : {&head, &open, &fill, &close}) {
        bytes += *part;
        bytes += '\0';
    }
    return bytes + tail;
}

std::uint64_t XmlStream::count_of(std::uint8_t code, std::uint64_t pattern_bytes) {
    constexpr std::uint8_t FIRST_AT_BOUND = 160;
    if (code < FIRST_AT_BOUND) {
        return code;
    }
    // No number of copies of an empty pattern fills a bound, and the division below would be by
    // zero.
    if (pattern_bytes == 0) {
        return 0;
    }
    const unsigned shift = (code - FIRST_AT_BOUND) >> 4;
    const auto copies =
        static_cast<std::int64_t>((xlsx::MAX_XML_TOKEN_BYTES >> shift) / pattern_bytes);
    // Signed, as the sum can fall below zero: code 160 on a pattern of 3 MiB gives 2 + 0 - 8,
    // clamped to 0, while code 168 on 4 bytes gives 2,097,152 + 8 - 8.
    return static_cast<std::uint64_t>(std::max<std::int64_t>(0, copies + (code & 15) - 8));
}

std::string XmlStream::describe() const {
    return "read in pieces of " + std::to_string(piece()) + " bytes: head " + literal(head) +
           ", then " + std::to_string(outer()) + " times (open " + literal(open) + ", " +
           std::to_string(inner()) + " times fill " + literal(fill) + ", close " + literal(close) +
           "), then tail " + literal(tail);
}

XmlStream::Reader::Run::Run(const std::string& pattern, std::uint64_t count)
    : period(pattern.size()), length(period * count) {
    // The two extra copies leave at least RUN_BLOCK_BYTES in one stretch after any offset within
    // the first copy: a pattern of 3 bytes gets up to 2,732 copies, 8,196 bytes.
    const std::uint64_t copies =
        period == 0 ? 0 : std::min<std::uint64_t>(count, RUN_BLOCK_BYTES / period + 2);
    for (std::uint64_t i = 0; i < copies; ++i) {
        block += pattern;
    }
}

XmlStream::Reader::Reader(const XmlStream& stream, std::size_t piece)
    : stream_(stream),
      piece_(std::max<std::size_t>(piece, 1)),
      units_left_(stream.unit_bytes() == 0 ? 0 : stream.outer()),
      unit_whole_(stream.unit_bytes() <= SHORT_UNIT_BYTES) {
    // Pushed in reverse, as the last run is read first. The head is pushed even when empty:
    // popping it is what queues the first unit.
    runs_.emplace_back(stream.tail, 1);
    runs_.emplace_back(stream.head, 1);
}

void XmlStream::Reader::queue_unit() {
    if (unit_whole_) {
        std::string unit = stream_.open;
        for (std::uint64_t i = 0; i < stream_.inner(); ++i) {
            unit += stream_.fill;
        }
        runs_.emplace_back(unit + stream_.close, units_left_);
        units_left_ = 0;
        return;
    }
    runs_.emplace_back(stream_.close, 1);
    runs_.emplace_back(stream_.fill, stream_.inner());
    runs_.emplace_back(stream_.open, 1);
    --units_left_;
}

std::size_t XmlStream::Reader::operator()(char* buffer, std::size_t capacity) {
    std::size_t wanted = std::min<std::uint64_t>({capacity, piece_, MAX_BYTES - read_});
    std::size_t given = 0;
    // A read is filled across runs, so it falls short of the piece and the capacity only where the
    // stream ends or is cut.
    while (given < wanted && !runs_.empty()) {
        Run& run = runs_.back();
        // An empty run has length 0 and is popped here, before its period of 0 could be a divisor
        // below.
        if (run.at == run.length) {
            runs_.pop_back();
            if (runs_.size() == 1 && units_left_ > 0) {
                queue_unit();
            }
            continue;
        }
        const std::size_t offset = run.at % run.period;
        const std::size_t count = std::min<std::uint64_t>(
            {wanted - given, run.block.size() - offset, run.length - run.at});
        std::memcpy(buffer + given, run.block.data() + offset, count);
        given += count;
        run.at += count;
    }
    read_ += given;
    return given;
}

}  // namespace hobong::fuzz
