/*
 * Builds spreadsheet files for tests from hand-made XML. Plain string functions make the cells,
 * rows and sheets, workbook_parts joins them with the parts a workbook needs, and libzip packs the
 * result. Ordinary parts are handed over from memory, while very large ones are produced as libzip
 * reads them. A finished archive can then be altered, either by replacing parts or by patching
 * header fields in its raw bytes. Errors in this ZIP work throw std::runtime_error.
 */
#include "tests/support/xlsx_builder.h"

#include <zip.h>

#include <QFile>
#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "app/paths.h"

namespace hobong::test {

namespace {

// The URIs that differ between the two forms of the format. The types prefix ends in a slash, so a
// type's name is simply appended to it.
struct Namespaces {
    const char* main;
    const char* relationships;  // of r:id attributes
    const char* types;          // prefix of relationship types
};

constexpr Namespaces TRANSITIONAL = {
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/",
};
constexpr Namespaces STRICT = {
    "http://purl.oclc.org/ooxml/spreadsheetml/main",
    "http://purl.oclc.org/ooxml/officeDocument/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships/",
};
// The same for both forms, so it stands outside the two sets.
constexpr char PACKAGE_RELATIONSHIPS[] =
    "http://schemas.openxmlformats.org/package/2006/relationships";

const Namespaces& namespaces(bool strict) {
    return strict ? STRICT : TRANSITIONAL;
}

// Works in one pass, so the ampersand of an escape is not escaped again: a&<b becomes a&amp;&lt;b.
// The bytes of UTF-8 characters beyond ASCII pass through unchanged.
std::string xml_escaped(const std::string& text) {
    std::string result;
    for (const char c : text) {
        switch (c) {
            case '&':
                result += "&amp;";
                break;
            case '<':
                result += "&lt;";
                break;
            case '>':
                result += "&gt;";
                break;
            case '"':
                result += "&quot;";
                break;
            default:
                result += c;
        }
    }
    return result;
}

// Serves one part's bytes to libzip, producing the run or the generated
// pieces on the fly.
class PartSource {
public:
    // Keeps a reference only, so the part must outlive the reading of the archive's data in
    // zip_close.
    explicit PartSource(const ZipPart& part) : part_(part) {}

    zip_int64_t read(char* buffer, std::uint64_t capacity) {
        return static_cast<zip_int64_t>(part_.generate ? read_generated(buffer, capacity)
                                                       : read_run(buffer, capacity));
    }

