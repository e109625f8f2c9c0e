#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FriendRecords.h"
#include "PostsJavaTest.h"
#include "core/StatusFrameRules.h"
#include "core/UiKitFixture.h"
#include "core/UserInfo.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "server/JSONManager.h"
#include "social/GetFriendLayer.h"
#include "social/RankingRules.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The friends' ranking built from lists cached here: the posts it hands to the Java side.
class RankingPostsJavaTest : public testing_support::PostsJavaTest {
protected:
    void SetUp() override {
        PostsJavaTest::SetUp();
        UserInfo::sharedInfo()->setUserID("10001");
        UserInfo::sharedInfo()->initMessageBoxArray();
    }

    static Dictionary* record(const char* id, const char* name, int score, int given) {
        return ranking_testing::friendRecord(id, name, score, 1, 1, given);
    }

    // Caches a list with the player at `place` (0-based) among two friends and shows the
    // ranking, which builds its table from it.
    GetFriendLayer* showWithPlayerAt(int place) {
        Array* list = UserInfo::sharedInfo()->initFriendListArray();
        std::vector<Dictionary*> friends = {record("20001", "Chloé Martin", 500, 0), record("20002", "Ben", 400, 0)};
        friends.insert(friends.begin() + place, record("10001", "Me", 450, 1));
        for (Dictionary* entry : friends) list->addObject(entry);
        GetFriendLayer* screen = GetFriendLayer::create(false, false);
        showAlone(screen);
        return screen;
    }

    static std::string rankingLink() { return std::string(kBaseURL) + "/fbSharingOne?device=android&lang=en"; }
};

TEST_F(RankingPostsJavaTest, FirstPlaceIsPostedEachTimeThePlayerComesBackToIt) {
    setLoggedIn(true);
    // With 2 stored, first place is news: the post goes out and 1 is stored in its stead.
    KeyValueStore::getInstance()->setInt(RankingRules::kLatestRankingKey, 2);
    GetFriendLayer* screen = showWithPlayerAt(0);
    EXPECT_EQ(posts(), (std::vector<std::string>{post("ranking", rankingLink(), "rank")}));
    EXPECT_EQ(KeyValueStore::getInstance()->getInt(RankingRules::kLatestRankingKey), 1);
    // A rebuild at first place posts nothing more.
    screen->updateTable();
    EXPECT_EQ(posts().size(), 1u);
    // Second place, then first again: a second post.
    showWithPlayerAt(1);
    // Second place posts nothing but overwrites the stored 1, and that is what makes the next
    // first place count as new.
    EXPECT_EQ(KeyValueStore::getInstance()->getInt(RankingRules::kLatestRankingKey), 2);
    showWithPlayerAt(0);
    EXPECT_EQ(posts().size(), 2u);
}

TEST_F(RankingPostsJavaTest, FirstPlaceWhileNotLoggedInPostsNothingAndIsStillKept) {
    setLoggedIn(false);
    showWithPlayerAt(0);
    EXPECT_TRUE(posts().empty());
    // The rank is stored whether or not a post went out, and a stored 1 holds back further posts
    // for first place.
    EXPECT_EQ(KeyValueStore::getInstance()->getInt(RankingRules::kLatestRankingKey), 1);
}

TEST_F(RankingPostsJavaTest, AHeartGivenIsPostedOnceWithTheFriendsNameEncoded) {
    setLoggedIn(true);
    // The player is shown second here, which calls for no ranking post, so the heart's post is the
    // only one expected.
    KeyValueStore::getInstance()->setInt(RankingRules::kLatestRankingKey, 1);
    GetFriendLayer* screen = showWithPlayerAt(1);
    Menu* rows = dynamic_cast<Menu*>(screen->getTableContainer()->getChildByTag(GetFriendLayer::kTagRowMenu));
    MenuItem* heart = nullptr;
    for (Node* child : rows->getChildren()) {
        // Tag 0 is Chloé's row. The tag alone does not settle which item is the heart button, so
        // its heart picture is looked for as well.
        if (child->getTag() == 0 && child->getChildByTag(GetFriendLayer::kHeartPictureTag))
            heart = dynamic_cast<MenuItem*>(child);
    }
    ASSERT_NE(heart, nullptr);
    Dictionary* success = Dictionary::create();
    success->setObject(String::create("1"), "status");
    success->setObject(String::create("A heart is on its way"), "message");
    // The answer names no friend, so the screen must know from the tap whose heart it was; the tap
    // therefore comes first. The second round repeats the same gift and must add no post.
    for (int gift = 0; gift < 2; ++gift) {
        // The answer is handed over as the server's.
        heart->activate();
        screen->jsonManagerDidParseGiveHeartWithDict(success, nullptr);
    }
    // The é is the two bytes C3 A9 in UTF-8, each escaped by itself, and the space becomes %20
    // rather than a plus sign.
    const std::string link =
        std::string(kBaseURL) + "/fbSharingGiveLife?device=android&lang=en&friendName=Chlo%C3%A9%20Martin";
    EXPECT_EQ(posts(), (std::vector<std::string>{post("life", link, "give")}));
}

}  // namespace
