#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The order of a friends' ranking, shared by the answer reader and the end of a game:
// highest score first, and equal scores in the reverse of their order before (as when each
// record went in front of the first one placed whose score was not higher). Score and
// position go into one integer per record, so the sort compares plain integers.
class RankingOrder {
public:
    // Scores beyond an int's range count as its end.
    static std::uint64_t key(long long score, std::size_t position);
    static std::size_t positionOf(std::uint64_t key) { return static_cast<std::uint32_t>(key); }
    // Largest key first.
    static void sortDescending(std::vector<std::uint64_t>& keys);
};
