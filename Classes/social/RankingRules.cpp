/*
 * Turns scores and remaining minutes into display text, classifies ranking records and builds
 * share links. The functions keep no state between calls, but shownName() may write into the
 * record it is given. Localised text is picked in two steps: countDownText() chooses a key with
 * its numbers, and localizedCountDown() formats them.
 */
#include "social/RankingRules.h"

#include <cstdlib>
#include <cstring>

#include "core/Localization.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "server/AnswerFields.h"
#include "server/RequestForm.h"

namespace {

constexpr int kMinutesPerDay = 1440;
constexpr int kMinutesPerHour = 60;
constexpr int kHoursPerDay = 24;

std::string threeDigits(long value) {
    std::string digits = std::to_string(value);
    // Needs a value from 0 to 999: a longer text would make the unsigned padding length wrap
    // around.
    return std::string(3 - digits.size(), '0') + digits;
}

}  // namespace

std::string RankingRules::scoreText(long score) {
    if (score < 1000) return std::to_string(score);
    if (score < 1000000) return std::to_string(score / 1000) + "," + threeDigits(score % 1000);
    // The padding keeps inner zeros: 2000005 gives 2, then 000, then 005, shown as "2,000,005".
    return std::to_string(score / 1000000) + "," + threeDigits(score % 1000000 / 1000) + "," +
           threeDigits(score % 1000);
}

long RankingRules::leadingNumber(const char* text) { return text ? std::strtol(text, nullptr, 10) : 0; }

RankingRules::CountDownText RankingRules::countDownText(int minutes) {
    // C++ division truncates toward zero and the remainder keeps the sign, so a week that
    // is already over reads as negative minutes.
    int days = minutes / kMinutesPerDay;
    // The hours left after whole days: 1500 minutes are 25 hours, so 1 day and 1 hour.
    int hours = minutes / kMinutesPerHour % kHoursPerDay;
    int rest = minutes % kMinutesPerHour;
    if (days >= 1) {
        if (hours >= 1) return {"WEEK_TIME_LEFT_CON_1", days, hours, 2};
        // With no full hour left the minutes take the second place: 1450 minutes read as 1 day and
        // 10 minutes.
        return {"WEEK_TIME_LEFT_CON_2", days, rest, 2};
    }
    if (hours >= 1) return {"WEEK_TIME_LEFT_CON_3", hours, rest, 2};
    // The second number is only a filler here; argumentCount 1 keeps it out of the formatting.
    return {"WEEK_TIME_LEFT_CON_4", rest, 0, 1};
}

std::string RankingRules::localizedCountDown(int minutes) {
    CountDownText text = countDownText(minutes);
    if (text.argumentCount == 1) return formatStringWithKey(text.key, "d", text.first);
    return formatStringWithKey(text.key, "dd", text.first, text.second);
}

RankingRules::RowKind RankingRules::rowKind(engine::Dictionary* record, const char* userId) {
    // The id is compared first, so a record with another id is a Friend even if its "fbid" names a
    // mascot.
    if (std::strcmp(AnswerFields::textValue(record, "id"), userId ? userId : "") != 0) return RowKind::Friend;
    return mascotPicture(record) ? RowKind::Mascot : RowKind::Own;
}

const char* RankingRules::mascotPicture(engine::Dictionary* record) {
    const char* fbid = AnswerFields::textValue(record, "fbid");
    if (std::strcmp(fbid, kVozidId) == 0) return "ranking_profilepic_01.png";
    if (std::strcmp(fbid, kZizoId) == 0) return "ranking_profilepic_02.png";
    return nullptr;
}

bool RankingRules::shouldPostFirstPlace(int storedRanking, int rowIndex, bool loggedIn) {
    // A stored ranking of 1 means the player was already first, which stops the same first place
    // from being posted again.
    return storedRanking != 1 && rowIndex == 0 && loggedIn;
}

std::string RankingRules::rankingShareLink(const std::string& baseURL, const char* language) {
    return baseURL + "/fbSharingOne?device=android&lang=" + RequestForm::percentEncode(language ? language : "");
}

std::string RankingRules::giveLifeShareLink(const std::string& baseURL, const char* language,
                                            const std::string& friendName) {
    return baseURL + "/fbSharingGiveLife?device=android&lang=" + RequestForm::percentEncode(language ? language : "") +
           "&friendName=" + RequestForm::percentEncode(friendName);
}

std::string RankingRules::shownName(engine::Dictionary* record) {
    std::string name = AnswerFields::textValue(record, "name");
    // A record that already has a name is left untouched, and a null one has nowhere to store the
    // replacement.
    if (!name.empty() || !record) return name;
    name = getStringWithKey("YOU");
    record->setObject(engine::String::create(name), "name");
    return name;
}
