#include "home/LoginAnswerRule.h"

#include <algorithm>

#include "core/UserInfo.h"
#include "engine/storage/KeyValueStore.h"
#include "server/AnswerFields.h"

bool LoginAnswerRule::readVersionAndPopup(engine::Dictionary* answer) {
    UserInfo::sharedInfo()->setLatestAppVersion(AnswerFields::textValue(answer, "version"));
    // Just the value 1 allows the prompt; a missing key reads as 0 and gives false.
    return AnswerFields::intValue(answer, "popup") == 1;
}

int LoginAnswerRule::heartsAfterLogin(int serverHearts, int heartsEarnedOnDevice) {
    return serverHearts + std::min(heartsEarnedOnDevice, UserInfo::kMaxHearts);
}

void LoginAnswerRule::applyToProfile(engine::Dictionary* answer, const Steps& steps) {
    UserInfo* profile = UserInfo::sharedInfo();
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    profile->setExp(AnswerFields::intValue(answer, "exp"));
    // Only the first login on this device takes the server's offset; later ones leave it to
    // the correction by the server time below.
    if (!store->getBool(kTimeIntervalSetKey, false))
        profile->setSysLocalTimeInterval(AnswerFields::intValue(answer, "timeinterval"));
    store->setBool(kTimeIntervalSetKey, true);
    store->flush();
    if (steps.scores) {
        profile->setHighestScore(AnswerFields::intValue(answer, "highscore"));
        profile->setWeeklyHighestScore(AnswerFields::intValue(answer, "score"));
    }
    profile->setLevel(AnswerFields::intValue(answer, "level"));
    int hearts = heartsAfterLogin(AnswerFields::intValue(answer, "heart"), profile->getExtraTimeLife());
    profile->setLife(hearts);
    if (hearts < UserInfo::kMaxHearts && profile->isHeartBeginTimeNotSet()) profile->setUpdateHeartBeginTime();
    profile->setUserID(AnswerFields::textValue(answer, "id"));
    profile->setCredit(AnswerFields::intValue(answer, "gold"));
    profile->setDiamond(AnswerFields::intValue(answer, "gem"));
    profile->checkTimeCheatingWithServerTime(AnswerFields::textValue(answer, "systemtime"));
    if (steps.weeklyCountDown) profile->setWeeklyCountDownMinute(AnswerFields::intValue(answer, "countdown"));
}
