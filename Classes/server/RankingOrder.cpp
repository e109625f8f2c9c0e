#include "server/RankingOrder.h"

#include <algorithm>
#include <climits>

std::uint64_t RankingOrder::key(long long score, std::size_t position) {
    const auto clamped = static_cast<int>(std::clamp<long long>(score, INT_MIN, INT_MAX));
    const auto biasedScore = static_cast<std::uint64_t>(static_cast<std::uint32_t>(clamped) ^ 0x80000000u);
    return (biasedScore << 32) | static_cast<std::uint32_t>(position);
}

// One byte at a time from the lowest (a byte all keys share takes no pass): a few passes
// over the keys instead of a comparison sort's dozen for a long list.
void RankingOrder::sortDescending(std::vector<std::uint64_t>& keys) {
    std::vector<std::uint64_t> buffer(keys.size());
    for (unsigned shift = 0; shift < 64; shift += 8) {
        std::size_t counts[256] = {};
        for (std::uint64_t key : keys) ++counts[255 - ((key >> shift) & 0xFF)];
        if (keys.empty() || counts[255 - ((keys.front() >> shift) & 0xFF)] == keys.size()) continue;
        std::size_t start = 0;
        for (std::size_t& count : counts) {
            std::size_t next = start + count;
            count = start;
            start = next;
        }
        for (std::uint64_t key : keys) buffer[counts[255 - ((key >> shift) & 0xFF)]++] = key;
        keys.swap(buffer);
    }
}
