#include "app/xlsx/zip_directory.h"

#include <QByteArray>
#include <algorithm>
#include <string_view>

namespace hobong::xlsx {

namespace {

// The records' layouts (APPNOTE 4.3.14 to 4.3.16), as far as they are read.
constexpr std::string_view END_SIGNATURE = "PK\x05\x06";
constexpr qint64 END_LENGTH = 22;
constexpr qint64 END_ENTRIES_ON_DISK = 8;  // two bytes each
constexpr qint64 END_ENTRIES = 10;
constexpr qint64 MAX_COMMENT_LENGTH = 0xFFFF;

constexpr std::string_view ZIP64_LOCATOR_SIGNATURE = "PK\x06\x07";
constexpr qint64 ZIP64_LOCATOR_LENGTH = 20;
constexpr qint64 ZIP64_LOCATOR_END_OFFSET = 8;  // eight bytes

constexpr std::string_view ZIP64_END_SIGNATURE = "PK\x06\x06";
constexpr qint64 ZIP64_END_ENTRIES_ON_DISK = 24;  // eight bytes each
constexpr qint64 ZIP64_END_ENTRIES = 32;
constexpr qint64 ZIP64_END_READ_LENGTH = 40;

std::uint64_t little_endian(const QByteArray& bytes, qint64 at, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

bool has_signature(const QByteArray& bytes, qint64 at, std::string_view signature) {
    return at >= 0 && at + static_cast<qint64>(signature.size()) <= bytes.size() &&
           std::string_view(bytes.constData() + at, signature.size()) == signature;
}

// The entries of the ZIP64 end record at offset, or 0 when there is none.
std::uint64_t zip64_entries(QIODevice& file, std::uint64_t offset) {
    if (offset > static_cast<std::uint64_t>(file.size()) ||
        !file.seek(static_cast<qint64>(offset))) {
        return 0;
    }
    const QByteArray record = file.read(ZIP64_END_READ_LENGTH);
    if (record.size() < ZIP64_END_READ_LENGTH || !has_signature(record, 0, ZIP64_END_SIGNATURE)) {
        return 0;
    }
    return std::max(little_endian(record, ZIP64_END_ENTRIES_ON_DISK, 8),
                    little_endian(record, ZIP64_END_ENTRIES, 8));
}

}  // namespace

std::uint64_t announced_entries(QIODevice& file) {
    const qint64 size = file.size();
    const qint64 tail_length =
        std::min(size, MAX_COMMENT_LENGTH + END_LENGTH + ZIP64_LOCATOR_LENGTH);
    if (!file.seek(size - tail_length)) {
        return 0;
    }
    const QByteArray tail = file.read(tail_length);
    std::uint64_t most = 0;
    // Every place an end record may start: the archive comment can hold the
    // signature too, and libzip weighs each candidate.
    for (qint64 at = tail.indexOf(END_SIGNATURE.data()); at >= 0 && at + END_LENGTH <= tail.size();
         at = tail.indexOf(END_SIGNATURE.data(), at + 1)) {
        most = std::max({most, little_endian(tail, at + END_ENTRIES_ON_DISK, 2),
                         little_endian(tail, at + END_ENTRIES, 2)});
        const qint64 locator = at - ZIP64_LOCATOR_LENGTH;
        if (has_signature(tail, locator, ZIP64_LOCATOR_SIGNATURE)) {
            most = std::max(
                most,
                zip64_entries(file, little_endian(tail, locator + ZIP64_LOCATOR_END_OFFSET, 8)));
        }
    }
    return most;
}

}  // namespace hobong::xlsx