    // The one entry point for libzip, which passes the PartSource back as user. The meaning of the
    // result depends on the command: a byte count for a read, 0 for plain success, -1 for a
    // command not handled.
    static zip_int64_t callback(void* user, void* data, zip_uint64_t length,
                                zip_source_cmd_t command) {
        auto& source = *static_cast<PartSource*>(user);
        switch (command) {
            case ZIP_SOURCE_OPEN:
                // Starts from the beginning again on each opening. Only this object's own place is
                // reset; state held inside part_.generate is not touched.
                source.position_ = 0;
                source.piece_.clear();
                source.piece_at_ = 0;
                source.generated_all_ = false;
                return 0;
            case ZIP_SOURCE_READ:
                return source.read(static_cast<char*>(data), length);
            case ZIP_SOURCE_CLOSE:
                return 0;
            case ZIP_SOURCE_STAT: {
                auto* stat = static_cast<zip_stat_t*>(data);
                zip_stat_init(stat);
                // The length of a generated part is not known in advance, so its size is left
                // unmarked instead of being given as 0.
                if (!source.part_.generate) {
                    stat->size = source.run_size();
                    stat->valid |= ZIP_STAT_SIZE;
                }
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR:  // never fails: no error codes to report
                std::memset(data, 0, 2 * sizeof(int));
                return 2 * sizeof(int);
            case ZIP_SOURCE_FREE:
                // Nothing is freed here, because the object belongs to the sources list in
                // add_parts.
                return 0;
            case ZIP_SOURCE_SUPPORTS:
                // Seeking is not among the commands, so libzip has to read the part from front to
                // back. The -1 ends the argument list.
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                      ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                      ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
            default:
                return -1;
        }
    }

private:
    std::uint64_t run_size() const { return part_.content.size() + part_.run_length; }

    // Treats the part as three stretches: content before the run, the run, and the rest of the
    // content. With content "abcd", run_at 2 and three x the part is "abxxxcd"; reads of 4 bytes
    // give "abxx" and then "xcd". Each pass copies from one stretch only, and a result of 0 means
    // the end.
    std::uint64_t read_run(char* buffer, std::uint64_t capacity) {
        // A run placed beyond the content is moved to its end, which keeps the first copy inside
        // the content.
        const std::uint64_t run_at = std::min<std::uint64_t>(part_.run_at, part_.content.size());
        std::uint64_t written = 0;
        while (written < capacity && position_ < run_size()) {
            const std::uint64_t room = capacity - written;
            std::uint64_t n = 0;
            if (position_ < run_at) {
                n = std::min(room, run_at - position_);
                std::memcpy(buffer + written, part_.content.data() + position_, n);
            } else if (position_ < run_at + part_.run_length) {
                n = std::min(room, run_at + part_.run_length - position_);
                std::memset(buffer + written, part_.run_char, n);
            } else {
                // Taking the run's length off turns the place in the part into a place in the
                // content: in the example above position 5 is content byte 2, the "c".
                const std::uint64_t offset = position_ - part_.run_length;
                n = std::min(room, part_.content.size() - offset);
                std::memcpy(buffer + written, part_.content.data() + offset, n);
            }
            written += n;
            position_ += n;
        }
        return written;
    }

    // Fills the buffer from as many pieces as it takes, and a piece larger than the buffer is
    // carried over to the next read. An empty piece merely leads to the next one; only a false
    // from the generator ends the part.
    std::uint64_t read_generated(char* buffer, std::uint64_t capacity) {
        std::uint64_t written = 0;
        while (written < capacity) {
            if (piece_at_ == piece_.size()) {
                piece_at_ = 0;
                // Cleared before the call, so a generator may either assign or append to it.
                piece_.clear();
                if (generated_all_ || !part_.generate(piece_)) {
                    // Remembered so that the generator is not called again after it has reported
                    // its end.
                    generated_all_ = true;
                    break;
                }
            }
            const std::uint64_t n =
                std::min<std::uint64_t>(capacity - written, piece_.size() - piece_at_);
            std::memcpy(buffer + written, piece_.data() + piece_at_, n);
            written += n;
            piece_at_ += n;
        }
        return written;
    }

    const ZipPart& part_;
    std::uint64_t position_ = 0;
    std::string piece_;
    std::size_t piece_at_ = 0;
    bool generated_all_ = false;
};

[[noreturn]] void fail(zip_t* archive, const std::string& what) {
    // The message is put together first, since the error text belongs to the archive that
    // zip_discard frees. Discarding drops all pending changes without writing them.
    const std::string message = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    throw std::runtime_error(message);
}

// Queues one part in the archive with its encryption and compression. On any error the archive is
// already discarded when the exception leaves, so the caller must not close it again.
void add_part(zip_t* archive, zip_flags_t add_flags, const ZipPart& part,
              std::vector<std::unique_ptr<PartSource>>& sources) {
    const bool streamed = part.run_length != 0 || part.generate;
    zip_source_t* source = nullptr;
    if (!streamed) {
        // The final 0 tells libzip not to free the buffer. It borrows the part's bytes, which
        // therefore must stay unchanged until zip_close.
        source = zip_source_buffer(archive, part.content.data(), part.content.size(), 0);
    } else {
        // Held by pointer because libzip keeps the address: the list may grow and move its
        // elements, but the objects stay where they are.
        sources.push_back(std::make_unique<PartSource>(part));
        source = zip_source_function(archive, PartSource::callback, sources.back().get());
    }
    if (!source) {
        fail(archive, part.name);
    }
    const zip_int64_t index =
        zip_file_add(archive, part.name.c_str(), source, add_flags | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // Once the part is added the source belongs to libzip; only after a failed add is it still
        // ours to free.
        zip_source_free(source);
        fail(archive, part.name);
    }
    if (!part.password.empty() &&
        zip_file_set_encryption(archive, index, ZIP_EM_AES_256, part.password.c_str()) != 0) {
        fail(archive, part.name);
    }
    // The fastest level keeps gigabyte runs quick to write.
    const zip_uint32_t level = part.run_length != 0 ? 1 : 6;
    if (zip_set_file_compression(archive, index, part.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 level) != 0) {
        fail(archive, part.name);
    }
}

// The s attribute of a cell: none for the default style 0.
std::string style_attribute(int style) {
    return style ? " s=\"" + std::to_string(style) + "\"" : "";
}

std::string relationship(const std::string& id, const std::string& type,
                         const std::string& target) {
    // The three values are inserted unescaped, so they must already be fit for an XML attribute.
    return "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
}

std::string relationships_xml(const std::string& entries) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"") +
           PACKAGE_RELATIONSHIPS + "\">" + entries + "</Relationships>";
}

// Opens the ZIP at path and adds the parts, with libzip's flags for each.
void add_parts(const QString& path, int open_flags, zip_flags_t add_flags,
               const std::vector<ZipPart>& parts) {
    int code = 0;
    zip_t* archive = zip_open(library_path(path).c_str(), open_flags, &code);
    if (!archive) {
        throw std::runtime_error("cannot open " + path.toStdString() + " (libzip error " +
                                 std::to_string(code) + ")");
    }
    std::vector<std::unique_ptr<PartSource>> sources;  // alive until zip_close
    for (const auto& part : parts) {
        add_part(archive, add_flags, part, sources);
    }
    // Adding only registers the parts. Their bytes are read, compressed and written here, so
    // errors from those steps show up now. A failed close leaves the archive open, which is why
    // fail() can still ask it for the error and discard it.
    if (zip_close(archive) != 0) {
        fail(archive, path.toStdString());
    }
}

}  // namespace

