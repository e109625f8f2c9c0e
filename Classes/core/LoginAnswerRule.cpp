#include "core/LoginAnswerRule.h"

#include "core/UserInfo.h"
#include "server/AnswerFields.h"

bool LoginAnswerRule::readVersionAndPopup(engine::Dictionary* answer) {
    UserInfo::sharedInfo()->setLatestAppVersion(AnswerFields::textValue(answer, "version"));
    return AnswerFields::intValue(answer, "popup") == 1;
}

void LoginAnswerRule::applyToProfile(engine::Dictionary* answer, const Steps& steps) {
    UserInfo* profile = UserInfo::sharedInfo();
    profile->setExp(AnswerFields::intValue(answer, "exp"));
    if (steps.scores) {
        profile->setHighestScore(AnswerFields::intValue(answer, "highscore"));
        profile->setWeeklyHighestScore(AnswerFields::intValue(answer, "score"));
    }
    profile->setLevel(AnswerFields::intValue(answer, "level"));
    profile->setUserID(AnswerFields::textValue(answer, "id"));
    profile->setCurrencyFromServer(AnswerFields::intValue(answer, "gold"), AnswerFields::intValue(answer, "gem"));
    // The first clock offset, the hearts (the server's plus those earned on the device) and
    // the heart timer's correction by the server time, in that order.
    profile->applyLoginAnswerHearts(AnswerFields::intValue(answer, "heart"),
                                    AnswerFields::intValue(answer, "timeinterval"),
                                    AnswerFields::textValue(answer, "systemtime"));
    if (steps.weeklyCountDown) profile->setWeeklyCountDownMinute(AnswerFields::intValue(answer, "countdown"));
}
