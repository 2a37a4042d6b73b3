/*
 * Finds the relationships part that belongs to a given part and turns its entries into typed
 * relationships. read_relationships works out the part's name and runs the parser, whose start
 * calls let the handler collect entries and map their type URIs through two tables. Targets stay
 * as written at this stage; callers pass them to resolve_target together with the same source part
 * to get a part name.
 */
#include "app/xlsx/relationships.h"

#include <algorithm>
#include <filesystem>

#include "app/xlsx/errors.h"

namespace hobong::xlsx {

namespace {

// Prefixes and known names are matched independently, so a known name is accepted after whichever
// of these prefixes it follows.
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
    // An empty source part leaves folder and file empty, which gives "_rels/.rels", the
    // relationships of the package itself.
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
        // An incomplete entry is dropped without an error; if a sheet needs it, add_sheets fails
        // when it finds no such id. An absent TargetMode compares unequal to "External", so the
        // entry counts as internal.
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
        // substr stops at the end of the text, so a URI shorter than the prefix simply compares
        // unequal.
        if (type_uri.substr(0, prefix.size()) != prefix) {
            continue;
        }
        // The whole remainder has to equal a known name, in the same case; a longer name that
        // merely begins with one is Other.
        const auto name = type_uri.substr(prefix.size());
        for (const auto& known : KNOWN_TYPES) {
            if (known.name == name) {
                return known.type;
            }
        }
    }
    return RelationshipType::Other;
}

// For source "xl/workbook.xml" and target "../xl/styles.xml" the path becomes
// "/xl/../xl/styles.xml", is normalised to "/xl/styles.xml" and is returned as "xl/styles.xml".
std::string resolve_target(const std::string& source_part, std::string_view target) {
    const bool absolute = !target.empty() && (target.front() == '/' || target.front() == '\\');
    // Made absolute from a single root, so that ".." stops at the package's
    // root and no start reads as a root name (//server, on Windows).
    std::string path = "/";
    if (!absolute) {
        const auto slash = source_part.rfind('/');
        if (slash != std::string::npos) {
            path.append(source_part, 0, slash + 1);
        }
    }
    // For a target that is empty or all slashes the search returns npos, on which substr would
    // throw; the minimum turns that into an empty remainder.
    path += target.substr(std::min(target.find_first_not_of("/\\"), target.size()));
    std::replace(path.begin(), path.end(), '\\', '/');
    // As UTF-8 on every platform; "." and "..", repeated and trailing
    // slashes go.
    const std::u8string normal = std::filesystem::path(std::u8string(path.begin(), path.end()))
                                     .lexically_normal()
                                     .generic_u8string();
    std::string resolved(normal.begin(), normal.end());
    resolved.erase(0, 1);
    // Normalising keeps one trailing slash, as in "/xl/worksheets/", which a part name does not
    // have.
    if (resolved.ends_with('/')) {
        resolved.pop_back();
    }
    return resolved;
}

std::vector<Relationship> read_relationships(const Package& package,
                                             const std::string& source_part) {
    std::vector<Relationship> relationships;
    const std::string part = relationships_part_of(source_part);
    // The lack of this part is no fault here; where a relationship is required, the caller's own
    // lookup fails.
    if (!package.contains(part)) {
        return relationships;
    }
    RelationshipsHandler handler(relationships);
    package.parse(part, PartKind::Small, handler);
    return relationships;
}

}  // namespace hobong::xlsx
