/*
 * Puts fuzz input on disk and runs read_table on it, either as the whole file or as the content of
 * chosen parts of a small valid workbook. The inputs of a process share one file that each call
 * overwrites, so calls must not run at the same time. The table that comes back is dropped; an
 * exception other than ReadError passes on to the caller.
 */
#include "fuzz/fuzz_file.h"

#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/salary_table.h"

namespace hobong::fuzz {

namespace {

void read_scratch() {
    try {
        read_table(QString::fromStdString(scratch_path()));
    } catch (const ReadError&) {
        // A bad workbook is refused with a message: the expected outcome.
    }
}

}  // namespace

const std::string& scratch_path() {
    // The process ID keeps fuzzers running side by side from overwriting each other's file.
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("hobong-fuzz-" + std::to_string(getpid()) + ".xlsx"))
                                        .string();
    return path;
}

void read_bytes_as_table(const std::uint8_t* data, std::size_t size) {
    {
        // The inner block closes the stream, and so flushes it, before the file is read. Empty
        // input leaves an empty file.
        std::ofstream out(scratch_path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    read_scratch();
}

test::WorkbookFixture base_workbook() {
    using test::number_cell;
    using test::row_xml;
    using test::shared_string_cell;
    const std::string rows =
        row_xml(1, shared_string_cell("A1", 0) + shared_string_cell("B1", 1) +
                       shared_string_cell("C1", 4) + number_cell("D1", "3")) +
        row_xml(2, shared_string_cell("A2", 2) + number_cell("B2", "1500000") +
                       number_cell("C2", "45000", 1) + number_cell("D2", "1.5", 3)) +
        row_xml(3, shared_string_cell("A3", 3) + number_cell("B3", "1600000.0") +
                       "<c r=\"C3\" t=\"inlineStr\"><is><t>1,700,000원</t></is></c>");
    test::WorkbookFixture workbook({{"직종별 호봉표", test::worksheet_xml(rows)}});
    // The order here fixes the indexes used in the rows above: A2 takes entry 2, whose two runs
    // join to 1호봉, and C1 takes entry 4, which holds an escaped carriage return and a phonetic
    // run.
    workbook.shared_strings = test::shared_strings_xml(
        {"<t>호봉</t>", "<t>관장</t>", "<r><t>1</t></r><r><t>호봉</t></r>", "<t>2호봉</t>",
         "<t>사무_x000D_국장</t><rPh sb=\"0\" eb=\"1\"><t>x</t></rPh>"});
    workbook.styles =
        test::styles_xml({{164, "yyyy\\-mm\\-dd"}, {165, "[h]:mm"}}, {0, 14, 164, 165});
    return workbook;
}

void read_with_part(const std::string& part_name, std::string_view bytes) {
    read_with_parts({{part_name, bytes}});
}

void read_with_parts(const std::vector<PartBytes>& replaced) {
    // Built once for every input; each input replaces the fuzzed parts' bytes.
    static std::vector<test::ZipPart> parts = [] {
        std::vector<test::ZipPart> base = test::workbook_parts(base_workbook());
        for (test::ZipPart& part : base) {
            part.stored = true;
        }
        return base;
    }();
    for (const PartBytes& part : replaced) {
        // The list is static, so a part not named in this call keeps the bytes an earlier call
        // gave it.
        test::part_named(parts, part.part_name).content.assign(part.bytes);
    }
    test::write_zip(QString::fromStdString(scratch_path()), parts);
    read_scratch();
}

}  // namespace hobong::fuzz
