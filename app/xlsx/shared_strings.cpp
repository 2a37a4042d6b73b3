/*
 * Collects the shared strings in one pass over the part. The parser's start and end calls set
 * flags that tell whether an entry or a run is open and whether characters count, and text gathers
 * them in one buffer. When an entry closes, the buffer is decoded and appended, so a string's
 * position in the result is the index by which cells name it. Passing a size limit fails the whole
 * read.
 */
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
        : part_name_(part_name), out_(out) {}

    void start(const XmlName& name, const XmlAttributes&, int depth) override {
        if (name.ns != Ns::Main) {
            return;
        }
        if (depth == 2 && name.local == "si") {
            in_entry_ = true;
            entry_.clear();
        } else if (in_entry_ && depth == 3) {
            // Both flags are set anew for each child of the entry, so rPh clears them and the t
            // inside it is not collected.
            in_run_ = name.local == "r";
            collecting_ = name.local == "t";
        } else if (in_run_ && depth == 4) {
            collecting_ = name.local == "t";
        }
    }

    void end(const XmlName& name, int depth) override {
        // Any closing element stops the collecting, which keeps white space between elements out
        // of the string.
        collecting_ = false;
        if (depth == 3) {
            in_run_ = false;
        } else if (depth == 2 && in_entry_ && name.is(Ns::Main, "si")) {
            in_entry_ = false;
            // Empty entries are added too, because leaving one out would shift the index of those
            // after it.
            add_entry();
        }
    }

    void text(std::string_view chars) override {
        if (!collecting_) {
            return;
        }
        // Tested on the sum before appending, as the runs of an entry join in the same buffer.
        if (entry_.size() + chars.size() > MAX_CELL_TEXT_BYTES) {
            fail(Fault::TooLarge, part_name_ + ": a string longer than " +
                                      std::to_string(MAX_CELL_TEXT_BYTES) + " bytes");
        }
        entry_ += chars;
    }

private:
    void add_entry() {
        // Counts the collected bytes before decoding, not the characters of the resulting QString.
        total_bytes_ += entry_.size();
        // The count is tested before the append, so exactly MAX_SHARED_STRINGS entries are still
        // accepted.
        if (out_.size() == MAX_SHARED_STRINGS || total_bytes_ > MAX_SHARED_TEXT_BYTES) {
            fail(Fault::TooLarge, part_name_ + ": more than " + std::to_string(MAX_SHARED_STRINGS) +
                                      " strings or " + std::to_string(MAX_SHARED_TEXT_BYTES) +
                                      " bytes of text");
        }
        out_.push_back(decode_text(entry_));
    }

    const std::string& part_name_;
    std::vector<QString>& out_;
    std::string entry_;
    std::size_t total_bytes_ = 0;
    bool in_entry_ = false;
    bool in_run_ = false;
    bool collecting_ = false;
};

}  // namespace

std::vector<QString> read_shared_strings(const Package& package, const std::string& part_name) {
    std::vector<QString> strings;
    SharedStringsHandler handler(part_name, strings);
    package.parse(part_name, PartKind::SharedStrings, handler);
    return strings;
}

}  // namespace hobong::xlsx
