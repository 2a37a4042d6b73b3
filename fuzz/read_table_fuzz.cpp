// Any bytes as a workbook file.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hobong::fuzz::read_bytes_as_table(data, size);
    return 0;
}
