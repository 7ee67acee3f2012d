// Constant tables that answer char_pos over a fixed alphabet in one step: the rank of a byte is
// the 1-based place of its first occurrence in the alphabet, 0 for a byte not in it and for NUL.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolm {

struct CharRanks {
    std::uint8_t rank[256];

    // char_pos(c, alphabet).
    constexpr int operator()(char c) const { return rank[static_cast<unsigned char>(c)]; }
};

// The ranks of the characters of alphabet, up to its first NUL.
constexpr CharRanks char_ranks(const char* alphabet) {
    CharRanks r{};
    for (std::size_t i = 0; alphabet[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(alphabet[i]);
        if (r.rank[c] == 0) r.rank[c] = static_cast<std::uint8_t>(i + 1);
    }
    return r;
}

}  // namespace tolm
