// Files that are no readable workbook, and hostile ones: each fails with the
// clerk's message, quickly and without exhausting memory.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
// windows.h first
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <QFile>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string_view>

#include "app/xlsx/workbook_part.h"
#include "app/xlsx/xml.h"
#include "app/xlsx/zip_directory.h"
#include "tests/support/file_bytes.h"
#include "tests/support/hash_collisions.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xlsx_builder.h"

namespace hobong::xlsx {
namespace {

using test::number_cell;
using test::row_xml;
using test::worksheet_xml;

// The tests write a broken or oversized package to one temporary file, open it with Workbook and
// compare the ReadError message, and often its detail, with the expected one. Most packages start
// from a valid set of parts in which one thing is then changed. Package structure, relationships
// and shared strings are checked while a Workbook is constructed, but a sheet is parsed only by
// read_cells, so sheet faults go through read_first_sheet. Tests of size limits check both the
// bound itself and one unit beyond it, and some also check the peak memory of the process.
const QString NOT_XLSX = QStringLiteral("엑셀 파일(.xlsx)로 열 수 없습니다.");
const QString NOT_WORKBOOK = QStringLiteral("엑셀 통합문서가 들어 있지 않은 파일입니다.");
const QString CORRUPT = QStringLiteral("파일이 손상되어 읽을 수 없습니다.");
const QString TOO_LARGE = QStringLiteral("파일의 내용이 너무 커서 읽을 수 없습니다.");

constexpr std::uint64_t GIB = std::uint64_t{1} << 30;

// The ReadError that call throws; fails the test when it throws none.
ReadError error_of(const std::function<void()>& call) {
    // Only ReadError is turned into a result. An exception of another type passes through and
    // makes the test fail under GoogleTest.
    try {
        call();
    } catch (const ReadError& error) {
        return error;
    }
    // ADD_FAILURE is used because FAIL works only in functions that return void. The test goes on
    // with an empty error, so its comparison of messages normally fails as well.
    ADD_FAILURE() << "no ReadError thrown";
    return ReadError({}, {});
}

// The cells are thrown away, but the sheet part is still parsed, which is what brings its faults
// to light.
void read_first_sheet(const QString& path, const PartLimits& limits = {}) {
    Workbook(path, limits).read_cells(0, [](auto, auto, const CellValue&) {});
}

// This is the high-water mark of the whole process and never goes down. A check against it also
// covers the tests that ran earlier in the same process, so a test that needs much memory can make
// a later one fail.
long peak_memory_mib() {
#if defined(_WIN32)
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    // Windows counts in bytes, and a shift by 20 gives MiB.
    return static_cast<long>(counters.PeakWorkingSetSize >> 20);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
#endif
}

// Each test gets its own directory and writes to one fixed path in it, so a later write replaces
// the earlier package. The derived fixtures below use the same path.
class FaultsTest : public ::testing::Test {
protected:
    QString path() const { return dir_.file("book.xlsx"); }

    void write_bytes(const QByteArray& bytes) const { test::write_bytes(path(), bytes); }

    // A one-sheet workbook whose sheet part is given whole.
    void write_sheet(test::ZipPart sheet) const { test::write_one_sheet(path(), sheet); }

