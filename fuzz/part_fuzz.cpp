// Any bytes as one part of an otherwise valid workbook (the part named by
// HOBONG_FUZZ_PART), so that mutations reach that part's reader instead of
// stopping at the ZIP's checksums.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hobong::fuzz::read_with_part(HOBONG_FUZZ_PART,
                                 std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
