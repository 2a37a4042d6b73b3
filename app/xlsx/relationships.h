// Package relationships: the parts a part points to (workbook, sheets, shared
// strings, styles), by type, and the part names their targets resolve to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/xlsx/package.h"

namespace hobong::xlsx {

enum class RelationshipType {
    OfficeDocument,
    Worksheet,
    Chartsheet,
    Dialogsheet,
    Macrosheet,
    SharedStrings,
    Styles,
    Other,
};

struct Relationship {
    std::string id;
    RelationshipType type = RelationshipType::Other;
    // As written: resolve_target gives the part name. Resolved only where a
    // part is used, since every relative target resolves to a copy of its
    // source part's folder, whose name may be long.
    std::string target;
};

// The relationships of source_part ("" for the package itself); none when the
// package holds no relationships part for it. External targets are left out.
std::vector<Relationship> read_relationships(const Package& package,
                                             const std::string& source_part);

RelationshipType relationship_type(std::string_view type_uri);

// The part name that target, relative to source_part or absolute, points to.
std::string resolve_target(const std::string& source_part, std::string_view target);

}  // namespace hobong::xlsx
