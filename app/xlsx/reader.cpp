/*
 * Opens a workbook package and gives access to its sheets. The constructor finds the main part
 * through the package's own relationships, reads the workbook part, then that part's
 * relationships, ties the listed sheets to them by id, and loads shared strings and cell formats
 * where they are named. After that the state is only read. Reading cells looks up a sheet's part
 * by index and streams it to the caller's sink, with the tables loaded at the start as context.
 */
#include "app/xlsx/reader.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "app/xlsx/errors.h"
#include "app/xlsx/package.h"
#include "app/xlsx/relationships.h"
#include "app/xlsx/shared_strings.h"
#include "app/xlsx/sheet_cells.h"
#include "app/xlsx/styles.h"
#include "app/xlsx/workbook_part.h"

namespace hobong::xlsx {

namespace {

// A sheet entry of an unexpected type becomes Other instead of failing, so the workbook still
// opens; read_cells refuses such a sheet later.
SheetKind sheet_kind(RelationshipType type) {
    switch (type) {
        case RelationshipType::Worksheet:
            return SheetKind::Worksheet;
        case RelationshipType::Chartsheet:
            return SheetKind::Chartsheet;
        default:
            return SheetKind::Other;
    }
}

// The result points into the vector passed in, so it holds only while that vector is neither
// changed nor destroyed. The first match is taken when a type occurs twice.
const Relationship* find_by_type(const std::vector<Relationship>& relationships,
                                 RelationshipType type) {
    const auto found = std::find_if(relationships.begin(), relationships.end(),
                                    [&](const Relationship& r) { return r.type == type; });
    return found == relationships.end() ? nullptr : &*found;
}

// The package's main part, reached through its own relationships.
std::string workbook_part_name(const Package& package) {
    const auto relationships = read_relationships(package, "");
    const auto* main = find_by_type(relationships, RelationshipType::OfficeDocument);
    if (!main) {
        fail(Fault::NotWorkbook, "the package names no main document");
    }
    // With an empty source part the target counts from the package root, so "xl/workbook.xml" and
    // "/xl/workbook.xml" give the same name.
    std::string part = resolve_target("", main->target);
    if (!package.contains(part)) {
        fail(Fault::NotWorkbook, part + ": the main document is missing");
    }
    return part;
}

}  // namespace

struct Workbook::Impl {
    // Must stay declared before workbook_part: members are initialised in this order, and
    // workbook_part_name already reads from the package.
    Package package;
    std::string workbook_part;
    std::vector<Relationship> relationships;  // of the workbook part
    std::vector<SheetInfo> sheets;
    // Beside sheets: the index of each sheet's relationship. Sheets refer to
    // their parts, so a workbook that lists one part many times holds its
    // name once.
    std::vector<std::size_t> sheet_relationships;
    bool date1904 = false;
    std::vector<QString> shared_strings;
    std::vector<FormatClass> cell_formats;

    Impl(const QString& path, const PartLimits& limits)
        : package(path, limits), workbook_part(workbook_part_name(package)) {
        const WorkbookPart workbook = read_workbook_part(package, workbook_part);
        date1904 = workbook.date1904;
        // Has to be filled before add_sheets and the two lookups below, and keep its order
        // afterwards, because sheet_relationships stores positions in it.
        relationships = read_relationships(package, workbook_part);
        add_sheets(workbook);
        // Without such a part the table stays empty, and cells that name a shared string are then
        // skipped as out of range.
        if (const auto* strings = find_by_type(relationships, RelationshipType::SharedStrings)) {
            shared_strings = read_shared_strings(package, part_of(*strings));
        }
        if (const auto* styles = find_by_type(relationships, RelationshipType::Styles)) {
            cell_formats = read_cell_formats(package, part_of(*styles));
        }
    }

    std::string part_of(const Relationship& relationship) const {
        return resolve_target(workbook_part, relationship.target);
    }

    void add_sheets(const WorkbookPart& workbook) {
        // By id, so that a workbook of many sheets is not matched in quadratic
        // time; ordered, so that no choice of ids makes a lookup slow.
        std::map<std::string_view, std::size_t> by_id;
        for (std::size_t i = 0; i < relationships.size(); ++i) {
            // The first of several equal ids is kept. The keys are views of the ids inside
            // relationships, which does not change while the map lives.
            by_id.try_emplace(relationships[i].id, i);
        }
        // Remembers the parts already found, so that a part listed by many sheets is resolved and
        // looked up once.
        std::vector<bool> part_found(relationships.size());
        for (const auto& entry : workbook.sheets) {
            const auto found = by_id.find(entry.relationship_id);
            if (found != by_id.end() && !part_found[found->second]) {
                part_found[found->second] = package.contains(part_of(relationships[found->second]));
            }
            // An unknown id and an absent part are treated alike, and one such sheet fails the
            // opening of the whole workbook.
            if (found == by_id.end() || !part_found[found->second]) {
                fail(Fault::Corrupt,
                     "the part of sheet \"" + entry.name.toStdString() + "\" is missing");
            }
            sheets.push_back(
                {entry.name, sheet_kind(relationships[found->second].type), entry.hidden});
            sheet_relationships.push_back(found->second);
        }
    }
};

Workbook::Workbook(const QString& path, const PartLimits& limits)
    : impl_(std::make_unique<Impl>(path, limits)) {}

// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
Workbook::~Workbook() = default;

const std::vector<SheetInfo>& Workbook::sheets() const {
    return impl_->sheets;
}

bool Workbook::date1904() const {
    return impl_->date1904;
}

SheetExtent Workbook::read_cells(std::size_t index, const CellSink& sink) const {
    // The bounds test comes first, since the kind may be read only for an index that exists.
    if (index >= impl_->sheets.size() || impl_->sheets[index].kind != SheetKind::Worksheet) {
        fail(Fault::NotWorksheet, "sheet " + std::to_string(index) + " is not a worksheet");
    }
    const CellContext context{impl_->shared_strings, impl_->cell_formats, impl_->date1904};
    const Relationship& sheet = impl_->relationships[impl_->sheet_relationships[index]];
    return read_sheet_cells(impl_->package, impl_->part_of(sheet), context, sink);
}

}  // namespace hobong::xlsx
