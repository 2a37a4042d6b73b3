// An XML stream described by a few bytes, generated as it is read: head,
// then `outer` times (open, `inner` times fill, close), then tail, so that a
// small fuzz input becomes megabytes of markup where the parser's bounds lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hobong::fuzz {

class XmlStream {
public:
    // Stream bytes beyond the largest bound and some room; the rest is cut.
    static const std::uint64_t MAX_BYTES;
    // A read size that takes whatever the parser asks for.
    static constexpr std::size_t WHOLE = ~std::size_t{0};

    // The encoded form: three code bytes (read size, inner and outer count)
    // then head, open, fill and close each ended by a NUL, then the tail.
    static XmlStream decode(std::string_view bytes);
    std::string encode() const;

    // A count from its code: the code itself below 160. From 160 up, a count
    // at a bound: as many copies of a pattern of pattern_bytes as fill
    // MAX_XML_TOKEN_BYTES >> k bytes (k, 0 to 5, from bits 4 to 6 of
    // code - 160: 8 MiB down to the 256 KiB of a read), plus (code & 15) - 8.
    static std::uint64_t count_of(std::uint8_t code, std::uint64_t pattern_bytes);

    // The most bytes a read gives: 1 (code 0) up to 65,536.
    std::size_t piece() const { return (std::size_t{piece_code} + 1) * (piece_code + 1); }
    // Copies of fill in a unit, and units.
    std::uint64_t inner() const { return count_of(inner_code, fill.size()); }
    std::uint64_t outer() const { return count_of(outer_code, unit_bytes()); }
    std::uint64_t unit_bytes() const { return open.size() + inner() * fill.size() + close.size(); }

    // The shape, for a report: counts, and each part as a C string literal.
    std::string describe() const;

    std::uint8_t piece_code = 255;
    std::uint8_t inner_code = 1;
    std::uint8_t outer_code = 1;
    std::string head, open, fill, close, tail;

    // Reads the stream in pieces of at most `piece` bytes, as ReadBytes does.
    class Reader {
    public:
        Reader(const XmlStream& stream, std::size_t piece);
        std::size_t operator()(char* buffer, std::size_t capacity);

    private:
        // `count` copies of a pattern, copied out from a block of several, so
        // that a short pattern repeated millions of times costs few copies.
        struct Run {
            Run(const std::string& pattern, std::uint64_t count);
            std::size_t period;
            std::string block;
            std::uint64_t length;
            std::uint64_t at = 0;
        };

        // Puts the next unit's runs before the tail.
        void queue_unit();

        const XmlStream& stream_;
        std::size_t piece_;
        std::uint64_t units_left_;
        bool unit_whole_;        // a short unit: all its copies in one run
        std::vector<Run> runs_;  // the runs still to read, the next one last
        std::uint64_t read_ = 0;
    };
};

}  // namespace hobong::fuzz
