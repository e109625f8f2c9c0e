#pragma once

#include <string>

namespace engine {
class Dictionary;
}

// The rules the two weekly rankings and the friend card apply, apart from their nodes: the
// number texts, the count-down text, which row is whose, when the first place is posted,
// the links handed to the social network and where a tap on the list may begin.
class RankingRules {
public:
    enum class RowKind { Own, Mascot, Friend };

    static constexpr const char* kVozidId = "I_AM_VOZID";
    static constexpr const char* kZizoId = "I_AM_ZIZO";
    static constexpr const char* kLatestRankingKey = "keylatestplayerranking";
    // The visible rectangle of the list, where a tap on a row may begin.
    static constexpr float kTouchWidth = 526;
    static constexpr float kListViewHeight = 420;
    static constexpr float kTallScreenExtraHeight = 110;

    // "999", "1,005", "2,000,000"; the millions are not split further ("1234,567,890"), and
    // a negative number takes no separators.
    static std::string scoreText(long score);
    // The leading decimal digits of a text with an optional sign; 0 when there are none.
    static long leadingNumber(const char* text);

    // The count-down key for `minutes` and its arguments, in order.
    struct CountDownText {
        const char* key;
        int first;
        int second;
        int argumentCount;
    };
    static CountDownText countDownText(int minutes);
    // The localised text of the count-down.
    static std::string localizedCountDown(int minutes);

    // A row of the friends' ranking is the player's own when it carries the player's id
    // and is not one of the two mascots, which carry that id as well.
    static RowKind rowKind(engine::Dictionary* record, const char* userId);
    // The placeholder picture of a mascot row, null for any other record.
    static const char* mascotPicture(engine::Dictionary* record);

    // The first place is posted each time the player comes back to it while logged in.
    static bool shouldPostFirstPlace(int storedRanking, int rowIndex, bool loggedIn);

    // The links of the ranking post and of the heart-gift post.
    static std::string rankingShareLink(const std::string& baseURL, const char* language);
    static std::string giveLifeShareLink(const std::string& baseURL, const char* language,
                                         const std::string& friendName);

    // An empty "name" becomes the localised "YOU" in the record itself, so a card opened
    // from the row shows the same.
    static std::string shownName(engine::Dictionary* record);

private:
    RankingRules() = default;
};
