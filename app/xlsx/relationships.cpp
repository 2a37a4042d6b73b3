#include "app/xlsx/relationships.h"

#include "app/xlsx/errors.h"

namespace hobong::xlsx {

namespace {

constexpr std::string_view TYPE_PREFIXES[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/",
    "http://purl.oclc.org/ooxml/officeDocument/relationships/",
    "http://schemas.microsoft.com/office/2006/relationships/",
};

struct KnownType {
    std::string_view name;
    RelationshipType type;
};

constexpr KnownType KNOWN_TYPES[] = {
    {"officeDocument", RelationshipType::OfficeDocument},
    {"worksheet", RelationshipType::Worksheet},
    {"chartsheet", RelationshipType::Chartsheet},
    {"dialogsheet", RelationshipType::Dialogsheet},
    {"xlMacrosheet", RelationshipType::Macrosheet},
    {"xlIntlMacrosheet", RelationshipType::Macrosheet},
    {"sharedStrings", RelationshipType::SharedStrings},
    {"styles", RelationshipType::Styles},
};

// "xl/workbook.xml" keeps its relationships in "xl/_rels/workbook.xml.rels".
std::string relationships_part_of(const std::string& source_part) {
    const auto slash = source_part.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : source_part.substr(0, slash + 1);
    const std::string file =
        slash == std::string::npos ? source_part : source_part.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

class RelationshipsHandler : public XmlHandler {
public:
    explicit RelationshipsHandler(std::vector<Relationship>& out) : out_(out) {}

    void start(const XmlName& name, const XmlAttributes& attributes, int depth) override {
        if (depth != 2 || !name.is(Ns::PackageRelationships, "Relationship")) {
            return;
        }
        const auto id = attributes.find("Id");
        const auto type = attributes.find("Type");
        const auto target = attributes.find("Target");
        const auto mode = attributes.find("TargetMode");
        if (!id || !type || !target || mode == "External") {
            return;
        }
        out_.push_back({std::string(*id), relationship_type(*type), std::string(*target)});
    }

private:
    std::vector<Relationship>& out_;
};

}  // namespace

RelationshipType relationship_type(std::string_view type_uri) {
    for (const auto prefix : TYPE_PREFIXES) {
        if (type_uri.substr(0, prefix.size()) != prefix) {
            continue;
        }
        const auto name = type_uri.substr(prefix.size());
        for (const auto& known : KNOWN_TYPES) {
            if (known.name == name) {
                return known.type;
            }
        }
    }
    return RelationshipType::Other;
}

std::string resolve_target(const std::string& source_part, std::string_view target) {
    std::string path;
    if (target.empty() || (target.front() != '/' && target.front() != '\\')) {
        const auto slash = source_part.rfind('/');
        if (slash != std::string::npos) {
            path = source_part.substr(0, slash + 1);
        }
    }
    path += target;

    std::vector<std::string> segments;
    std::string segment;
    const auto close_segment = [&] {
        if (segment == "..") {
            if (!segments.empty()) {
                segments.pop_back();
            }
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        segment.clear();
    };
    for (const char c : path) {
        if (c == '/' || c == '\\') {
            close_segment();
        } else {
            segment += c;
        }
    }
    close_segment();

    std::string resolved;
    for (const auto& s : segments) {
        resolved += resolved.empty() ? s : "/" + s;
    }
    return resolved;
}

std::vector<Relationship> read_relationships(const Package& package,
                                             const std::string& source_part) {
    std::vector<Relationship> relationships;
    const std::string part = relationships_part_of(source_part);
    if (!package.contains(part)) {
        return relationships;
    }
    RelationshipsHandler handler(relationships);
    package.parse(part, PartKind::Small, handler);
    return relationships;
}

}  // namespace hobong::xlsx
