#include "fuzz/fuzz_file.h"

#include <unistd.h>

#include <QString>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/salary_table.h"

namespace hobong::fuzz {

const std::string& scratch_path() {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("hobong-fuzz-" + std::to_string(getpid()) + ".xlsx"))
                                        .string();
    return path;
}

void read_bytes_as_table(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(scratch_path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        read_table(QString::fromStdString(scratch_path()));
    } catch (const ReadError&) {
        // A bad workbook is refused with a message: the expected outcome.
    }
}

}  // namespace hobong::fuzz
