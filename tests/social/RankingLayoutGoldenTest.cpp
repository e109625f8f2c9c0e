/*
 * Compares the dumped layouts of both rankings and the friend card with stored dumps. Each test
 * fills the profile's lists first, then shows the screen, lets the buttons settle and dumps the
 * parts under test. The order matters, because the screens lay out their rows from those lists.
 */
#include <gtest/gtest.h>

#include "FriendRecords.h"
#include "RankingFixture.h"
#include "core/StatusFrameRules.h"
#include "engine/base/Integer.h"
#include "engine/pictures/Sprite.h"
#include "social/FriendDetailLayer.h"
#include "social/GetFriendLayer.h"
#include "social/WorldRankListLayer.h"
#include "support/GoldenDump.h"

using namespace engine;
using testing_support::GoldenDump;

namespace {

// The layouts of the two rankings and the friend card, from lists built here (no request),
// after the buttons' pop-in.
class RankingLayoutGoldenTest : public ranking_testing::RankingFixture {
protected:
    // The id makes the "10001" records the player's own rows. The 3000 minutes are 2 days and 2
    // hours, a fixed time left, so that the dumps do not depend on the clock.
    void SetUp() override {
        RankingFixture::SetUp();
        profile()->setUserID("10001");
        profile()->setWeeklyCountDownMinute(3000);
        profile()->initMessageBoxArray();
    }

    static Dictionary* entry(const char* id, const char* name, int score, int level, int rank, int given) {
        return ranking_testing::friendRecord(id, name, score, level, rank, given, 500);
    }

    // The screen's own buttons and its content box, the frame's parts left out.
    static std::string screenParts(BaseStatusLayer* screen) {
        // The button menu must already exist, as its dump is taken without a null check.
        return screen->getChildByTag(BaseStatusLayer::kTagButtonMenu)->dump() + screen->getContentBox()->dump();
    }
};

TEST_F(RankingLayoutGoldenTest, FriendsRankingOfAPlayerAlone) {
    Array* friends = profile()->initFriendListArray();
    friends->addObject(entry("10001", "", 1005, 3, 1, 1));
    // Added behind the player's record, so that the player keeps the first row.
    StatusFrameRules::appendMascotRecords(friends, "10001");
    GetFriendLayer* screen = show(GetFriendLayer::create(false, false));
    settle();
    EXPECT_TRUE(GoldenDump::matches(screenParts(screen), "social", "friends_ranking_alone"));
}

TEST_F(RankingLayoutGoldenTest, FriendsRankingOfAGuestWithFriends) {
    profile()->setIsGuest(true);
    Array* friends = profile()->initFriendListArray();
    // The scores lie on both sides of the thousands separator, with 1000 just above and 999 just
    // below, and 0 as the lowest.
    friends->addObject(entry("20001", "Aiko Tanaka", 2000000, 41, 1, 0));
    friends->addObject(entry("20002", "Ben Carter", 1000, 7, 2, 1));
    friends->addObject(entry("10001", "", 999, 2, 3, 1));
    friends->addObject(entry("20003", "Chloé Martin", 0, 1, 4, 0));
    GetFriendLayer* screen = show(GetFriendLayer::create(false, false));
    settle();
    EXPECT_TRUE(GoldenDump::matches(screenParts(screen), "social", "friends_ranking_guest"));
}

TEST_F(RankingLayoutGoldenTest, WorldRankingWithTheOwnRankBanner) {
    profile()->initFriendListArray();
    Array* world = profile()->initWorldRankListArray();
    world->addObject(entry("20001", "Aiko Tanaka", 1234567, 60, 1, 0));
    world->addObject(entry("10001", "", 50000, 12, 2, 1));
    world->addObject(entry("20002", "Ben Carter", 400, 5, 3, 0));
    // The player's record is in the list twice with the same values: at its place by rank and
    // again at the very end.
    world->addObject(entry("10001", "", 50000, 12, 2, 1));
    WorldRankListLayer* screen = show(WorldRankListLayer::create(false, false));
    settle();
    EXPECT_TRUE(GoldenDump::matches(screenParts(screen), "social", "world_ranking"));
}

TEST_F(RankingLayoutGoldenTest, FriendCard) {
    // The card takes level and score as texts, not as a record, so no list is needed here.
    FriendDetailLayer* card =
        show(FriendDetailLayer::create("Aiko Tanaka", "41", "2000000", kFriendDetailFromFriendRanking));
    settle();
    EXPECT_TRUE(GoldenDump::matches(card->getBoard()->dump(), "social", "friend_card"));
}

}  // namespace
