// parse_xml where its bounds live: the token bound, the depth and the open
// names. An input describes a stream instead of being one, so that a few
// bytes reach bounds of megabytes:
//   head, then `outer` times (open, `inner` times fill, close), then tail,
// generated as parse_xml reads it. The stream is parsed twice, read in the
// input's own small pieces and in whole reads: both must give the same events
// and end the same way. What the handler sees must keep the bounds: depth
// one more than the enclosing element's and at most MAX_XML_DEPTH, each end
// naming its start, no start tag beyond MAX_XML_TOKEN_BYTES, open names within
// MAX_XML_OPEN_BYTES, and every element closed when the parse succeeds. A
// breach aborts with the stream's shape.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/xlsx/errors.h"
#include "app/xlsx/limits.h"
#include "app/xlsx/xml.h"
#include "fuzz/xml_stream.h"

namespace {

using namespace hobong::xlsx;
using hobong::fuzz::XmlStream;

// A stream of many small elements costs a handler call each; past this many
// events the handler stops the parse, as no bound lies beyond them.
constexpr std::size_t MAX_EVENTS = 50'000;

struct EnoughEvents {};

[[noreturn]] void breach(const XmlStream& stream, const char* what) {
    std::fprintf(stderr, "parse_xml: %s\n%s\n", what, stream.describe().c_str());
    std::abort();
}

// Checks the events against the bounds and folds them into a digest, text
// pieces joined: how expat splits text is its own business. Names and text
// are hashed by std::hash, outside the instrumented code: a name may be
// megabytes long.
class CheckedEvents : public XmlHandler {
public:
    explicit CheckedEvents(const XmlStream& stream) : stream_(stream) {}

    void start(const XmlName& name, const XmlAttributes& attributes, int depth) override {
        count_event();
        if (depth != static_cast<int>(open_.size()) + 1 || depth > MAX_XML_DEPTH) {
            breach(stream_, "a start at a depth that breaks nesting or the depth bound");
        }
        open_bytes_ += name.local.size();
        if (open_bytes_ > MAX_XML_OPEN_BYTES) {
            breach(stream_, "open element names beyond the open-names bound");
        }
        open_.push_back(name_key(name));
        add('<', open_.back(), depth);
        // The tag held at least its names and values (references in them
        // only shrink as they are decoded).
        std::size_t tag_bytes = name.local.size();
        attributes.for_each([&](const XmlName& attribute, std::string_view value) {
            tag_bytes += attribute.local.size() + value.size();
            add('=', name_key(attribute), depth);
            add(hash(value));
        });
        if (tag_bytes > MAX_XML_TOKEN_BYTES) {
            breach(stream_, "a start tag longer than the token bound");
        }
    }

    void end(const XmlName& name, int depth) override {
        count_event();
        if (open_.empty() || depth != static_cast<int>(open_.size()) ||
            open_.back() != name_key(name)) {
            breach(stream_, "an end that does not match the open element");
        }
        open_bytes_ -= open_.back().size;
        open_.pop_back();
        add('>', name_key(name), depth);
    }

    void text(std::string_view chars) override {
        count_event();
        text_ += chars;
        for (; text_.size() >= TEXT_BLOCK; text_.erase(0, TEXT_BLOCK)) {
            add(hash(std::string_view(text_).substr(0, TEXT_BLOCK)));
        }
    }

    bool all_closed() const { return open_.empty(); }
    std::uint64_t digest() {
        flush_text();
        return digest_;
    }

private:
    // Text is hashed in blocks of this size and where an element starts or
    // ends, whatever pieces the parser gave it in.
    static constexpr std::size_t TEXT_BLOCK = 1 << 16;

    struct NameKey {
        Ns ns;
        std::size_t size;
        std::size_t hash;
        bool operator==(const NameKey&) const = default;
    };

    static std::size_t hash(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }
    static NameKey name_key(const XmlName& name) {
        return {name.ns, name.local.size(), hash(name.local)};
    }

    void count_event() {
        if (++events_ > MAX_EVENTS) {
            throw EnoughEvents{};
        }
    }

    void flush_text() {
        if (!text_.empty()) {
            add('"');
            add(hash(text_));
            text_.clear();
        }
    }

    void add(char kind, const NameKey& name, int depth) {
        flush_text();
        add(kind);
        add(static_cast<std::uint64_t>(name.ns));
        add(name.size);
        add(name.hash);
        add(static_cast<std::uint64_t>(depth));
    }

    void add(std::uint64_t value) { digest_ = (digest_ ^ value) * 1099511628211u; }

    const XmlStream& stream_;
    std::vector<NameKey> open_;
    std::size_t open_bytes_ = 0;
    std::size_t events_ = 0;
    std::string text_;
    std::uint64_t digest_ = 14695981039346656037u;
};

// How one parse ended: its event digest and its refusal, if any.
struct Outcome {
    std::uint64_t digest = 0;
    std::string refusal;

    bool operator==(const Outcome&) const = default;
};

Outcome parse(const XmlStream& stream, std::size_t piece) {
    XmlStream::Reader reader(stream, piece);
    CheckedEvents events(stream);
    Outcome outcome;
    try {
        parse_xml("xl/fuzz.xml", std::ref(reader), events, PartLimits{}.elements);
        if (!events.all_closed()) {
            breach(stream, "a parse that succeeded with elements left open");
        }
    } catch (const hobong::ReadError& error) {
        outcome.refusal = error.detail();
    } catch (const EnoughEvents&) {
        outcome.refusal = "(enough events)";
    }
    outcome.digest = events.digest();
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const XmlStream stream =
        XmlStream::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parse(stream, stream.piece()) != parse(stream, XmlStream::WHOLE)) {
        breach(stream, "the events or the refusal depend on how the input is read");
    }
    return 0;
}
