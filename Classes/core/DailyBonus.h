#pragma once

namespace engine {
class Dictionary;
}

// The daily login bonus that a login or resume answer reports: the day of the server's
// seven-day calendar and the reward of that day. The server has granted it already; the
// screens only show it.
struct DailyBonus {
    enum RewardType { kRewardNone = 0, kRewardCoins = 1, kRewardGems = 2, kRewardItem = 3 };
    static constexpr int kFirstDay = 1;
    static constexpr int kLastDay = 7;

    int day = 0;
    // 1 coins, 2 gems, 3 one consumable item.
    int rewardType = kRewardNone;
    // Coins or gems, or the item id for an item.
    int amount = 0;
    // False when the answer named no positive reward and the previous one was kept.
    bool rewardFromAnswer = false;

    // "dbid", then the first positive of "dbgold", "dbgem" and "dbcgdid"; a missing key
    // reads as 0. Without a positive reward the type and amount of `previous` stay, as the
    // popup has nothing else to show.
    static DailyBonus fromAnswer(engine::Dictionary* answer, const DailyBonus& previous);

    bool isDue() const { return day >= kFirstDay; }
    // The coins and gems that this answer's reward adds; 0 for a kept or an item reward.
    int coinsGranted() const { return rewardFromAnswer && rewardType == kRewardCoins ? amount : 0; }
    int gemsGranted() const { return rewardFromAnswer && rewardType == kRewardGems ? amount : 0; }
};
