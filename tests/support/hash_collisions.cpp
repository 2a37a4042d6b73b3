#include "tests/support/hash_collisions.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace hobong::test {

namespace {

// libstdc++ hashes a byte string 8 bytes at a time: each word is multiplied
// and mixed, then folded into the state, which is multiplied again. Every
// step can be undone, so for any first word a second word brings the state
// to a chosen value.
constexpr std::uint64_t STD_HASH_MUL = 0xc6a4a7935bd1e995;
constexpr std::uint64_t STD_HASH_SEED = 0xc70f6907;
constexpr std::uint64_t KEY_LENGTH = 32;

std::uint64_t shift_mix(std::uint64_t v) {
    return v ^ (v >> 47);  // its own inverse
}

// An odd number's inverse modulo 2^64, by Newton's iteration.
std::uint64_t inverse_of(std::uint64_t odd) {
    std::uint64_t inverse = odd;
    for (int i = 0; i < 6; ++i) {
        inverse *= 2 - odd * inverse;
    }
    return inverse;
}

bool printable(std::uint64_t word) {
    for (int i = 0; i < 8; ++i, word >>= 8) {
        const auto c = static_cast<char>(word & 0xFF);
        if (c < '!' || c > '~' || std::string_view("\"&'<>").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// Halves of 16 printable characters that take the hash's state from `state`
// to 0: the first word made of letters, the second solved for.
std::vector<std::string> halves_to_zero(std::uint64_t state, std::size_t count) {
    const std::uint64_t inverse_mul = inverse_of(STD_HASH_MUL);
    std::vector<std::string> halves;
    for (std::uint64_t n = 0; halves.size() < count; ++n) {
        std::uint64_t first = 0;
        for (std::uint64_t digits = n, i = 0; i < 8; ++i, digits /= 26) {
            first |= (static_cast<std::uint64_t>('a') + digits % 26) << (8 * i);
        }
        const std::uint64_t after_first =
            (state ^ shift_mix(first * STD_HASH_MUL) * STD_HASH_MUL) * STD_HASH_MUL;
        const std::uint64_t second = shift_mix(after_first * inverse_mul) * inverse_mul;
        if (printable(second)) {
            std::string half(16, ' ');
            std::memcpy(half.data(), &first, 8);
            std::memcpy(half.data() + 8, &second, 8);
            halves.push_back(half);
        }
    }
    return halves;
}

}  // namespace

// Any first half followed by any second half collides: n halves of each
// give n^2 keys.
std::vector<std::string> std_hash_colliding_keys(std::size_t count) {
    std::size_t per_half = 1;
    while (per_half * per_half < count) {
        ++per_half;
    }
    const auto firsts = halves_to_zero(STD_HASH_SEED ^ (KEY_LENGTH * STD_HASH_MUL), per_half);
    const auto seconds = halves_to_zero(0, per_half);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) {
        keys.push_back(firsts[i / per_half] + seconds[i % per_half]);
    }
    return keys;
}

// libzip's hash takes value * 33 + byte for each byte: "aA", "b " and "`b"
// add the same, so names made of them collide.
std::vector<std::string> libzip_colliding_names(std::size_t count) {
    constexpr const char* PAIRS[] = {"aA", "b ", "`b"};
    constexpr int PAIRS_PER_NAME = 10;
    std::size_t most = 1;
    for (int i = 0; i < PAIRS_PER_NAME; ++i) {
        most *= 3;
    }
    if (count > most) {
        throw std::invalid_argument("at most 3^10 colliding names");
    }
    std::vector<std::string> names;
    for (std::size_t n = 0; n < count; ++n) {
        std::string name;
        for (std::size_t digits = n, i = 0; i < PAIRS_PER_NAME; ++i, digits /= 3) {
            name += PAIRS[digits % 3];
        }
        names.push_back(name);
    }
    return names;
}

}  // namespace hobong::test