void write_zip(const QString& path, const std::vector<ZipPart>& parts) {
    // Truncating makes the file hold exactly these parts, even when an archive already stood at
    // the path.
    add_parts(path, ZIP_CREATE | ZIP_TRUNCATE, 0, parts);
}

void replace_zip_parts(const QString& path, const std::vector<ZipPart>& parts) {
    // Without the create flag the archive must exist. A part whose name is already there is
    // replaced, a new name is added, and the other parts stay.
    add_parts(path, 0, ZIP_FL_OVERWRITE, parts);
}

// Returns a part without a name, which the caller has to set. The counter lives in the generator:
// with count 2 the calls give the prologue, piece(0), piece(1) and the epilogue, and then false.
// With count 0 the epilogue follows the prologue directly.
ZipPart generated_part(std::string prologue, std::uint64_t count,
                       std::function<std::string(std::uint64_t)> piece, std::string epilogue) {
    ZipPart part;
    part.generate = [prologue = std::move(prologue), epilogue = std::move(epilogue),
                     piece = std::move(piece), count,
                     next = std::uint64_t{0}](std::string& out) mutable {
        if (next > count + 1) {
            return false;
        }
        out = next == 0 ? prologue : next <= count ? piece(next - 1) : epilogue;
        ++next;
        return true;
    };
    return part;
}

