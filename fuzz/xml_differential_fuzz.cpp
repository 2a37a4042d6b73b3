// The worksheet tokenizer against expat, the reference it must match: any
// bytes parsed by both (the tokenizer whole, in random chunks and, for small
// inputs, byte by byte) give the same events, or both refuse them. A
// divergence aborts with both event logs on standard error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/xlsx/errors.h"
#include "tests/support/xml_events.h"

namespace {

using hobong::test::Chunking;

// Byte by byte is slow on large inputs; they get the two other cuts.
constexpr std::size_t MAX_BYTE_BY_BYTE = 4096;

// The events, or nothing when the parser refuses the input.
std::optional<std::string> events(std::string_view xml, hobong::xlsx::XmlParser parser,
                                  const Chunking& chunking) {
    try {
        return hobong::test::xml_events(xml, parser, chunking);
    } catch (const hobong::ReadError&) {
        return std::nullopt;
    }
}

// FNV-1a, so that each input is cut its own way, the same way every run.
std::uint32_t hash_of(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

void report(const char* cut, const std::optional<std::string>& expat,
            const std::optional<std::string>& tokenizer) {
    std::fprintf(stderr, "tokenizer (%s) differs from expat\n--- expat:\n%s\n--- tokenizer:\n%s\n",
                 cut, expat ? expat->c_str() : "(refused)",
                 tokenizer ? tokenizer->c_str() : "(refused)");
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const auto expat = events(xml, hobong::xlsx::XmlParser::Expat, {"whole", 1 << 20});
    const Chunking cuts[] = {{"whole", 1 << 20}, {"random", 0, hash_of(xml)}, {"one byte", 1}};
    for (const Chunking& cut : cuts) {
        if (cut.size == 1 && size > MAX_BYTE_BY_BYTE) {
            continue;
        }
        const auto tokenizer = events(xml, hobong::xlsx::XmlParser::Streaming, cut);
        if (tokenizer != expat) {
            report(cut.name, expat, tokenizer);
        }
    }
    return 0;
}