    test::TempDir dir_;
};

TEST_F(FaultsTest, MissingFileIsNamedAsSuch) {
    EXPECT_EQ(error_of([&] { Workbook{path()}; }).message(),
              QStringLiteral("파일을 찾을 수 없습니다."));
}

TEST_F(FaultsTest, EmptyOrTextFileIsNoXlsx) {
    // Neither zero bytes nor plain text is a ZIP archive, and both must give the same message. The
    // detail must not be empty either, as the message alone does not say what was found.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("name,salary\n관장,3000000\n")}) {
        write_bytes(bytes);
        const ReadError error = error_of([&] { Workbook{path()}; });
        EXPECT_EQ(error.message(), NOT_XLSX) << bytes.toStdString();
        EXPECT_FALSE(error.detail().empty());
    }
}

TEST_F(FaultsTest, CompoundFileIsTakenForEncryptedOrOldFormat) {
    // The first eight bytes are the compound file signature, and 8 + 504 = 512 bytes fill one
    // header. Old .xls files and encrypted .xlsx files share this container, which is why the
    // message names both possibilities.
    write_bytes(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    EXPECT_EQ(error_of([&] { Workbook{path()}; }).message(),
              QStringLiteral("암호가 걸린 파일이거나 예전 형식(.xls)의 파일이라 열 수 없습니다. "
                             "암호를 풀거나 .xlsx 형식으로 다시 저장해 주세요."));
}

TEST_F(FaultsTest, TruncatedZipIsCorrupt) {
    test::write_workbook(path(), {{{"Sheet1", worksheet_xml(row_xml(1, number_cell("A1", "1")))}}});
    QFile file(path());
    // A ZIP archive is read from its end record, which takes 22 bytes at the tail when it has no
    // comment. Cutting 30 bytes removes it, while the start of the file still looks like a ZIP, so
    // the answer is damage and not a wrong file type.
    ASSERT_TRUE(file.resize(file.size() - 30));
    EXPECT_EQ(error_of([&] { Workbook{path()}; }).message(), CORRUPT);
}

TEST_F(FaultsTest, DamagedPartDataIsCorrupt) {
    // Digits that barely compress make the sheet most of the file, so its
    // middle byte lies inside the sheet's deflated data.
    std::string digits;
    // The unsigned arithmetic wraps at 32 bits, so the digits are the same on every run and
    // platform. They begin with 1 and then 0, the last digit of 1103527590.
    for (std::uint32_t x = 1; digits.size() < 200000; x = x * 1103515245u + 12345u) {
        digits += std::to_string(x % 10);
    }
    // Inside an XML comment the digits leave the sheet well formed, so the flipped byte is the
    // only fault.
    write_sheet({"", worksheet_xml("<!--" + digits + "-->")});
    QByteArray bytes = test::read_bytes(path());
    // XOR with a nonzero mask is certain to change the byte, whereas a fixed value might equal the
    // one already there.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);
    test::write_bytes(path(), bytes);
    EXPECT_EQ(error_of([&] { read_first_sheet(path()); }).message(), CORRUPT);
}

TEST_F(FaultsTest, PackagesWithoutAWorkbookAreNoWorkbook) {
    const std::string word_document =
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>";
    const std::string to_document =
        test::workbook_parts({{{"S", ""}}})[1].content;  // _rels/.rels naming xl/workbook.xml
    // The cases fail one step later each time: no package relationships, relationships whose
    // target is absent, and a target that exists but has the root element of another kind of
    // document.
    const struct {
        const char* name;
        std::vector<test::ZipPart> parts;
    } cases[] = {
        {"any zip", {{"hello.txt", "hello"}}},
        {"relationships to nothing", {{"_rels/.rels", to_document}}},
        {"a word document", {{"_rels/.rels", to_document}, {"xl/workbook.xml", word_document}}},
    };
    for (const auto& c : cases) {
        test::write_zip(path(), c.parts);
        EXPECT_EQ(error_of([&] { Workbook{path()}; }).message(), NOT_WORKBOOK) << c.name;
    }
}

TEST_F(FaultsTest, WorkbookWithoutItsRelationshipsIsCorrupt) {
    auto parts = test::workbook_parts({{{"Sheet1", worksheet_xml("")}}});
    // The package still leads to a workbook part, but the sheets listed in it can no longer be
    // resolved to parts. That counts as damage and not as a file without a workbook.
    std::erase_if(parts, [](const auto& p) { return p.name == "xl/_rels/workbook.xml.rels"; });
    test::write_zip(path(), parts);
    EXPECT_EQ(error_of([&] { Workbook{path()}; }).message(), CORRUPT);
}

TEST_F(FaultsTest, MalformedWorkbookPartIsCorrupt) {
    auto parts = test::workbook_parts({{{"Sheet1", worksheet_xml("")}}});
    std::string& workbook = test::part_named(parts, "xl/workbook.xml").content;
    // The beginning of the part still shows a workbook, so the answer is CORRUPT and not
    // NOT_WORKBOOK.
    workbook.resize(workbook.size() - 12);  // cut short
    test::write_zip(path(), parts);
    EXPECT_EQ(error_of([&] { Workbook{path()}; }).message(), CORRUPT);
}

TEST_F(FaultsTest, MalformedSheetXmlIsCorruptWithItsPartAndLine) {
    write_sheet({"", worksheet_xml("<row r=\"1\">\n<c r=\"A1\"><v>1</c></row>")});
    const Workbook workbook(path());  // the sheet is only parsed when read
    // The workbook is constructed outside error_of, so the test also fails if the broken sheet
    // already stops the file from opening.
    const ReadError error =
        error_of([&] { workbook.read_cells(0, [](auto, auto, const auto&) {}); });
    EXPECT_EQ(error.message(), CORRUPT);
    EXPECT_NE(error.detail().find("xl/worksheets/sheet1.xml, line 2"), std::string::npos)
        << error.detail();
}

TEST_F(FaultsTest, EntityExpansionIsRefusedAtTheDoctype) {
    std::string entities = "<!ENTITY a0 \"lol\">";
    // Each entity repeats the one before it ten times, so a9 would expand to 10^9 copies of "lol",
    // about 3 GB, from a few hundred bytes of declarations.
    for (int i = 1; i < 10; ++i) {
        const std::string previous = "&a" + std::to_string(i - 1) + ";";
        entities += "<!ENTITY a" + std::to_string(i) + " \"" + previous + previous + previous +
                    previous + previous + previous + previous + previous + previous + previous +
                    "\">";
    }
    write_sheet({"", "<?xml version=\"1.0\"?><!DOCTYPE worksheet [" + entities +
                         "]><worksheet xmlns=\"" + test::main_namespace() +
                         "\"><sheetData><row><c t=\"inlineStr\"><is><t>&a9;</t></is></c></row>"
                         "</sheetData></worksheet>"});
    const ReadError error = error_of([&] { read_first_sheet(path()); });
    EXPECT_EQ(error.message(), CORRUPT);
    // CORRUPT alone would also fit a failure during expansion. The word DOCTYPE in the detail
    // shows that the declaration itself was refused.
    EXPECT_NE(error.detail().find("DOCTYPE"), std::string::npos) << error.detail();
}

TEST_F(FaultsTest, DeepNestingIsRefused) {
    std::string nested;
    // The elements are never closed, so without a limit on depth the parser would have to keep
    // track of all 100,000.
    for (int i = 0; i < 100000; ++i) {
        nested += "<a>";
    }
    write_sheet({"", worksheet_xml(nested)});
    const ReadError error = error_of([&] { read_first_sheet(path()); });
    EXPECT_EQ(error.message(), CORRUPT);
    // The unclosed elements alone would make the sheet malformed, so the detail must show that the
    // depth was the reason.
    EXPECT_NE(error.detail().find("nested"), std::string::npos) << error.detail();
}

TEST_F(FaultsTest, OversizedTagIsRefusedBeforeItIsHeldWhole) {
    const std::string sheet = worksheet_xml(row_xml(1, "<c r=\"A1\"><v>1</v></c>"));
    // The run of 64 MiB is put in front of the r attribute, inside the c start tag. That makes one
    // single tag huge, which a parser that gathers whole tags would have to buffer.
    write_sheet({"", sheet, 64 << 20, sheet.find("r=\"A1\"")});
    const ReadError error = error_of([&] { read_first_sheet(path()); });
    EXPECT_EQ(error.message(), CORRUPT);
    EXPECT_LT(peak_memory_mib(), 512);
}

// Blanks compress some thousand to one. A sheet of them up to the bound is
// streamed through, the cell that holds them skipped; a gigabyte of them is
// refused once the bound is read, without holding any of it.
TEST_F(FaultsTest, HighlyCompressedSheetIsStreamedWithoutHoldingIt) {
    const std::string sheet =
        worksheet_xml(row_xml(1, "<c r=\"A1\"><v>1</v></c>") + row_xml(2, number_cell("A2", "2")));
    // The run is shortened by the size of the sheet, so the part is exactly as long as the bound
    // allows. It sits inside the value of A1, and for that reason A1 is the cell that is skipped.
    write_sheet({"", sheet, PartLimits{}.sheet - sheet.size(), sheet.find("1</v>")});
    const auto read = test::read_sheet(path());
    ASSERT_EQ(read.cells.size(), 1u);
    // A2 comes after the long run, so reading it shows that the parser went on correctly past the
    // skipped cell.
    EXPECT_EQ(read.cells[0].value.number, 2);
    EXPECT_EQ(read.extent.last_row, 2u);

    // With a full GiB added to the sheet, the part is well beyond the bound used above.
    write_sheet({"", sheet, GIB, sheet.find("1</v>")});
    // Makes sure that the package is small on disk, so that the refusal below comes from the
    // unpacked size.
    ASSERT_LT(QFile(path()).size(), 8 << 20);
    EXPECT_EQ(error_of([&] { read_first_sheet(path()); }).message(), TOO_LARGE);
    EXPECT_LT(peak_memory_mib(), 512);
}

// A one-sheet workbook whose shared strings part is `strings`.
std::vector<test::ZipPart> parts_with_shared_strings(test::ZipPart strings) {
    // A1 refers to shared string 0, so the sheet really depends on the part that is put in.
    test::WorkbookFixture fixture(
        {{"Sheet1", worksheet_xml(row_xml(1, test::shared_string_cell("A1", 0)))}});
    fixture.shared_strings = "<sst/>";  // replaced, but named in the relationships
    auto parts = test::workbook_parts(fixture);
    strings.name = "xl/sharedStrings.xml";
    // The whole ZipPart is replaced, with its run and not just its content. The name has to be set
    // first because callers leave it empty.
    test::part_named(parts, strings.name) = strings;
    return parts;
}

TEST_F(FaultsTest, HighlyCompressedSharedStringsAreTooLarge) {
    test::ZipPart strings{"", test::shared_strings_xml({"<t>a</t>"}), GIB};
    // The run goes into the text of the only entry, so the part stays well formed and its size is
    // the only fault.
    strings.run_at = strings.content.find("a</t>");
    test::write_zip(path(), parts_with_shared_strings(strings));
    // Shared strings are read while the workbook is opened, so the constructor alone must throw.
    const ReadError error = error_of([&] { Workbook{path()}; });
    EXPECT_EQ(error.message(), TOO_LARGE);
    EXPECT_LT(peak_memory_mib(), 512);
}

TEST_F(FaultsTest, DamagedSizeFieldIsDamagedNotMissing) {
    test::write_workbook(path(), {{{"Sheet1", worksheet_xml(row_xml(1, number_cell("A1", "1")))}}});
    test::set_entry_sizes_to_zip64(path(), "xl/worksheets/sheet1.xml");
    const ReadError error = error_of([&] { read_first_sheet(path()); });
    // The sheet still has its entry in the archive directory, so it must be reported as damaged
    // and not as absent.
    EXPECT_EQ(error.message(), CORRUPT);
    EXPECT_FALSE(error.detail().empty());
}

// A workbook padded with empty entries up to `entries` in all.
std::vector<test::ZipPart> workbook_of_entries(std::uint64_t entries) {
    auto parts =
        test::workbook_parts({{{"Sheet1", worksheet_xml(row_xml(1, number_cell("A1", "1")))}}});
    while (parts.size() < entries) {
        // The number in the name is the current count of parts, which grows with each round, so no
        // padding name occurs twice.
        test::ZipPart padding{"xl/media/image" + std::to_string(parts.size()) + ".png", ""};
        padding.stored = true;
        parts.push_back(std::move(padding));
    }
    return parts;
}

TEST_F(FaultsTest, ArchiveOfFarMoreEntriesThanAWorkbookHasIsRefusedBeforeItsDirectoryIsRead) {
    test::write_zip(path(), workbook_of_entries(MAX_ARCHIVE_ENTRIES));
    // The largest permitted archive must not only open but also deliver its sheet.
    EXPECT_NO_THROW(read_first_sheet(path()));
    test::write_zip(path(), workbook_of_entries(MAX_ARCHIVE_ENTRIES + 1));
    const ReadError error = error_of([&] { Workbook{path()}; });
    EXPECT_EQ(error.message(), TOO_LARGE);
    // The message is the same as for an oversized part, so the detail must show that the number of
    // entries was the reason.
    EXPECT_NE(error.detail().find("entries"), std::string::npos) << error.detail();
}

// The workbook's one sheet listed `entries` times, its part under a name of
// 64,000 bytes.
std::vector<test::ZipPart> one_sheet_listed(std::size_t entries) {
    const std::string folder(64'000, 'f');
    auto parts =
        test::workbook_parts({{{"Sheet1", worksheet_xml(row_xml(1, number_cell("A1", "1")))}}});
    // The part name and the relationship target must change together, or the sheet would not be
    // found. The target is relative to the xl folder and therefore lacks that prefix.
    test::part_named(parts, "xl/worksheets/sheet1.xml").name = "xl/" + folder + "/sheet1.xml";
    std::string& relationships = test::part_named(parts, "xl/_rels/workbook.xml.rels").content;
    const std::string target = "worksheets/sheet1.xml";
    relationships.replace(relationships.find(target), target.size(), folder + "/sheet1.xml");
    std::string& workbook = test::part_named(parts, "xl/workbook.xml").content;
    const std::size_t start = workbook.find("<sheet ");
    // find gives the position of "/>", and the 2 adds its own length, so the copied piece is the
    // complete sheet element.
    const std::size_t length = workbook.find("/>", start) + 2 - start;
    std::string listed;
    for (std::size_t i = 0; i < entries; ++i) {
        // Each copy keeps the same name and relationship id, so all the listed sheets lead to one
        // part.
        listed.append(workbook, start, length);
    }
    workbook.replace(start, length, listed);
    return parts;
}

TEST_F(FaultsTest, SheetListedOverAndOverIsKeptOnceAndBounded) {
    test::write_zip(path(), one_sheet_listed(MAX_SHEETS));
    {
        // The inner block ends the life of this workbook before the same file is written again
        // below.
        const Workbook workbook(path());
        ASSERT_EQ(workbook.sheets().size(), MAX_SHEETS);
        std::size_t cells = 0;
        // Reading the last listed sheet shows that repeated entries can be used and are not merely
        // counted.
        workbook.read_cells(MAX_SHEETS - 1, [&](auto, auto, const CellValue&) { ++cells; });
        EXPECT_EQ(cells, 1u);
    }
    EXPECT_LT(peak_memory_mib(), 512);  // a copy of the part name per entry takes 640 MB
    test::write_zip(path(), one_sheet_listed(MAX_SHEETS + 1));
    EXPECT_EQ(error_of([&] { Workbook{path()}; }).message(), TOO_LARGE);
}

// A one-sheet workbook whose relationships also name a picture by each id.
std::vector<test::ZipPart> workbook_with_relationships(const std::vector<std::string>& ids) {
    auto parts =
        test::workbook_parts({{{"Sheet1", worksheet_xml(row_xml(1, number_cell("A1", "1")))}}});
    std::string pictures;
    for (const std::string& id : ids) {
        // All the added relationships share one type and one target, so the id is the only thing
        // that differs between them.
        pictures += "<Relationship Id=\"" + id +
                    "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships/image\" Target=\"media/image1.png\"/>";
    }
    std::string& relationships = test::part_named(parts, "xl/_rels/workbook.xml.rels").content;
    // Inserted before the last end tag, the pictures come after the relationships the workbook
    // needs, which stay as they are.
    relationships.insert(relationships.rfind("</Relationships>"), pictures);
    return parts;
}

TEST_F(FaultsTest, RelationshipIdsChosenToCollideInAHashCostNoMoreThanOthers) {
    constexpr std::size_t IDS = 32'768;
    const std::vector<std::string> colliding = test::std_hash_colliding_keys(IDS);
    // The keys collide only under the hash function they were made for. Where the standard library
    // uses another one, the comparison would show nothing, so the test is skipped.
    const std::size_t hash = std::hash<std::string_view>{}(colliding.front());
    if (!std::all_of(colliding.begin(), colliding.end(), [&](const std::string& id) {
            return std::hash<std::string_view>{}(id) == hash;
        })) {
        GTEST_SKIP() << "this standard library hashes byte strings otherwise";
    }
    // The same characters with the halves swapped: ids of ordinary hashes.
    std::vector<std::string> ordinary;
    for (const std::string& id : colliding) {
        // Swapping the halves keeps the number, length and characters of the ids, so both files
        // take the same work to parse and differ only in how the ids hash.
        ordinary.push_back(id.substr(16) + id.substr(0, 16));
    }
    const auto seconds_to_open = [&](const std::vector<std::string>& ids) {
        test::write_zip(path(), workbook_with_relationships(ids));
        // The start value is larger than any real run. Taking the fastest of three runs filters
        // out delays caused by other work on the machine.
        double fastest = 1e9;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            const Workbook workbook(path());
            fastest = std::min(
                fastest,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return fastest;
    };
    const double ordinary_seconds = seconds_to_open(ordinary);
    const double colliding_seconds = seconds_to_open(colliding);
    // The limit is a ratio, so it holds on slow and fast machines alike. If all 32,768 ids fell
    // into one hash chain, inserting them would take about 32,768^2 / 2, or 537 million,
    // comparisons, far more than three times the ordinary cost.
    EXPECT_LT(colliding_seconds, 3 * ordinary_seconds)
        << colliding_seconds << " s against " << ordinary_seconds << " s";
}

// Little-endian bytes of value, `size` of them.
QByteArray little_endian(std::uint64_t value, int size) {
    QByteArray bytes;
    // Each round takes the lowest byte and shifts it out, so 0x0102 with size 2 gives 02 and then
    // 01. Sizes beyond the value are filled with zero bytes.
    for (int i = 0; i < size; ++i, value >>= 8) {
        bytes += static_cast<char>(value & 0xFF);
    }
    return bytes;
}

TEST_F(FaultsTest, Zip64EndRecordAnnouncingBillionsOfEntriesIsTooLarge) {
    // The ZIP64 end record, its locator and the classic end record, which
    // leaves the count to the ZIP64 record: no directory follows.
    const std::uint64_t entries = std::uint64_t{1} << 32;
    // The 44 is the number of bytes that follow the size field: 2 + 2 + 8 + 4 * 8. The count of
    // 2^32 is chosen to need more than 32 bits: cut down to 32 bits it would be 0, and the archive
    // would look empty.
    const QByteArray zip64_end = "PK\x06\x06" + little_endian(44, 8) + little_endian(45, 2) +
                                 little_endian(45, 2) + little_endian(0, 8) +
                                 little_endian(entries, 8) + little_endian(entries, 8) +
                                 little_endian(0, 8) + little_endian(0, 8);
    // Offset 0 points to the ZIP64 record, which is therefore written at the very start of the
    // file.
    const QByteArray locator =
        "PK\x06\x07" + little_endian(0, 4) + little_endian(0, 8) + little_endian(1, 4);
    // Fields filled with 0xFFFF and 0xFFFFFFFF tell the reader to take the real values from the
    // ZIP64 record.
    const QByteArray end = "PK\x05\x06" + little_endian(0, 4) + little_endian(0xFFFF, 2) +
                           little_endian(0xFFFF, 2) + little_endian(0xFFFFFFFF, 4) +
                           little_endian(0xFFFFFFFF, 4) + little_endian(0, 2);
    // The order matters, since the locator must stand directly before the end record. The file has
    // 56 + 20 + 22 = 98 bytes in all, so the refusal has to come from the announced count.
    write_bytes(zip64_end + locator + end);
    EXPECT_EQ(error_of([&] { Workbook{path()}; }).message(), TOO_LARGE);
}

TEST_F(FaultsTest, PasswordProtectedEntryIsNamedAsSuch) {
    test::ZipPart sheet{"", worksheet_xml(row_xml(1, number_cell("A1", "1")))};
    // Here the sheet is encrypted as an entry of an ordinary ZIP archive. That is a different case
    // from the compound file above, which is no ZIP at all, and it has a message of its own.
    sheet.password = "secret";
    write_sheet(sheet);
    EXPECT_EQ(error_of([&] { read_first_sheet(path()); }).message(),
              QStringLiteral("파일 안의 내용이 암호로 잠겨 있어 읽을 수 없습니다. 암호를 풀고 "
                             ".xlsx 형식으로 다시 저장해 주세요."));
}

TEST_F(FaultsTest, UnsupportedCompressionMethodIsNamedAsSuch) {
    const struct {
        const char* name;
        std::uint16_t method;
    } methods[] = {{"LZMA", 14}, {"Zstandard", 93}, {"XZ", 95}, {"PPMd", 98}};
    for (const auto& method : methods) {
        // The package is written afresh for each method, so that every change starts from a valid
        // file.
        write_sheet({"", worksheet_xml(row_xml(1, number_cell("A1", "1")))});
        // Only the method number is changed and the data stays as it was, so the reader must
        // refuse because of the number and not report damaged data.
        test::set_entry_method(path(), "xl/worksheets/sheet1.xml", method.method);
        EXPECT_EQ(error_of([&] { read_first_sheet(path()); }).message(),
                  QStringLiteral("지원하지 않는 압축 방식으로 저장된 파일입니다. 엑셀에서 .xlsx "
                                 "형식으로 다시 저장해 주세요."))
            << method.name;
    }
}

// Each kind of part up to its own bound, at the bound and one byte beyond.
// Tests lower the bounds, so that the parts stay small.
class PartLimitsTest : public FaultsTest {
protected:
    static constexpr std::uint64_t LIMIT = 64 << 10;

    // The part padded with white space after its root element to `bytes`.
    static std::string padded(std::string part, std::uint64_t bytes) {
        // The part must not already be longer than `bytes`: the subtraction is unsigned and would
        // wrap to a huge count.
        part.append(bytes - part.size(), ' ');
        return part;
    }

    // The parts of a workbook with a part of every kind.
    static std::vector<test::ZipPart> parts_of_every_kind() {
        test::WorkbookFixture fixture(
            {{"Sheet1", worksheet_xml(row_xml(1, number_cell("A1", "1")))}});
        // Shared strings and styles are included although A1 uses neither, so that the bounds on
        // those parts are tested as well.
        fixture.shared_strings = test::shared_strings_xml({"<t>a</t>"});
        fixture.styles = test::styles_xml({}, {0});
        return test::workbook_parts(fixture);
    }

    // Reads the workbook whose part `name` is `bytes` long, with every
    // bound at LIMIT; the message of the refusal, or "" for none.
    QString read_with(const std::string& name, std::uint64_t bytes) {
        auto parts = parts_of_every_kind();
        test::ZipPart& part = test::part_named(parts, name);
        // White space after the root element adds bytes without changing what the part says, so
        // only its length can decide the result.
        part.content = padded(part.content, bytes);
        test::write_zip(path(), parts);
        try {
            // The three bounds are for the sheets, the shared strings and the remaining parts, in
            // that order. The parts other than `name` are far smaller than LIMIT and cannot cause
            // the refusal.
            read_first_sheet(path(), {LIMIT, LIMIT, LIMIT});
        } catch (const ReadError& error) {
            return error.message();
        }
        return {};
    }
};

TEST_F(PartLimitsTest, EveryKindOfPartIsReadUpToItsBoundAndRefusedBeyond) {
    for (const char* name : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml",
                             "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "_rels/.rels"}) {
        // A null QString compares equal to "", so this passes only when the workbook was read
        // without a ReadError.
        EXPECT_EQ(read_with(name, LIMIT), "") << name;
        EXPECT_EQ(read_with(name, LIMIT + 1), TOO_LARGE) << name;
    }
}

TEST_F(PartLimitsTest, EachKindHasItsOwnBound) {
    const struct {
        const char* name;  // the first part of the kind that is read
        PartLimits limits;
    } cases[] = {
        {"xl/worksheets/sheet1.xml", {LIMIT, 1 << 30, 1 << 30}},
        {"xl/sharedStrings.xml", {1 << 30, LIMIT, 1 << 30}},
        {"_rels/.rels", {1 << 30, 1 << 30, LIMIT}},
    };
    for (const auto& c : cases) {
        auto parts = parts_of_every_kind();
        for (auto& part : parts) {
            // Every part beyond LIMIT, only one beyond its own bound.
            part.content = padded(part.content, LIMIT + 1);
        }
        test::write_zip(path(), parts);
        const ReadError error = error_of([&] { read_first_sheet(path(), c.limits); });
        EXPECT_EQ(error.message(), TOO_LARGE) << c.name;
        // Since all the parts have the same length, the name in the detail shows which bound was
        // applied. A part checked against the bound of another kind would give a different name or
        // no error.
        EXPECT_NE(error.detail().find(c.name), std::string::npos) << error.detail();
    }
}

// How many elements xml holds.
std::uint64_t elements_of(const std::string& xml) {
    // The handler does nothing, because the count wanted here is the return value of parse_xml.
    struct : XmlHandler {
        void start(const XmlName&, const XmlAttributes&, int) override {}
    } ignore;
    std::size_t offset = 0;
    return parse_xml(
        "part",
        [&](char* buffer, std::size_t capacity) {
            // Hands out the text in pieces of at most `capacity` bytes. At the end the size is 0,
            // which tells the parser that there is no more input.
            const std::size_t size = std::min(capacity, xml.size() - offset);
            xml.copy(buffer, size, offset);
            offset += size;
            return size;
        },
        ignore, UINT64_MAX);
}

// A sheet read again spends the same bounds: its bytes and its elements count
// for every read, two reads fitting the bound exactly and not one unit less.
// The elements of the other parts count too.
TEST_F(PartLimitsTest, SheetsSpendOneBoundOverEveryRead) {
    auto parts = parts_of_every_kind();
    const std::string sheet_name = "xl/worksheets/sheet1.xml";
    std::uint64_t other_elements = 0;  // of the parts the reader reads besides the sheet
    for (const auto& part : parts) {
        // The content types part is in the package, but the reader does not read it, so its
        // elements must not be added to the expected total.
        if (part.name != sheet_name && part.name != "[Content_Types].xml") {
            other_elements += elements_of(part.content);
        }
    }
    // worksheet, sheetData, row, c and v
    const std::string sheet = worksheet_xml(row_xml(1, number_cell("A1", "1")));
    // The sheet has the five elements named above, so two reads add 10 to those of the other
    // parts, which are counted once.
    const std::uint64_t twice = other_elements + 2 * elements_of(sheet);
    const struct {
        const char* name;
        std::uint64_t sheet_bytes;
        PartLimits exactly_two_reads;
        // For bytes, the sheet is padded to 32,768, so two reads take exactly 65,536, the value of
        // LIMIT. With a bound of 65,535 the first read still fits and the second does not.
        PartLimits one_short;
    } cases[] = {
        {"bytes", LIMIT / 2, {LIMIT, LIMIT, LIMIT}, {LIMIT - 1, LIMIT, LIMIT}},
        {"elements", sheet.size(), {LIMIT, LIMIT, LIMIT, twice}, {LIMIT, LIMIT, LIMIT, twice - 1}},
    };
    for (const auto& c : cases) {
        // In the elements case the size asked for is that of the sheet itself, so no padding is
        // added and the bytes stay far below their bound.
        test::part_named(parts, sheet_name).content = padded(sheet, c.sheet_bytes);
        test::write_zip(path(), parts);
        const auto read_twice = [&](const PartLimits& limits) {
            // Both passes must use the same Workbook, because the amount spent is counted per
            // workbook and a new one would start from zero.
            const Workbook workbook(path(), limits);
            for (int pass = 0; pass < 2; ++pass) {
                workbook.read_cells(0, [](auto, auto, const CellValue&) {});
            }
        };
        EXPECT_NO_THROW(read_twice(c.exactly_two_reads)) << c.name;
        EXPECT_EQ(error_of([&] { read_twice(c.one_short); }).message(), TOO_LARGE) << c.name;
    }
}

// The bounds on what the shared strings hold, at their limit and beyond.
class SharedStringsBoundsTest : public FaultsTest {
protected:
    // A workbook whose shared strings are `count` entries made by entry(i).
    QString read_strings(std::uint64_t count, std::function<std::string(std::uint64_t)> entry) {
        const test::ZipPart strings = test::generated_part(
            "<sst xmlns=\"" + test::main_namespace() + "\">", count,
            [entry](std::uint64_t i) { return "<si>" + entry(i) + "</si>"; }, "</sst>");
        test::write_zip(path(), parts_with_shared_strings(strings));
        try {
            // The shared strings are read by the constructor, so the temporary object is enough to
            // test their bounds.
            Workbook{path()};
        } catch (const ReadError& error) {
            return error.message();
        }
        return {};
    }
};

TEST_F(SharedStringsBoundsTest, CountUpToTheBound) {
    // Entries without any text make the number of entries the only bound that can be reached.
    const auto empty = [](std::uint64_t) { return std::string(); };
    EXPECT_EQ(read_strings(MAX_SHARED_STRINGS, empty), "");
    EXPECT_EQ(read_strings(MAX_SHARED_STRINGS + 1, empty), TOO_LARGE);
}

TEST_F(SharedStringsBoundsTest, TextUpToTheBound) {
    // Every entry is as long as a cell allows, so the total is reached without breaking the bound
    // on a single string. The division must leave no remainder for the full entries to land
    // exactly on the total.
    constexpr std::uint64_t ENTRIES = MAX_SHARED_TEXT_BYTES / MAX_CELL_TEXT_BYTES;
    const auto full = [](std::uint64_t) {
        return "<t>" + std::string(MAX_CELL_TEXT_BYTES, 'a') + "</t>";
    };
    EXPECT_EQ(read_strings(ENTRIES, full), "");
    const auto one_more = [](std::uint64_t i) {
        // The additional entry holds a single "a", so the text goes beyond the total by just one
        // byte.
        return i < ENTRIES ? "<t>" + std::string(MAX_CELL_TEXT_BYTES, 'a') + "</t>"
                           : std::string("<t>a</t>");
    };
    EXPECT_EQ(read_strings(ENTRIES + 1, one_more), TOO_LARGE);
}

TEST_F(SharedStringsBoundsTest, OneStringUpToTheCellBound) {
    const auto of_size = [](std::size_t bytes) {
        return [bytes](std::uint64_t) { return "<t>" + std::string(bytes, 'a') + "</t>"; };
    };
    EXPECT_EQ(read_strings(1, of_size(MAX_CELL_TEXT_BYTES)), "");
    // One shared string that is too long refuses the whole file, unlike an inline text of the same
    // length, which costs only its own cell.
    EXPECT_EQ(read_strings(1, of_size(MAX_CELL_TEXT_BYTES + 1)), TOO_LARGE);
}

TEST_F(FaultsTest, InlineTextBeyondTheCellBoundIsSkipped) {
    const auto cell = [](const char* reference, std::size_t bytes) {
        return test::text_cell(reference, std::string(bytes, 'a'));
    };
    // A1 is exactly at the bound and B1 one byte beyond it, so the pair shows on which side the
    // limit itself falls.
    write_sheet({"", worksheet_xml(row_xml(1, cell("A1", MAX_CELL_TEXT_BYTES) +
                                                  cell("B1", MAX_CELL_TEXT_BYTES + 1)))});
    const auto read = test::read_sheet(path());
    ASSERT_EQ(read.cells.size(), 1u);
    EXPECT_EQ(read.cells[0].col, 1u);
    EXPECT_EQ(read.cells[0].value.text.size(), static_cast<qsizetype>(MAX_CELL_TEXT_BYTES));
    // B1 is not delivered, but its position still counts for the extent, as with other values that
    // cannot be read.
    EXPECT_EQ(read.extent.last_col, 2u);
}

}  // namespace
}  // namespace hobong::xlsx
