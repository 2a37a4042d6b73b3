// Keys chosen to collide in the hash tables of the libraries the reader
// stands on, for the tests and benchmarks of a file that names its parts or
// relationships so.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace hobong::test {

// `count` distinct printable texts of 32 characters (no quote, ampersand or
// angle bracket, so that they stand in XML attributes as they are) that share
// one std::hash value in libstdc++. Another library's hash keeps them apart.
std::vector<std::string> std_hash_colliding_keys(std::size_t count);

// `count` distinct names of 20 characters that share one hash value in
// libzip's table of entry names (up to 3^10 of them).
std::vector<std::string> libzip_colliding_names(std::size_t count);

}  // namespace hobong::test
