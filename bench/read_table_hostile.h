// The hostile workbooks that once froze the window, exhausted memory or bloated
// the store, written again on demand so that the outcome and the cost of
// uploading each can be measured after every change (bench_read_table_hostile).
// No test writes them: the unit tests check the bounds that refuse them on
// small files of their own.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hobong::bench {

struct HostileWorkbook {
    std::string name;
    std::string what;                                // what the file holds, in a few words
    std::function<void(const QString& path)> write;  // throws std::runtime_error
};

// Every hostile workbook, in the order they are measured.
const std::vector<HostileWorkbook>& hostile_workbooks();

// A small table, then `tags` empty rows of `per_tag` attributes each.
void write_tags_of_attributes(const QString& path, std::uint64_t tags, std::uint64_t per_tag);

}  // namespace hobong::bench
