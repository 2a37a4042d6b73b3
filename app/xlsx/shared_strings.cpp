#include "app/xlsx/shared_strings.h"

#include "app/xlsx/errors.h"
#include "app/xlsx/escapes.h"
#include "app/xlsx/limits.h"

namespace hobong::xlsx {

namespace {

// sst > si > t for plain text, sst > si > r > t for a run of rich text;
// the t inside si > rPh is a phonetic guide, not part of the text.
class SharedStringsHandler : public XmlHandler {
public:
    SharedStringsHandler(const std::string& part_name, std::vector<QString>& out)
        : _part_name(part_name), _out(out) {}

    void start(const XmlName& name, const XmlAttributes&, int depth) override {
        if (name.ns != Ns::Main) {
            return;
        }
        if (depth == 2 && name.local == "si") {
            _in_entry = true;
            _entry.clear();
        } else if (_in_entry && depth == 3) {
            _in_run = name.local == "r";
            _collecting = name.local == "t";
        } else if (_in_run && depth == 4) {
            _collecting = name.local == "t";
        }
    }

    void end(const XmlName& name, int depth) override {
        _collecting = false;
        if (depth == 3) {
            _in_run = false;
        } else if (depth == 2 && _in_entry && name.is(Ns::Main, "si")) {
            _in_entry = false;
            add_entry();
        }
    }

    void text(std::string_view chars) override {
        if (!_collecting) {
            return;
        }
        if (_entry.size() + chars.size() > MAX_CELL_TEXT_BYTES) {
            fail(Fault::TooLarge, _part_name + ": a string longer than " +
                                      std::to_string(MAX_CELL_TEXT_BYTES) + " bytes");
        }
        _entry += chars;
    }

private:
    void add_entry() {
        _total_bytes += _entry.size();
        if (_out.size() == MAX_SHARED_STRINGS || _total_bytes > MAX_SHARED_TEXT_BYTES) {
            fail(Fault::TooLarge, _part_name + ": more than " + std::to_string(MAX_SHARED_STRINGS) +
                                      " strings or " + std::to_string(MAX_SHARED_TEXT_BYTES) +
                                      " bytes of text");
        }
        _out.push_back(decode_text(_entry));
    }

    const std::string& _part_name;
    std::vector<QString>& _out;
    std::string _entry;
    std::size_t _total_bytes = 0;
    bool _in_entry = false;
    bool _in_run = false;
    bool _collecting = false;
};

}  // namespace

std::vector<QString> read_shared_strings(const Package& package, const std::string& part_name) {
    std::vector<QString> strings;
    SharedStringsHandler handler(part_name, strings);
    package.parse(part_name, PartKind::SharedStrings, handler);
    return strings;
}

}  // namespace hobong::xlsx
