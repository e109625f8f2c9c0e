#include "core/StatusFrameRules.h"

#include <cstdio>

#include "core/UserInfo.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"

namespace {

struct Mascot {
    const char* fbid;
    const char* name;
    long long score;
    long long rank;
};
const Mascot kMascots[] = {{"I_AM_VOZID", "Vozid", 200, 2}, {"I_AM_ZIZO", "Zizo", 100, 3}};

}  // namespace

bool StatusFrameRules::pushFromValues(int screenKind, PushFromValues& values) {
    static const PushFromValues kTable[] = {
        {kPushFromGetFriendLayer, kMessageBoxFromFriendRanking, kBuyHeartPushFromGetFriendLayer},  // friends' ranking
        {kPushFromBuyItemLayer, kMessageBoxFromItemSelection, kBuyHeartPushFromBuyItemLayer},  // item selection
        {kPushFromInviteFriendLayer, kMessageBoxFromFriendRanking, kBuyHeartPushFromInviteFriendLayer},  // invitations
        {kPushFromGetFriendLayer, kMessageBoxFromFriendRanking, kBuyHeartPushFromGetFriendLayer},  // end of game
        {kPushFromGetFriendLayer, kMessageBoxFromFriendRanking, kBuyHeartPushFromGetFriendLayer},  // heart requests
        {kPushFromWorldRankListLayer, kMessageBoxFromWorldRanking, kBuyHeartPushFromWorldRankListLayer},  // world ranking
    };
    if (screenKind < kFriendRanking || screenKind > kWorldRanking) return false;
    values = kTable[screenKind];
    return true;
}

std::string StatusFrameRules::timeToNextHeart(long elapsed) {
    // 1000 seconds in, 100 of the current heart have passed and 800 are left: "13:20". An exact
    // multiple of 900 starts a new round at "15:00", so "00:00" does not appear.
    long left = UserInfo::kSecondsPerHeart - elapsed % UserInfo::kSecondsPerHeart;
    char text[32];
    std::snprintf(text, sizeof text, "%.2ld:%.2ld", left / 60, left % 60);
    return text;
}

std::string StatusFrameRules::heartPlateText(int hearts, long elapsed) {
    // Five hearts read "+0" and seven read "+2"; four or fewer show the time.
    if (hearts > UserInfo::kMaxHearts - 1) return "+" + std::to_string(hearts - UserInfo::kMaxHearts);
    return timeToNextHeart(elapsed);
}

void StatusFrameRules::appendMascotRecords(engine::Array* friends, const char* userId) {
    for (const Mascot& mascot : kMascots) {
        engine::Dictionary* record = engine::Dictionary::create();
        record->setObject(engine::String::create(userId ? userId : ""), "id");
        record->setObject(engine::String::create(mascot.fbid), "fbid");
        record->setObject(engine::String::create(mascot.name), "name");
        record->setObject(engine::String::create(""), "image");
        record->setObject(engine::Integer::create(mascot.score), "score");
        record->setObject(engine::Integer::create(mascot.score), "highscore");
        record->setObject(engine::Integer::create(1), "level");
        record->setObject(engine::Integer::create(mascot.rank), "rank");
        record->setObject(engine::Integer::create(1), "msgstatus");
        friends->addObject(record);
    }
}
