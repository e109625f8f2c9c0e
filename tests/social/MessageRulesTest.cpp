/*
 * Checks the inbox rules as plain functions, without a screen or a server. Tables of cases give
 * the kind of a message, the player's totals and the gift, and expect the outcome, the totals to
 * send and the look of the row. Two further tests cover the reading of an amount from a record and
 * the building of the share links.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "social/MessageRules.h"
#include "support/EngineFixture.h"

namespace {

using Outcome = MessageRules::Outcome;
// Marks an amount the message does not have, which is not the same as 0. At 5 hearts a gift with 0
// hearts is refused, while one without the field is sent.
constexpr long kNone = MessageRules::kNone;

TEST(MessageRulesTest, EachKindAnswersWithItsTotalsOrIsRefusedAtFullHearts) {
    // `gift` is what the message brings and `sent` the totals expected afterwards, so the two must
    // not be read alike: a gift of {1, 5, 200} at 2 hearts gives {3, 25, 1200}.
    struct Case {
        int msgType;
        long hearts;
        MessageRules::Totals gift;
        Outcome outcome;
        MessageRules::Totals sent;
    };
    const Case cases[] = {
        // A friend's ask changes nothing, even at full hearts.
        {0, 5, {kNone, kNone, kNone}, Outcome::Send, {5, 20, 1000}},
        // A friend's heart, and a heart returned for one sent: one more, up to 5.
        {1, 4, {1, kNone, kNone}, Outcome::Send, {5, 20, 1000}},
        {4, 0, {1, kNone, kNone}, Outcome::Send, {1, 20, 1000}},
        {1, 5, {1, kNone, kNone}, Outcome::FriendHeartsFull, {5, 20, 1000}},
        {4, 7, {1, kNone, kNone}, Outcome::FriendHeartsFull, {7, 20, 1000}},
        // Gifts: hearts with no upper bound, gems and coins added where there are any.
        {2, 4, {3, kNone, kNone}, Outcome::Send, {7, 20, 1000}},
        {3, 2, {1, 5, 200}, Outcome::Send, {3, 25, 1200}},
        {2, 5, {kNone, 5, kNone}, Outcome::Send, {5, 25, 1000}},
        {3, 9, {kNone, kNone, 300}, Outcome::Send, {9, 20, 1300}},
        {3, 5, {0, 5, 200}, Outcome::ServerHeartsFull, {5, 20, 1000}},
        {2, 5, {2, kNone, kNone}, Outcome::ServerHeartsFull, {5, 20, 1000}},
        {2, 4, {0, 0, 0}, Outcome::Send, {4, 20, 1000}},
        // Any other kind sends the totals unchanged.
        {5, 5, {3, 3, 3}, Outcome::Send, {5, 20, 1000}},
        {-1, 1, {3, 3, 3}, Outcome::Send, {1, 20, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "msgtype " << c.msgType << " at " << c.hearts << " hearts");
        // Gems and coins start at 20 and 1000 in each case, and only the hearts vary.
        MessageRules::Answer answer = MessageRules::answer(c.msgType, {c.hearts, 20, 1000}, c.gift);
        EXPECT_EQ(answer.outcome, c.outcome);
        // The totals are compared for refusals too: a refused message must hand back the player's
        // totals unchanged.
        EXPECT_EQ(answer.totals.hearts, c.sent.hearts);
        EXPECT_EQ(answer.totals.gems, c.sent.gems);
        EXPECT_EQ(answer.totals.coins, c.sent.coins);
    }
}

TEST(MessageRulesTest, EachKindHasItsButtonCaptionAndPicture) {
    struct Case {
        int msgType;
        std::string button, caption;
        float size;
        std::string picture;
        bool fromFriend;
    };
    const Case cases[] = {
        {0, "btn_10.png", "SEND", 27, "ranking_profilepic.png", true},
        {1, "btn_11.png", "OK", 27, "ranking_profilepic.png", true},
        {4, "btn_11.png", "OK", 27, "ranking_profilepic.png", true},
        {2, "btn_11.png", "CLAIM", 23, "ranking_profilepic_00.png", false},
        {3, "btn_11.png", "CLAIM", 23, "ranking_profilepic_00.png", false},
        {5, "btn_11.png", "OK", 27, "ranking_profilepic.png", false},
    };
    // Kind 5 stands for an unknown one. It takes the OK button and the picture of a friend's
    // message but does not count as coming from a friend, so the picture alone does not tell the
    // sender.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msgType);
        const MessageRules::Kind& kind = MessageRules::kindOf(c.msgType);
        EXPECT_EQ(kind.buttonPicture, c.button);
        EXPECT_EQ(kind.captionKey, c.caption);
        EXPECT_EQ(kind.captionSize, c.size);
        EXPECT_EQ(kind.defaultPicture, c.picture);
        EXPECT_EQ(kind.fromFriend, c.fromFriend);
    }
}

// The records are engine objects, let go of when the engine's pool drains.
using MessageRecordTest = testing_support::EngineFixture;

// The integer 0 stays an amount, whereas the text "5", an absent key and a null record all give
// none. Nothing is converted, so an amount stored as text is no gift.
TEST_F(MessageRecordTest, AGiftAmountIsAnIntegerOrNone) {
    engine::Dictionary* record = engine::Dictionary::create();
    record->setObject(engine::Integer::create(0), "heart");
    record->setObject(engine::String::create("5"), "gem");
    EXPECT_EQ(MessageRules::giftAmount(record, "heart"), 0);
    EXPECT_EQ(MessageRules::giftAmount(record, "gem"), kNone) << "only an integer is an amount";
    EXPECT_EQ(MessageRules::giftAmount(record, "gold"), kNone);
    EXPECT_EQ(MessageRules::giftAmount(nullptr, "gold"), kNone);
}

// The name is encoded byte by byte, so the three bytes of さ become %E3%81%95. The & and = inside a
// name become %26 and %3D, which keeps them from starting a parameter of their own. A null
// language leaves `lang=` in place with an empty value.
TEST(MessageRulesTest, TheLifeLinksCarryTheLanguageAndTheEncodedFriendName) {
    EXPECT_EQ(MessageRules::giveLifeLink("https://game.example", "en", "Aiko Tanaka&x=1"),
              "https://game.example/fbSharingGiveLife?device=android&lang=en&friendName=Aiko%20Tanaka%26x%3D1");
    EXPECT_EQ(MessageRules::receiveLifeLink("https://game.example", "jp", "さくら"),
              "https://game.example/fbSharingReceiveLife?device=android&lang=jp&friendName=%E3%81%95%E3%81%8F%E3%82%89");
    EXPECT_EQ(MessageRules::receiveLifeLink("https://game.example", nullptr, ""),
              "https://game.example/fbSharingReceiveLife?device=android&lang=&friendName=");
}

}  // namespace
