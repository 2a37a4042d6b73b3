/*
 * Reads the workbook part into a WorkbookPart that the handler fills through a reference as
 * elements start. The root is checked first, then the direct children set the date system or open
 * the sheet list, whose entries are appended in document order. A failure leaves by exception, so
 * no partly filled result is returned.
 */
#include "app/xlsx/workbook_part.h"

#include "app/text.h"
#include "app/xlsx/errors.h"

namespace hobong::xlsx {

namespace {

bool is_true(std::string_view value) {
    return value == "1" || value == "true";
}

class WorkbookHandler : public XmlHandler {
public:
    WorkbookHandler(const std::string& part_name, WorkbookPart& out)
        : part_name_(part_name), out_(out) {}

    void start(const XmlName& name, const XmlAttributes& attributes, int depth) override {
        if (depth == 1) {
            if (!name.is(Ns::Main, "workbook")) {
                fail(Fault::NotWorkbook, part_name_ + ": the root element is not a workbook");
            }
        } else if (depth == 2) {
            // Set anew by each child of the root, so it needs no reset when sheets ends.
            in_sheets_ = name.is(Ns::Main, "sheets");
            // Only the workbook's own properties: extensions may carry
            // elements of the same local name in other namespaces.
            if (name.is(Ns::Main, "workbookPr")) {
                const auto date1904 = attributes.find("date1904");
                out_.date1904 = date1904 && is_true(*date1904);
            }
        } else if (depth == 3 && in_sheets_ && name.is(Ns::Main, "sheet")) {
            add_sheet(attributes);
        }
    }

private:
    void add_sheet(const XmlAttributes& attributes) {
        const auto name = attributes.find("name");
        // Looked up by namespace, so the prefix the file uses does not matter.
        const auto id = attributes.find(Ns::DocumentRelationships, "id");
        if (!name || !id) {
            fail(Fault::Corrupt, part_name_ + ": a sheet without a name or relationship");
        }
        // Tested before the append: exactly MAX_SHEETS sheets pass, and the next one fails.
        if (out_.sheets.size() == MAX_SHEETS) {
            fail(Fault::TooLarge,
                 part_name_ + ": more than " + std::to_string(MAX_SHEETS) + " sheets");
        }
        const auto state = attributes.find("state");
        // Any state but "visible" counts as hidden, "veryHidden" included; no state means visible.
        const bool hidden = state && *state != "visible";
        out_.sheets.push_back({decode_utf8(*name), std::string(*id), hidden});
    }

    const std::string& part_name_;
    WorkbookPart& out_;
    bool in_sheets_ = false;
};

}  // namespace

WorkbookPart read_workbook_part(const Package& package, const std::string& part_name) {
    WorkbookPart workbook;
    WorkbookHandler handler(part_name, workbook);
    package.parse(part_name, PartKind::Small, handler);
    return workbook;
}

}  // namespace hobong::xlsx