namespace {

constexpr std::uint32_t CENTRAL_HEADER = 0x02014b50;
constexpr std::uint32_t LOCAL_HEADER = 0x04034b50;

// Reads size bytes, at most 4, with the lowest byte first: 34 12 (hex) gives 0x1234. The cast to
// unsigned char keeps a byte from 0x80 up from being extended with sign bits.
std::uint32_t read_le(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

void write_le(QByteArray& bytes, qsizetype at, int size, std::uint32_t value) {
    for (int i = 0; i < size; ++i) {
        // The lowest byte goes first, and bits beyond the given size are dropped. Bytes are
        // replaced in place, so the length of the file does not change.
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

// Calls patch(bytes, central, local) with the offsets of the entry's central
// and local headers, then writes the file back.
template <class Patch>
void patch_entry(const QString& path, const std::string& name, Patch patch) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    QByteArray bytes = file.readAll();
    // Searches byte by byte for the central header. Its fixed part is 46 bytes long, and the bound
    // keeps those fields inside the file; the entry's name follows directly after them.
    for (qsizetype at = 0; at + 46 <= bytes.size(); ++at) {
        if (read_le(bytes, at, 4) != CENTRAL_HEADER) {
            continue;
        }
        const auto name_length = static_cast<qsizetype>(read_le(bytes, at + 28, 2));
        if (bytes.mid(at + 46, name_length).toStdString() != name) {
            // The signature may belong to another entry or occur by chance in the data, so the
            // name has to match too.
            continue;
        }
        const auto local = static_cast<qsizetype>(read_le(bytes, at + 42, 4));
        if (read_le(bytes, local, 4) != LOCAL_HEADER) {
            throw std::runtime_error(name + ": no local header");
        }
        patch(bytes, at, local);
        // Reading has left the position at the end. The patches keep the length, so writing from
        // the start covers the old content exactly.
        file.seek(0);
        file.write(bytes);
        return;
    }
    throw std::runtime_error(name + ": no such entry in " + path.toStdString());
}

}  // namespace

std::string read_zip_part(const QString& path, const std::string& name) {
    int code = 0;
    // The archive is only read, so discarding it loses nothing. The file handle below is declared
    // later and therefore closed first, while its archive still exists.
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
        zip_open(library_path(path).c_str(), ZIP_RDONLY, &code), &zip_discard);
    zip_stat_t stat;
    if (!archive || zip_stat(archive.get(), name.c_str(), 0, &stat) != 0) {
        throw std::runtime_error(name + ": no such part in " + path.toStdString());
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
        zip_fopen(archive.get(), name.c_str(), 0), &zip_fclose);
    std::string content(stat.size, '\0');
    // The buffer has the uncompressed size given by the entry, and a shorter read counts as a
    // failure.
    if (!file ||
        zip_fread(file.get(), content.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
        throw std::runtime_error(name + ": unreadable in " + path.toStdString());
    }
    return content;
}

void set_entry_method(const QString& path, const std::string& name, std::uint16_t method) {
    patch_entry(path, name, [method](QByteArray& bytes, qsizetype central, qsizetype local) {
        // The method is stored in both headers, at different offsets, and both are changed so that
        // they agree. The data itself is not compressed anew; only its label changes.
        write_le(bytes, central + 10, 2, method);
        write_le(bytes, local + 8, 2, method);
    });
}

void set_entry_sizes_to_zip64(const QString& path, const std::string& name) {
    patch_entry(path, name, [](QByteArray& bytes, qsizetype central, qsizetype local) {
        // In the ZIP format this value says that the true size stands in a ZIP64 extra field.
        // Compressed and uncompressed size are both set, in the central and in the local header,
        // and no extra field is added.
        write_le(bytes, central + 20, 4, 0xFFFFFFFF);
        write_le(bytes, central + 24, 4, 0xFFFFFFFF);
        write_le(bytes, local + 18, 4, 0xFFFFFFFF);
        write_le(bytes, local + 22, 4, 0xFFFFFFFF);
    });
}

std::string main_namespace(bool strict) {
    return namespaces(strict).main;
}

// Puts the sheets into the workbook in the order given and numbers them from 1: the first has the
// id rId1 and, as a worksheet, the part xl/worksheets/sheet1.xml. The same number links the
// workbook's entry, the relationship and the part, so the three must be built together.
std::vector<ZipPart> workbook_parts(const WorkbookFixture& fixture) {
    const Namespaces& ns = namespaces(fixture.strict);
    const std::string types = ns.types;
    std::string sheets;
    std::string workbook_relationships;
    std::vector<ZipPart> sheet_parts;
    for (std::size_t i = 0; i < fixture.sheets.size(); ++i) {
        const SheetFixture& sheet = fixture.sheets[i];
        const std::string number = std::to_string(i + 1);
        // Only the kind "chartsheet" has a folder of its own. The kind also ends the relationship
        // type, so it must be spelled as the format spells it.
        const std::string folder = sheet.kind == "chartsheet" ? "chartsheets" : "worksheets";
        sheets += "<sheet name=\"" + xml_escaped(sheet.name) + "\" sheetId=\"" + number +
                  "\" r:id=\"rId" + number + "\"" +
                  (sheet.state.empty() ? "" : " state=\"" + sheet.state + "\"") + "/>";
        // The target is relative to xl/, where the workbook lies, while the part's own name needs
        // the full path.
        workbook_relationships +=
            relationship("rId" + number, types + sheet.kind, folder + "/sheet" + number + ".xml");
        sheet_parts.push_back({"xl/" + folder + "/sheet" + number + ".xml", sheet.xml});
    }
    std::vector<ZipPart> parts = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
         "Extension=\"rels\" ContentType=\"application/"
         "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
         "ContentType=\"application/xml\"/></Types>"},
        {"_rels/.rels",
         relationships_xml(relationship("rId1", types + "officeDocument", "xl/workbook.xml"))},
        {"xl/workbook.xml",
         std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"") + ns.main +
             "\" xmlns:r=\"" + ns.relationships + "\">" + fixture.properties + "<sheets>" + sheets +
             "</sheets></workbook>"},
    };
    // Without shared strings both the part and its relationship are left out, and the same holds
    // for the styles below.
    if (!fixture.shared_strings.empty()) {
        workbook_relationships +=
            relationship("rIdStrings", types + "sharedStrings", "sharedStrings.xml");
        parts.push_back({"xl/sharedStrings.xml", fixture.shared_strings});
    }
    if (!fixture.styles.empty()) {
        workbook_relationships += relationship("rIdStyles", types + "styles", "styles.xml");
        parts.push_back({"xl/styles.xml", fixture.styles});
    }
    // Comes after the optional parts, because they add to the relationships as well.
    parts.push_back({"xl/_rels/workbook.xml.rels", relationships_xml(workbook_relationships)});
    parts.insert(parts.end(), sheet_parts.begin(), sheet_parts.end());
    return parts;
}

