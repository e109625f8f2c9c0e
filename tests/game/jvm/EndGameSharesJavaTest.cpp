#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PostsJavaTest.h"
#include "core/ConsumableGoodsTag.h"
#include "core/UserInfo.h"
#include "game/EndGameLayer.h"
#include "game/GameRandom.h"

using namespace engine;

namespace {

// The end-of-game screen of a level-3 player with 850 experience and this week's best 1000:
// the posts it hands to the Java side.
class EndGameSharesJavaTest : public testing_support::PostsJavaTest {
protected:
    void SetUp() override {
        PostsJavaTest::SetUp();
        UserInfo* profile = UserInfo::sharedInfo();
        profile->setUserID("10001");
        profile->setLevel(3);
        profile->setExp(850);
        profile->setWeeklyHighestScore(1000);
        // Cached, so the frame asks the server for nothing more.
        profile->initFriendListArray();
        profile->initMessageBoxArray();
    }
    void TearDown() override {
        GameRandom::clearSeedForTesting();
        PostsJavaTest::TearDown();
    }

    void showEnd(int score) {
        EndGameLayer* screen = EndGameLayer::create(true, score);
        ASSERT_NE(screen, nullptr);
        showAlone(screen);
    }

    static std::string link(const std::string& query) { return kBaseURL + query; }
};

TEST_F(EndGameSharesJavaTest, TheItemRecordAndLevelSharesFollowTheirOwnConditions) {
    const std::string itemLink = "/fbSharingUseItem?device=android&lang=en&cgdId=5&score=";
    const std::string recordLink = "/fbSharingRecord?device=android&lang=en";
    const std::string levelLink = "/fbSharingLevelUp?device=android&lang=en&level=4";
    struct Case {
        const char* name;
        bool loggedIn;
        bool scoreBonusUsed;
        long experience;
        int score;
        std::vector<std::string> posts;
    };
    // 5000 points earn 300 experience: 850 of them pass level 3's 900, 100 do not.
    const Case cases[] = {
        {"logged out: only the item share", false, true, 850, 5000,
         {post("item", link(itemLink + "5000"), "use")}},
        {"logged in: item, level, record in that order", true, true, 850, 5000,
         {post("item", link(itemLink + "5000"), "use"), post("level", link(levelLink), "reach"), post("record", link(recordLink), "break")}},
        {"logged in, no item, no level, no new best", true, false, 100, 1000, {}},
        {"logged in, a new best alone", true, false, 100, 1001, {post("record", link(recordLink), "break")}},
        {"logged out, a level and a new best: nothing", false, false, 850, 5000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLoggedIn(c.loggedIn);
        UserInfo* profile = UserInfo::sharedInfo();
        profile->setLevel(3);
        profile->setExp(c.experience);
        profile->setItemEnable(c.scoreBonusUsed, kConsumableGoodsScoreBonus);
        const std::size_t before = posts().size();
        showEnd(c.score);
        const std::vector<std::string> all = posts();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.posts);
    }
}

TEST_F(EndGameSharesJavaTest, TheItemShareIsARandomOneOfTheUsedItemsThatActInTheGame) {
    // The continue (id 3) is used too, but only the items of ids 4 to 9 are shared.
    std::set<std::string> shared;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        for (ConsumableGoodsTag tag : {kConsumableGoodsContinue, kConsumableGoodsScoreBonus, kConsumableGoodsClock}) {
            UserInfo::sharedInfo()->setItemEnable(true, tag);
        }
        GameRandom::setSeedForTesting(seed);
        const std::size_t before = posts().size();
        showEnd(1200);
        const std::vector<std::string> all = posts();
        ASSERT_EQ(all.size(), before + 1) << seed;
        shared.insert(all.back());
    }
    const std::string itemLink = "/fbSharingUseItem?device=android&lang=en&cgdId=";
    EXPECT_EQ(shared, (std::set<std::string>{post("item", link(itemLink + "5&score=1200"), "use"),
                                             post("item", link(itemLink + "8&score=1200"), "use")}));
}

}  // namespace
