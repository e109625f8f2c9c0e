/*
 * Checks the rankings' rules as plain functions: number and countdown texts, the kind of a row,
 * when first place is posted, share links and the shown name. Most tests walk a table of inputs
 * chosen at the limits where the result changes. The two that expect translated words set up the
 * UI environment first and tear it down at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiKitFixture.h"
#include "core/Localization.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"
#include "engine/base/String.h"
#include "social/RankingRules.h"

namespace {

using Kind = RankingRules::RowKind;

// Records are autoreleased; the pool is drained after every test.
class RankingRulesTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }
};

// Both ids are stored as text, and an empty `fbid` is stored as an empty text, not left out.
engine::Dictionary* record(const char* id, const char* fbid, const char* name = "Aiko") {
    engine::Dictionary* entry = engine::Dictionary::create();
    entry->setObject(engine::String::create(id), "id");
    entry->setObject(engine::String::create(fbid), "fbid");
    entry->setObject(engine::String::create(name), "name");
    return entry;
}

TEST_F(RankingRulesTest, NumberTextsTakeThousandsSeparators) {
    const struct {
        long score;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1005, "1,005"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {2000000, "2,000,000"},
        {1234567890, "1234,567,890"},
        {-5, "-5"},
        {-123456, "-123456"},
    };
    // The lower groups keep their zeros, so 1005 gives 1,005. There are two separators at most, so
    // from a billion on the first group has more than three digits, and negative numbers get none.
    for (const auto& c : cases) EXPECT_EQ(RankingRules::scoreText(c.score), c.text) << c.score;
}

TEST_F(RankingRulesTest, TheCardReadsTheLeadingNumberOfItsText) {
    const struct {
        const char* text;
        long value;
    } cases[] = {{"1000", 1000}, {"-5", -5}, {"+7", 7}, {"12abc", 12}, {"abc", 0}, {"", 0}, {nullptr, 0}};
    // A sign and the digits after it are read up to the first other character, so "12abc" gives
    // 12. Text without a leading number, empty text and null give 0.
    for (const auto& c : cases) EXPECT_EQ(RankingRules::leadingNumber(c.text), c.value) << (c.text ? c.text : "null");
}

// With a day or more left the text takes days and hours, or days and minutes when less than an
// hour is left over: 1500 is 1 day and 1 hour, 1441 is 1 day and 1 minute. Below a day it is hours
// and minutes, below an hour minutes alone. A negative time shows the remainder by 60, so -65
// gives -5.
TEST_F(RankingRulesTest, CountDownTextsAtTheirBoundaries) {
    const struct {
        int minutes;
        const char* key;
        int first;
        int second;
        int arguments;
    } cases[] = {
        {3000, "WEEK_TIME_LEFT_CON_1", 2, 2, 2}, {1500, "WEEK_TIME_LEFT_CON_1", 1, 1, 2},
        {2880, "WEEK_TIME_LEFT_CON_2", 2, 0, 2}, {1441, "WEEK_TIME_LEFT_CON_2", 1, 1, 2},
        {1440, "WEEK_TIME_LEFT_CON_2", 1, 0, 2}, {1439, "WEEK_TIME_LEFT_CON_3", 23, 59, 2},
        {61, "WEEK_TIME_LEFT_CON_3", 1, 1, 2},   {60, "WEEK_TIME_LEFT_CON_3", 1, 0, 2},
        {59, "WEEK_TIME_LEFT_CON_4", 59, 0, 1},  {0, "WEEK_TIME_LEFT_CON_4", 0, 0, 1},
        {-5, "WEEK_TIME_LEFT_CON_4", -5, 0, 1},  {-65, "WEEK_TIME_LEFT_CON_4", -5, 0, 1},
    };
    for (const auto& c : cases) {
        RankingRules::CountDownText text = RankingRules::countDownText(c.minutes);
        EXPECT_STREQ(text.key, c.key) << c.minutes;
        EXPECT_EQ(text.first, c.first) << c.minutes;
        EXPECT_EQ(text.argumentCount, c.arguments) << c.minutes;
        // With one argument the text has no place for `second`, so its value is left open.
        if (c.arguments == 2) {
            EXPECT_EQ(text.second, c.second) << c.minutes;
        }
    }
}

TEST_F(RankingRulesTest, CountDownTextsAreLocalised) {
    uikit_testing::UiKitEnvironment environment;
    environment.setUp();
    // The environment must be set up before this, because the words come from the language texts.
    EXPECT_EQ(RankingRules::localizedCountDown(3000), "Ends in 2d 2h");
    EXPECT_EQ(RankingRules::localizedCountDown(2880), "Ends in 2d 0m");
    EXPECT_EQ(RankingRules::localizedCountDown(61), "Ends in 1h 1m");
    EXPECT_EQ(RankingRules::localizedCountDown(-5), "Ends in -5m");
    environment.tearDown();
}

// A mascot's record carries the player's own id, so the kind depends on both ids: a mascot `fbid`
// counts together with the own id, and under another id the row is a friend's. The picture goes by
// `fbid` alone, which is why that friend still gets a mascot's picture.
TEST_F(RankingRulesTest, RowKindsTellTheMascotsFromThePlayer) {
    const struct {
        const char* id;
        const char* fbid;
        Kind kind;
        const char* mascotPicture;
    } cases[] = {
        {"10001", "100000000000001", Kind::Own, nullptr},
        {"10001", "", Kind::Own, nullptr},
        {"10001", "I_AM_VOZID", Kind::Mascot, "ranking_profilepic_01.png"},
        {"10001", "I_AM_ZIZO", Kind::Mascot, "ranking_profilepic_02.png"},
        {"20001", "I_AM_ZIZO", Kind::Friend, "ranking_profilepic_02.png"},
        {"20001", "100000000000002", Kind::Friend, nullptr},
    };
    for (const auto& c : cases) {
        engine::Dictionary* entry = record(c.id, c.fbid);
        EXPECT_EQ(RankingRules::rowKind(entry, "10001"), c.kind) << c.id << " " << c.fbid;
        const char* picture = RankingRules::mascotPicture(entry);
        // Null becomes an empty text on both sides, as a std::string must not be built from a null
        // pointer.
        EXPECT_EQ(std::string(picture ? picture : ""), c.mascotPicture ? c.mascotPicture : "");
    }
    // Before the first login the player has no id, and a record without one is no player's.
    EXPECT_EQ(RankingRules::rowKind(engine::Dictionary::create(), ""), Kind::Own);
    EXPECT_EQ(RankingRules::rowKind(record("20001", "x"), nullptr), Kind::Friend);
}

TEST_F(RankingRulesTest, FirstPlaceIsPostedOnceEachTimeItIsReachedLoggedIn) {
    const struct {
        int stored;
        int row;
        bool loggedIn;
        bool posted;
    } cases[] = {
        {0, 0, true, true},   {2, 0, true, true},  {1, 0, true, false},
        {0, 0, false, false}, {0, 1, true, false}, {5, 3, true, false},
    };
    // `stored` is the rank known before and `row` counts from 0, so row 0 is first place. A stored
    // 1 means that it was already held; a stored 2 posts again, as the place was lost in between.
    for (const auto& c : cases)
        EXPECT_EQ(RankingRules::shouldPostFirstPlace(c.stored, c.row, c.loggedIn), c.posted)
            << c.stored << " " << c.row << " " << c.loggedIn;
}

TEST_F(RankingRulesTest, ShareLinksEncodeTheFriendsNameWhateverItsLength) {
    EXPECT_EQ(RankingRules::rankingShareLink("https://localhost:8443", "en"),
              "https://localhost:8443/fbSharingOne?device=android&lang=en");
    EXPECT_EQ(RankingRules::giveLifeShareLink("https://localhost:8443", "jp", "Chloé & Ben=1"),
              "https://localhost:8443/fbSharingGiveLife?device=android&lang=jp&friendName=Chlo%C3%A9%20%26%20Ben%3D1");
    // A name far beyond any fixed buffer is carried whole, every byte encoded.
    const std::string longName(400, '\xE5');
    const std::string link = RankingRules::giveLifeShareLink("https://h", "kr", longName);
    // Each of the 400 bytes becomes three characters such as %E5, which makes 1200. A shortened
    // name would show up in this length.
    EXPECT_EQ(link.size(), std::string("https://h/fbSharingGiveLife?device=android&lang=kr&friendName=").size() + 1200);
    EXPECT_EQ(link.substr(link.size() - 6), "%E5%E5");
    EXPECT_EQ(RankingRules::rankingShareLink("https://h", nullptr), "https://h/fbSharingOne?device=android&lang=");
}

TEST_F(RankingRulesTest, AnEmptyNameBecomesYouInTheRecordItself) {
    uikit_testing::UiKitEnvironment environment;
    environment.setUp();
    engine::Dictionary* guest = record("10001", "", "");
    EXPECT_EQ(RankingRules::shownName(guest), "You");
    // Reads the record again, because the replaced name is written into it and later readers find
    // "You" there. A null record gives an empty text instead.
    EXPECT_EQ(guest->valueForKey("name"), "You");
    EXPECT_EQ(RankingRules::shownName(record("20001", "x", "Ben")), "Ben");
    EXPECT_EQ(RankingRules::shownName(nullptr), "");
    environment.tearDown();
}

}  // namespace
