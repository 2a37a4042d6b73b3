// A row of a test table that prints as its name, in test listings and in
// failure messages alike: a case struct derives from NamedRow, and its suite
// is instantiated with row_name.
#pragma once

#include <ostream>
#include <string>

namespace hobong::test {

struct NamedRow {
    const char* name;
};

inline std::ostream& operator<<(std::ostream& out, const NamedRow& row) {
    return out << row.name;
}

// Names the instantiated test after its row.
inline constexpr auto row_name = [](const auto& info) { return std::string(info.param.name); };

}  // namespace hobong::test
