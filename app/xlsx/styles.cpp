/*
 * Turns the styles part into one FormatClass for each cell format, in file order. While the part
 * is parsed, the handler only collects custom codes by id and the format id of each xf.
 * Classification waits until the parse is over, so numFmts and cellXfs may come in either order.
 */
#include "app/xlsx/styles.h"

#include <charconv>
#include <map>
#include <optional>
#include <string_view>

#include "app/text.h"
#include "app/xlsx/errors.h"

namespace hobong::xlsx {

namespace {

// A missing, non-numeric or overflowing value gives 0, since from_chars then leaves id untouched;
// "14x" gives 14.
int format_id(std::optional<std::string_view> value) {
    int id = 0;
    if (value) {
        std::from_chars(value->data(), value->data() + value->size(), id);
    }
    return id;
}

// styleSheet > numFmts > numFmt holds the custom codes; styleSheet > cellXfs
// > xf the cell formats, each naming a built-in or custom format id.
class StylesHandler : public XmlHandler {
public:
    void start(const XmlName& name, const XmlAttributes& attributes, int depth) override {
        if (name.ns != Ns::Main) {
            return;
        }
        if (depth == 2) {
            _section = name.local;
        } else if (depth == 3 && _section == "numFmts" && name.local == "numFmt") {
            const auto code = attributes.find("formatCode");
            _custom_codes[format_id(attributes.find("numFmtId"))] =
                code ? decode_utf8(*code) : QString();
        } else if (depth == 3 && _section == "cellXfs" && name.local == "xf") {
            // An xf without numFmtId still takes a place, or the index of each later format would
            // shift.
            _cell_format_ids.push_back(format_id(attributes.find("numFmtId")));
        }
    }

    void end(const XmlName&, int depth) override {
        // Clears for foreign sections too, which start() skips, so the name of a closed section
        // never carries over into one.
        if (depth == 2) {
            _section = {};
        }
    }

    std::vector<FormatClass> classes() const {
        // Classifies each distinct id once: ids 0, 14, 14 give three results from two calls.
        std::map<int, FormatClass> class_by_id;
        std::vector<FormatClass> result;
        result.reserve(_cell_format_ids.size());
        for (const int id : _cell_format_ids) {
            auto found = class_by_id.find(id);
            if (found == class_by_id.end()) {
                const auto code = _custom_codes.find(id);
                found = class_by_id
                            .emplace(
                                id, classify_format(
                                        id, code == _custom_codes.end() ? QString() : code->second))
                            .first;
            }
            result.push_back(found->second);
        }
        return result;
    }

private:
    std::string _section;
    std::map<int, QString> _custom_codes;
    std::vector<int> _cell_format_ids;
};

}  // namespace

std::vector<FormatClass> read_cell_formats(const Package& package, const std::string& part_name) {
    StylesHandler handler;
    package.parse(part_name, PartKind::Small, handler);
    return handler.classes();
}

}  // namespace hobong::xlsx
