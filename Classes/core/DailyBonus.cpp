#include "core/DailyBonus.h"

#include "server/AnswerFields.h"

DailyBonus DailyBonus::fromAnswer(engine::Dictionary* answer, const DailyBonus& previous) {
    DailyBonus bonus = previous;
    bonus.day = AnswerFields::intValue(answer, "dbid");
    bonus.rewardFromAnswer = false;
    if (!bonus.isDue()) return bonus;
    const struct {
        const char* key;
        RewardType type;
    } rewards[] = {{"dbgold", kRewardCoins}, {"dbgem", kRewardGems}, {"dbcgdid", kRewardItem}};
    for (const auto& reward : rewards) {
        int amount = AnswerFields::intValue(answer, reward.key);
        if (amount <= 0) continue;
        bonus.rewardType = reward.type;
        bonus.amount = amount;
        bonus.rewardFromAnswer = true;
        break;
    }
    return bonus;
}
