// Any bytes as the sheet XML of an otherwise valid workbook (with shared
// strings and styles), so that mutations reach the XML readers instead of
// stopping at the ZIP's checksums.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/salary_table.h"
#include "fuzz/fuzz_file.h"
#include "tests/support/xlsx_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hobong::test;
    WorkbookFixture workbook(
        {SheetFixture("직종별 호봉표", std::string(reinterpret_cast<const char*>(data), size))});
    workbook.shared_strings =
        shared_strings_xml({"<t>호봉</t>", "<t>관장</t>", "<r><t>1</t></r><r><t>호봉</t></r>"});
    workbook.styles = styles_xml({{164, "yyyy\\-mm\\-dd"}, {165, "[h]:mm"}}, {0, 14, 164, 165});
    const QString path = QString::fromStdString(hobong::fuzz::scratch_path());
    write_workbook(path, workbook);
    try {
        hobong::read_table(path);
    } catch (const hobong::ReadError&) {
    }
    return 0;
}
