/*
 * Decides how a message row looks, what totals answering it yields, and what a heart post carries.
 * Look and totals both rest on the same grouping of message types, so moving a type between groups
 * changes its button and its effect together. Nothing here touches the player's profile: an answer
 * hands back an outcome with either new totals or the unchanged current ones.
 */
#include "social/MessageRules.h"

#include "core/UserInfo.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "server/RequestForm.h"

namespace {

constexpr int kAskForHeart = 0;
constexpr int kHeartFromFriend = 1;
constexpr int kHeartReturned = 4;
constexpr int kGift = 2;
constexpr int kBonusGift = 3;

bool isFriendHeart(int msgType) { return msgType == kHeartFromFriend || msgType == kHeartReturned; }
bool isGift(int msgType) { return msgType == kGift || msgType == kBonusGift; }

std::string lifeLink(const std::string& baseURL, const char* path, const char* language,
                     const std::string& friendName) {
    // Both values are percent-encoded so that an "&" or a space in a friend's name cannot break
    // the query apart; a null language is sent as an empty one.
    return baseURL + path + "?device=android&lang=" + RequestForm::percentEncode(language ? language : "") +
           "&friendName=" + RequestForm::percentEncode(friendName);
}

}  // namespace

// The looks are static, so the returned reference stays valid after the call. A type outside 0 to
// 4 falls through to a plain OK row without the friend layout.
const MessageRules::Kind& MessageRules::kindOf(int msgType) {
    static const Kind kAsk{"btn_10.png", "SEND", 27, "ranking_profilepic.png", true};
    static const Kind kFriendHeart{"btn_11.png", "OK", 27, "ranking_profilepic.png", true};
    static const Kind kGiftRow{"btn_11.png", "CLAIM", 23, "ranking_profilepic_00.png", false};
    static const Kind kOther{"btn_11.png", "OK", 27, "ranking_profilepic.png", false};
    if (msgType == kAskForHeart) return kAsk;
    if (isFriendHeart(msgType)) return kFriendHeart;
    if (isGift(msgType)) return kGiftRow;
    return kOther;
}

MessageRules::Answer MessageRules::answer(int msgType, const Totals& current, const Totals& gift) {
    Totals totals = current;
    // A friend's heart counts as exactly one, and the amounts in the gift are ignored.
    if (isFriendHeart(msgType)) {
        if (totals.hearts >= UserInfo::kMaxHearts) return {Outcome::FriendHeartsFull, current};
        totals.hearts += 1;
    } else if (isGift(msgType)) {
        // Only kNone means no hearts: a gift of 0 hearts is refused at full hearts too.
        if (gift.hearts != kNone) {
            if (totals.hearts >= UserInfo::kMaxHearts) return {Outcome::ServerHeartsFull, current};
            // The limit is tested before adding, not after: one heart short of it, a gift of 3
            // ends 2 above it.
            totals.hearts += gift.hearts;
        }
        // Without the kNone tests an absent amount would subtract one, since kNone is -1.
        if (gift.gems != kNone) totals.gems += gift.gems;
        if (gift.coins != kNone) totals.coins += gift.coins;
    }
    // A request for a heart, or an unknown type, arrives here with the totals still equal to the
    // current ones.
    return {Outcome::Send, totals};
}

long MessageRules::giftAmount(engine::Dictionary* record, const char* key) {
    auto* amount = record ? record->objectForKeyAs<engine::Integer>(key) : nullptr;
    // Absence gives kNone rather than 0, because answer() treats 0 hearts as a heart gift.
    return amount ? static_cast<long>(amount->getValue()) : kNone;
}

std::string MessageRules::giveLifeLink(const std::string& baseURL, const char* language,
                                       const std::string& friendName) {
    return lifeLink(baseURL, "/fbSharingGiveLife", language, friendName);
}

std::string MessageRules::receiveLifeLink(const std::string& baseURL, const char* language,
                                          const std::string& friendName) {
    return lifeLink(baseURL, "/fbSharingReceiveLife", language, friendName);
}

engine::Dictionary* MessageRules::lifePost(const std::string& link, const char* path) {
    engine::Dictionary* post = engine::Dictionary::create();
    post->setObject(engine::String::create("life"), "action");
    post->setObject(engine::String::create(link), "link");
    post->setObject(engine::String::create(path), "path");
    return post;
}
