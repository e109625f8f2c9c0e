#include "game/EndGameRewards.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/UserInfo.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "server/RankingOrder.h"

namespace {

constexpr int kLastLinearLevel = 25;
constexpr int kPointsPerExperiencePercent = 100000;
constexpr int kMaxExperiencePercent = 20;
constexpr int kPointsPerCoinPercent = 40000;
constexpr int kMaxCoinPercent = 50;
constexpr float kBaseCoins = 50;
constexpr int kMillion = 1000000;

// A missing record, a missing key or a value of another type counts as 0.
long long integerOf(engine::Dictionary* record, const char* key) {
    auto* value = record ? record->objectForKeyAs<engine::Integer>(key) : nullptr;
    return value ? value->getValue() : 0;
}

bool isPlayersRecord(engine::Dictionary* record, const char* userId) {
    return record && record->valueForKey("id") == userId;
}

// The answer reader's order: highest score first, equal scores in the reverse of their
// order before.
std::vector<engine::RefPtr<engine::Ref>> sortedByScore(engine::Array* list) {
    std::vector<std::uint64_t> keys;
    keys.reserve(list->count());
    for (engine::Ref* object : *list)
        keys.push_back(RankingOrder::key(integerOf(dynamic_cast<engine::Dictionary*>(object), "score"), keys.size()));
    RankingOrder::sortDescending(keys);
    std::vector<engine::RefPtr<engine::Ref>> placed;
    placed.reserve(keys.size());
    for (std::uint64_t key : keys) placed.emplace_back(list->objectAtIndex(RankingOrder::positionOf(key)));
    return placed;
}

}  // namespace

int EndGameRewards::experienceGain(int level, int score) {
    if (level < 1) return 0;
    // Level 10 gives 1000 and level 30 gives 90000 / 25 = 3600. The check above keeps the divisor
    // from being 0.
    const long long base = static_cast<long long>(level) * level * 100 / std::min(level, kLastLinearLevel);
    // Integer division drops the remainder: 250000 points give 2 percent, and from 2000000 on it
    // stays at 20.
    const int percent = std::min(score / kPointsPerExperiencePercent, kMaxExperiencePercent);
    const float gain = static_cast<float>(base) * ((static_cast<float>(percent) + 100) / 100);
    return static_cast<int>(gain);
}

int EndGameRewards::coinGain(int score) {
    const int percent = std::min(score / kPointsPerCoinPercent, kMaxCoinPercent);
    int gain = static_cast<int>((static_cast<float>(percent) + 100) / 100 * kBaseCoins);
    if (score > kMillion) {
        // The quotient is taken in double and kept in single precision before the 1 is added:
        // rounding after the addition gives one coin more or less for some scores.
        const auto quotient = static_cast<float>(score / 2000000.0);
        gain = static_cast<int>(static_cast<float>(gain) * (quotient + 1));
    }
    return gain;
}

long long EndGameRewards::levelNeed(int level) { return static_cast<long long>(level) * level * 100; }

EndGameRewards::Level EndGameRewards::levelAfter(int level, long experience) {
    Level result{level, experience, false, 0};
    const auto need = static_cast<float>(levelNeed(level));
    // Reaching the need exactly is enough. Level 2 with 450 experience needs 400 and becomes level
    // 3 with 50 left.
    if (static_cast<float>(experience) < need) return result;
    result.levelledUp = true;
    result.experience = static_cast<long>(static_cast<float>(experience) - need);
    result.gemReward = kLevelUpGems;
    result.level = level + 1;
    return result;
}

bool EndGameRewards::CountUp::advance() {
    if (stepsLeft == 0) return false;
    --stepsLeft;
    shown += step;
    // The step is cut to a whole number, so the last one jumps to the total: 1234 climbs by 24 to
    // 1176, then shows 1234. A total under 50 stays at 0 until then.
    if (stepsLeft == 0) shown = total;
    return stepsLeft > 0;
}

void EndGameRewards::updateCachedRanking(UserInfo* profile, int score) {
    engine::Array* list = profile ? profile->getFriendListArray() : nullptr;
    if (!list) return;
    const char* userId = profile->getUserID();
    if (profile->getWeeklyHighestScore() < score) {
        profile->destroyWorldRankListArray();
        profile->setWeeklyHighestScore(score);
        for (engine::Ref* object : *list) {
            auto* record = dynamic_cast<engine::Dictionary*>(object);
            if (!isPlayersRecord(record, userId)) continue;
            record->setObject(engine::Integer::create(score), "score");
            if (integerOf(record, "highscore") < score) record->setObject(engine::Integer::create(score), "highscore");
            // Only the first matching record takes the score; the loop at the end gives the level
            // to all of them.
            break;
        }
        const auto sorted = sortedByScore(list);
        // The sorted copy holds the records through RefPtr, so they outlive the emptying of the
        // list.
        list->removeAllObjects();
        for (const auto& record : sorted) list->addObject(record.get());
    }
    for (engine::Ref* object : *list) {
        auto* record = dynamic_cast<engine::Dictionary*>(object);
        if (isPlayersRecord(record, userId)) record->setObject(engine::Integer::create(profile->getLevel()), "level");
    }
}