// The reference points into the vector, so it becomes invalid once parts are added or removed
// there.
ZipPart& part_named(std::vector<ZipPart>& parts, const std::string& name) {
    const auto found = std::find_if(parts.begin(), parts.end(),
                                    [&](const ZipPart& part) { return part.name == name; });
    if (found == parts.end()) {
        throw std::runtime_error("no part " + name);
    }
    return *found;
}

void write_workbook(const QString& path, const WorkbookFixture& fixture) {
    write_zip(path, workbook_parts(fixture));
}

void write_one_sheet(const QString& path, ZipPart sheet) {
    // The empty sheet only makes the workbook list one; its part is exchanged for the caller's
    // below. A name set by the caller is overwritten, so that the relationship leads to the part.
    std::vector<ZipPart> parts = workbook_parts({{{"Sheet1", ""}}});
    sheet.name = parts.back().name;  // the sheet's part comes last
    parts.back() = std::move(sheet);
    write_zip(path, parts);
}

std::string worksheet_xml(const std::string& sheet_data, bool strict) {
    // Start and end are also available separately, which suits the prologue and epilogue of a
    // generated part.
    return worksheet_start(strict) + sheet_data + worksheet_end();
}

std::string worksheet_start(bool strict) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" +
           main_namespace(strict) + "\"><sheetData>";
}

std::string worksheet_end() {
    return "</sheetData></worksheet>";
}

// Each entry is XML that goes inside an si element, not plain text, so the caller does any
// escaping. Cells refer to an entry by its position, counted from 0.
std::string shared_strings_xml(const std::vector<std::string>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"" + main_namespace() +
                      "\" count=\"" + std::to_string(entries.size()) + "\">";
    for (const auto& entry : entries) {
        xml += "<si>" + entry + "</si>";
    }
    return xml + "</sst>";
}

// A cell's style is a position in cell_format_ids: with {0, 14} a cell of style 1 gets number
// format 14. The format codes are inserted unescaped.
std::string styles_xml(const std::vector<NumberFormat>& custom_formats,
                       const std::vector<int>& cell_format_ids) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"" + main_namespace() + "\">";
    xml += "<numFmts count=\"" + std::to_string(custom_formats.size()) + "\">";
    for (const auto& format : custom_formats) {
        xml += "<numFmt numFmtId=\"" + std::to_string(format.id) + "\" formatCode=\"" +
               format.code + "\"/>";
    }
    xml += "</numFmts><cellXfs count=\"" + std::to_string(cell_format_ids.size()) + "\">";
    for (const int id : cell_format_ids) {
        xml += "<xf numFmtId=\"" + std::to_string(id) + "\" applyNumberFormat=\"1\"/>";
    }
    return xml + "</cellXfs></styleSheet>";
}

std::string text_cell(const std::string& reference, const std::string& text) {
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + xml_escaped(text) +
           "</t></is></c>";
}

// The number is given as text and written as it stands, so a test decides its exact spelling in
// the file.
std::string number_cell(const std::string& reference, const std::string& number, int style) {
    return "<c r=\"" + reference + "\"" + style_attribute(style) + "><v>" + number + "</v></c>";
}

std::string shared_string_cell(const std::string& reference, int index, int style) {
    return "<c r=\"" + reference + "\" t=\"s\"" + style_attribute(style) + "><v>" +
           std::to_string(index) + "</v></c>";
}

// Letters count from 1 and have no zero, hence the col - 1 in both places. Column 28 gives B from
// 27 % 26 = 1, then 27 / 26 = 1 gives A in front: AB. Column 26 is Z, and 0 gives an empty text.
std::string column_letters(std::uint32_t col) {
    std::string letters;
    for (; col > 0; col = (col - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (col - 1) % 26));
    }
    return letters;
}

std::string row_xml(int number, const std::string& cells) {
    return "<row r=\"" + std::to_string(number) + "\">" + cells + "</row>";
}

// Reads a sheet back through the program's own reader, keeping the cells in the order in which
// they are reported.
ReadSheet read_sheet(const QString& path, std::size_t index) {
    const xlsx::Workbook workbook(path);
    ReadSheet sheet;
    sheet.extent = workbook.read_cells(
        index, [&](std::uint32_t row, std::uint32_t col, const xlsx::CellValue& value) {
            sheet.cells.push_back({row, col, value});
        });
    return sheet;
}

}  // namespace hobong::test
