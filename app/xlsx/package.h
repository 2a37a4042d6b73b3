// The ZIP package of a workbook: parts found by name the way writers spell
// them (letter case aside, backslashes allowed) and streamed in bounded chunks.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/xlsx/errors.h"
#include "app/xlsx/limits.h"
#include "app/xlsx/xml.h"

struct zip;

namespace hobong::xlsx {

class Package {
public:
    // Throws ReadError: a missing or unreadable file, a compound file (encrypted
    // or .xls), anything that is not a ZIP archive.
    explicit Package(const QString& path, const PartLimits& limits = {});

    bool contains(std::string_view part_name) const;

    // Streams the part's XML into handler. Throws ReadError when the part is
    // missing, damaged, malformed or inflates beyond the limit of its kind
    // (for sheets, of all reads of sheets together), or when the parts read
    // hold more elements than the limit of all of them.
    void parse(const std::string& part_name, PartKind kind, XmlHandler& handler) const;

private:
    struct Discard {
        void operator()(zip* archive) const;
    };
    std::unique_ptr<zip, Discard> archive_;
    PartLimits limits_;
    // What the reads so far have spent of limits_.sheet and limits_.elements.
    mutable std::uint64_t sheet_bytes_ = 0;
    mutable std::uint64_t elements_ = 0;
    // Ordered, so that no choice of entry names makes a lookup slow.
    std::map<std::string, std::uint64_t, std::less<>> index_by_name_;
};

// A part name in the form used for lookups: forward slashes, no leading
// slash, ASCII letters in lower case.
std::string normalized_part_name(std::string_view name);

}  // namespace hobong::xlsx
