#include "app/xlsx/package.h"

#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "app/paths.h"
#include "app/xlsx/errors.h"
#include "app/xlsx/zip_directory.h"

namespace hobong::xlsx {

namespace {

constexpr std::array<unsigned char, 8> COMPOUND_FILE_MAGIC = {0xD0, 0xCF, 0x11, 0xE0,
                                                              0xA1, 0xB1, 0x1A, 0xE1};

// Looks at the file before libzip does, to tell a missing, unreadable,
// encrypted or merely damaged file from one that is no archive at all, and to
// refuse an archive whose directory alone would take long to open.
void check_file_start(const QString& path) {
    const std::string shown = path.toStdString();
    if (!QFileInfo::exists(path)) {
        fail(Fault::FileMissing, shown + ": no such file");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(Fault::FileUnreadable, shown + ": " + file.errorString().toStdString());
    }
    const QByteArray start = file.read(COMPOUND_FILE_MAGIC.size());
    if (start.isEmpty()) {
        fail(Fault::NotZip, shown + ": empty file");
    }
    if (start.size() == static_cast<qsizetype>(COMPOUND_FILE_MAGIC.size()) &&
        std::memcmp(start.constData(), COMPOUND_FILE_MAGIC.data(), start.size()) == 0) {
        fail(Fault::CompoundFile, shown + ": an OLE compound file, not a ZIP package");
    }
    if (const std::uint64_t entries = announced_entries(file); entries > MAX_ARCHIVE_ENTRIES) {
        fail(Fault::TooLarge, shown + ": the archive announces " + std::to_string(entries) +
                                  " entries, more than " + std::to_string(MAX_ARCHIVE_ENTRIES));
    }
}

bool starts_as_zip(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "PK";
}

[[noreturn]] void fail_open(const QString& path, int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string detail = path.toStdString() + ": " + zip_error_strerror(&error);
    zip_error_fini(&error);
    switch (code) {
        case ZIP_ER_NOENT:
            // libzip says so of a file that exists (checked first) when an
            // entry's size fields announce a ZIP64 record that isn't there.
            fail(QFileInfo::exists(path) ? Fault::Corrupt : Fault::FileMissing, detail);
        case ZIP_ER_MEMORY:
            fail(Fault::OutOfMemory, detail);
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
        case ZIP_ER_SEEK:
            fail(Fault::FileUnreadable, detail);
        case ZIP_ER_NOZIP:
            fail(starts_as_zip(path) ? Fault::Corrupt : Fault::NotZip, detail);
        default:
            fail(Fault::Corrupt, detail);
    }
}

struct FileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The fault of an entry that can't be opened or read, by libzip's error.
Fault entry_fault(int code) {
    switch (code) {
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD:
        case ZIP_ER_ENCRNOTSUPP:
            return Fault::Encrypted;
        case ZIP_ER_COMPNOTSUPP:
            return Fault::UnsupportedCompression;
        case ZIP_ER_MEMORY:
            return Fault::OutOfMemory;
        default:
            return Fault::Corrupt;
    }
}

// Reads one entry, never more than max_bytes of inflated data: the sizes a
// ZIP declares can lie, so only what actually comes out is counted.
class BoundedEntry {
public:
    BoundedEntry(zip_t* archive, std::uint64_t index, const std::string& name,
                 std::uint64_t max_bytes)
        : file_(zip_fopen_index(archive, index, 0)), name_(name), max_bytes_(max_bytes) {
        if (!file_) {
            fail(entry_fault(zip_error_code_zip(zip_get_error(archive))),
                 name + ": " + zip_strerror(archive));
        }
    }

    std::uint64_t total() const { return total_; }

    std::size_t read(char* buffer, std::size_t capacity) {
        // One byte beyond the bound is asked for, so that an oversized part shows.
        const std::uint64_t wanted = std::min<std::uint64_t>(capacity, max_bytes_ - total_ + 1);
        const zip_int64_t got = zip_fread(file_.get(), buffer, wanted);
        if (got < 0) {
            fail(entry_fault(zip_error_code_zip(zip_file_get_error(file_.get()))),
                 name_ + ": " + zip_file_strerror(file_.get()));
        }
        total_ += static_cast<std::uint64_t>(got);
        if (total_ > max_bytes_) {
            fail(Fault::TooLarge,
                 name_ + ": inflates to more than " + std::to_string(max_bytes_) + " bytes");
        }
        return static_cast<std::size_t>(got);
    }

private:
    std::unique_ptr<zip_file_t, FileClose> file_;
    const std::string& name_;
    std::uint64_t max_bytes_;
    std::uint64_t total_ = 0;
};

}  // namespace

std::string normalized_part_name(std::string_view name) {
    std::string result;
    result.reserve(name.size());
    for (const char c : name) {
        if (c == '\\') {
            result += '/';
        } else if (c >= 'A' && c <= 'Z') {
            result += static_cast<char>(c - 'A' + 'a');
        } else {
            result += c;
        }
    }
    result.erase(0, result.find_first_not_of('/'));
    return result;
}

Package::Package(const QString& path, const PartLimits& limits) : limits_(limits) {
    check_file_start(path);
    int code = ZIP_ER_OK;
    archive_.reset(zip_open(library_path(path).c_str(), ZIP_RDONLY, &code));
    if (!archive_) {
        fail_open(path, code);
    }
    const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (const char* name = zip_get_name(archive_.get(), i, 0)) {
            // The first of two entries that differ only in case wins.
            index_by_name_.try_emplace(normalized_part_name(name), i);
        }
    }
}

void Package::Discard::operator()(zip* archive) const {
    zip_discard(archive);
}

bool Package::contains(std::string_view part_name) const {
    return index_by_name_.count(normalized_part_name(part_name)) > 0;
}

void Package::parse(const std::string& part_name, PartKind kind, XmlHandler& handler) const {
    const auto found = index_by_name_.find(normalized_part_name(part_name));
    if (found == index_by_name_.end()) {
        fail(Fault::Corrupt, part_name + ": the part is missing");
    }
    const bool sheet = kind == PartKind::Sheet;
    BoundedEntry entry(archive_.get(), found->second, part_name,
                       sheet ? limits_.sheet - sheet_bytes_ : limits_.of(kind));
    const std::uint64_t elements = parse_xml(
        part_name,
        [&entry](char* buffer, std::size_t capacity) { return entry.read(buffer, capacity); },
        handler, limits_.elements - elements_);
    elements_ += elements;
    if (sheet) {
        sheet_bytes_ += entry.total();
    }
}

}  // namespace hobong::xlsx
