/*
 * Turns a code address in the running program into the name of the function around it. The first
 * look-up maps the executable from disk and walks its COFF symbol table into a list of function
 * starts, sorted and kept for the life of the process. A look-up subtracts the module's load
 * address, so the result does not depend on where the system placed the image, then bisects the
 * list. A file that cannot be opened, mapped or recognised leaves the list empty and the image
 * size 0, which turns every address away.
 */
#include "app/executable_symbols.h"

#include <windows.h>

#include <QFile>
#include <algorithm>
#include <boost/core/demangle.hpp>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/paths.h"

namespace hobong {

namespace {

struct Function {
    std::uint32_t start;  // relative to the image base
    std::string name;
};

// The PE/COFF layout: the offsets of the fields read here.
constexpr std::size_t PE_OFFSET_AT = 0x3c;
constexpr std::uint32_t PE_SIGNATURE = 0x00004550;  // "PE\0\0"
constexpr std::size_t COFF_HEADER_SIZE = 20;
constexpr std::size_t IMAGE_SIZE_AT = 56;  // in the optional header
constexpr std::size_t SECTION_HEADER_SIZE = 40;
constexpr std::size_t SECTION_ADDRESS_AT = 12;
constexpr std::size_t SYMBOL_SIZE = 18;
constexpr std::uint16_t FUNCTION_TYPE = 0x20;
constexpr std::uint8_t EXTERNAL_CLASS = 2;
constexpr std::uint8_t STATIC_CLASS = 3;
constexpr std::size_t MAX_NAME_LENGTH = 4096;

// Little-endian fields of the mapped file; reads past its end give 0, so a
// damaged file yields no names rather than a crash.
class Image {
public:
    Image(const uchar* data, qint64 size) : _data(data), _size(static_cast<std::uint64_t>(size)) {}

    template <class T>
    T at(std::uint64_t offset) const {
        T value{};
        if (offset + sizeof(T) <= _size) {
            // Copied rather than read through a cast pointer: symbol entries are 18 bytes long, so
            // their fields are often unaligned.
            std::memcpy(&value, _data + offset, sizeof(T));
        }
        return value;
    }

    // The NUL-terminated text at offset, at most max_length characters long.
    std::string text(std::uint64_t offset, std::size_t max_length) const {
        if (offset >= _size) {
            return {};
        }
        const auto* start = reinterpret_cast<const char*>(_data + offset);
        const std::size_t available = std::min<std::uint64_t>(max_length, _size - offset);
        // The bound matters for short names, which have no NUL when they fill all 8 bytes.
        return std::string(start, strnlen(start, available));
    }

private:
    const uchar* _data;
    std::uint64_t _size;
};

// The executable's function symbols by start address, and its size in memory.
struct Symbols {
    std::vector<Function> functions;
    std::uint32_t image_size = 0;
};

Symbols read_symbols(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The mapping ends with file, so names are copied into strings and image must not outlive this
    // function.
    const uchar* data = file.map(0, file.size());
    if (data == nullptr) {
        return {};
    }
    const Image image(data, file.size());
    const auto pe = image.at<std::uint32_t>(PE_OFFSET_AT);
    if (image.at<std::uint32_t>(pe) != PE_SIGNATURE) {
        return {};
    }
    const std::uint64_t coff = pe + 4;
    const auto section_count = image.at<std::uint16_t>(coff + 2);
    const auto symbols = image.at<std::uint32_t>(coff + 8);
    const auto symbol_count = image.at<std::uint32_t>(coff + 12);
    const std::uint64_t optional = coff + COFF_HEADER_SIZE;
    const std::uint64_t sections = optional + image.at<std::uint16_t>(coff + 16);
    // The string table follows the last symbol: 10 symbols at 1000 put it at 1180.
    const std::uint64_t strings = symbols + std::uint64_t(symbol_count) * SYMBOL_SIZE;

    Symbols found;
    found.image_size = image.at<std::uint32_t>(optional + IMAGE_SIZE_AT);
    // A table offset of 0 means no symbols; the image size is still returned.
    for (std::uint32_t i = 0; symbols != 0 && i < symbol_count;) {
        const std::uint64_t entry = symbols + std::uint64_t(i) * SYMBOL_SIZE;
        const auto section = image.at<std::int16_t>(entry + 12);
        const auto storage_class = image.at<std::uint8_t>(entry + 16);
        // Section numbers start at 1; zero and negative ones mark symbols that lie in no section,
        // hence the signed read.
        if (image.at<std::uint16_t>(entry + 14) == FUNCTION_TYPE && section >= 1 &&
            section <= section_count &&
            (storage_class == EXTERNAL_CLASS || storage_class == STATIC_CLASS)) {
            // A long name lies in the string table, a short one in the entry.
            const std::string name =
                image.at<std::uint32_t>(entry) == 0
                    ? image.text(strings + image.at<std::uint32_t>(entry + 4), MAX_NAME_LENGTH)
                    : image.text(entry, 8);
            // A symbol's value counts from its section: 0x250 in a section at 0x1000 gives the
            // start 0x1250.
            const auto section_start = image.at<std::uint32_t>(
                sections + std::uint64_t(section - 1) * SECTION_HEADER_SIZE + SECTION_ADDRESS_AT);
            found.functions.push_back({section_start + image.at<std::uint32_t>(entry + 8), name});
        }
        i += 1 + image.at<std::uint8_t>(entry + 17);  // and its auxiliary entries
    }
    std::sort(found.functions.begin(), found.functions.end(),
              [](const Function& a, const Function& b) { return a.start < b.start; });
    return found;
}

}  // namespace

std::string executable_function_at(const void* address) {
    // Read once, on the first trace.
    static const Symbols symbols = read_symbols(executable_path());
    const auto base = reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    // Past this check the offset is below a 32-bit size, so the cast below loses nothing.
    if (at < base || at - base >= symbols.image_size) {
        return {};
    }
    const auto offset = static_cast<std::uint32_t>(at - base);
    // Finds the first start beyond the offset; the function before it is the answer. With starts
    // 0x1000 and 0x1250, both 0x1250 and 0x1300 give the second. No lengths are kept, so a
    // function counts as reaching to the next start.
    const auto after = std::upper_bound(
        symbols.functions.begin(), symbols.functions.end(), offset,
        [](std::uint32_t value, const Function& function) { return value < function.start; });
    if (after == symbols.functions.begin()) {
        return {};
    }
    return boost::core::demangle(std::prev(after)->name.c_str());
}

}  // namespace hobong
