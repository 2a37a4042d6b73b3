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
        : _part_name(part_name), _out(out) {}

    void start(const XmlName& name, const XmlAttributes& attributes, int depth) override {
        if (depth == 1) {
            if (!name.is(Ns::Main, "workbook")) {
                fail(Fault::NotWorkbook, _part_name + ": the root element is not a workbook");
            }
        } else if (depth == 2) {
            _in_sheets = name.is(Ns::Main, "sheets");
            // Only the workbook's own properties: extensions may carry
            // elements of the same local name in other namespaces.
            if (name.is(Ns::Main, "workbookPr")) {
                const auto date1904 = attributes.find("date1904");
                _out.date1904 = date1904 && is_true(*date1904);
            }
        } else if (depth == 3 && _in_sheets && name.is(Ns::Main, "sheet")) {
            add_sheet(attributes);
        }
    }

private:
    void add_sheet(const XmlAttributes& attributes) {
        const auto name = attributes.find("name");
        const auto id = attributes.find(Ns::DocumentRelationships, "id");
        if (!name || !id) {
            fail(Fault::Corrupt, _part_name + ": a sheet without a name or relationship");
        }
        if (_out.sheets.size() == MAX_SHEETS) {
            fail(Fault::TooLarge,
                 _part_name + ": more than " + std::to_string(MAX_SHEETS) + " sheets");
        }
        const auto state = attributes.find("state");
        const bool hidden = state && *state != "visible";
        _out.sheets.push_back({decode_utf8(*name), std::string(*id), hidden});
    }

    const std::string& _part_name;
    WorkbookPart& _out;
    bool _in_sheets = false;
};

}  // namespace

WorkbookPart read_workbook_part(const Package& package, const std::string& part_name) {
    WorkbookPart workbook;
    WorkbookHandler handler(part_name, workbook);
    package.parse(part_name, PartKind::Small, handler);
    return workbook;
}

}  // namespace hobong::xlsx
