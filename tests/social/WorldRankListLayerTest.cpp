#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RankingFixture.h"
#include "app/GameApplication.h"
#include "app/PlatformCallbacks.h"
#include "core/BaseAlertLayer.h"
#include "core/DimEffectMenuItemSprite.h"
#include "core/SoundMenuItemSprite.h"
#include "engine/base/Integer.h"
#include "engine/input/ScrollView.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/Texture2D.h"
#include "engine/scene/NotificationCenter.h"
#include "home/MainLayer.h"
#include "social/FriendDetailLayer.h"
#include "social/GetFriendLayer.h"
#include "social/RankingRules.h"
#include "social/WorldRankListLayer.h"

using namespace engine;

namespace {

class WorldRankListLayerTest : public ranking_testing::RankingFixture {
protected:
    // Both lists cached, so only the world list is asked for.
    WorldRankListLayer* showWorld() {
        cacheLists();
        return showAndWait(WorldRankListLayer::create(false, false));
    }

    // Null if the table has no such child. The other helpers use the result unchecked, so the
    // screen must have built its table before they are called.
    static Menu* rows(WorldRankListLayer* screen) {
        return dynamic_cast<Menu*>(screen->getTableContainer()->getChildByTag(WorldRankListLayer::kTagRowMenu));
    }

    // The class is the banner's only mark, as the rows' items are of other classes. Null means
    // that the screen shows no banner.
    static DimEffectMenuItemSprite* banner(WorldRankListLayer* screen) {
        for (Node* child : rows(screen)->getChildren()) {
            if (auto* item = dynamic_cast<DimEffectMenuItemSprite*>(child)) return item;
        }
        return nullptr;
    }

    // Looks at the item's direct children only and takes the first sprite. An item without one
    // gives an empty string, which matches none of the expected picture names.
    static std::string picture(Node* item) {
        for (Node* child : item->getChildren()) {
            if (auto* sprite = dynamic_cast<Sprite*>(child)) return sprite->getTexture()->getName();
        }
        return "";
    }

    // Counts whatever in the menu is not a banner, so a highlighted row and a plain one both add
    // 1.
    static int tapAreas(WorldRankListLayer* screen) {
        int count = 0;
        for (Node* child : rows(screen)->getChildren()) count += dynamic_cast<DimEffectMenuItemSprite*>(child) ? 0 : 1;
        return count;
    }
};

TEST_F(WorldRankListLayerTest, APlayerSeesTheLastEntryInTheBannerAndTheOthersAsRows) {
    // Three friends and the player make the four entries checked below. The last one, index 3,
    // goes into the banner, which leaves three rows.
    ASSERT_TRUE(logInWithFriends(3));
    WorldRankListLayer* screen = showWorld();
    EXPECT_EQ(requestsTo("/getWorldRank"), 1u);
    EXPECT_EQ(requestsTo("/getFbFriendList"), 0u);
    Array* list = profile()->getWorldRankListArray();
    ASSERT_EQ(list->count(), 4u);
    auto* last = list->objectAtIndexAs<Dictionary>(3);

    DimEffectMenuItemSprite* own = banner(screen);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getTag(), 3);
    EXPECT_EQ(picture(own), "bar_worldrank01.png");
    EXPECT_EQ(labelTexts(own),
              (std::vector<std::string>{"Rank", std::to_string(last->objectForKeyAs<Integer>("rank")->intValue()),
                                        last->valueForKey("name"),
                                        RankingRules::scoreText(last->objectForKeyAs<Integer>("score")->intValue())}));
    EXPECT_EQ(tapAreas(screen), 3);
    // Rows carry the server's rank; the player's own row is highlighted.
    const std::vector<std::string> labels = labelTexts(screen->getTableContainer());
    // Six labels are two for each of the three rows, the name first: entry i has its name at index
    // 2 * i, so entry 2 is found at 4.
    ASSERT_EQ(labels.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        auto* entry = list->objectAtIndexAs<Dictionary>(static_cast<std::size_t>(i));
        EXPECT_EQ(labels[2 * static_cast<std::size_t>(i)], entry->valueForKey("name"));
        Node* area = rows(screen)->getChildByTag(i);
        ASSERT_NE(area, nullptr);
        // Comparing the two conditions with each other checks both directions: the player's row
        // must be of the highlighted class, and no other row may be.
        EXPECT_EQ(dynamic_cast<SoundMenuItemSprite*>(area) != nullptr, entry->valueForKey("id") == "10001") << i;
    }
    // The banner's picture and one per row.
    EXPECT_EQ(screen->getProfilePictureArray()->count(), 4u);
    // The height is that of five slots of 130, 650 in all, one slot more than the list has
    // entries.
    EXPECT_EQ(screen->getTableContainer()->getContentSize().height, 5 * (110 + 20));
}

TEST_F(WorldRankListLayerTest, AGuestSeesTheLoginBannerAndEveryEntry) {
    ASSERT_TRUE(logInWithFriends(2));
    // Set before the screen is made, since the choice of banner and rows is made while the table
    // is built.
    profile()->setIsGuest(true);
    WorldRankListLayer* screen = showWorld();
    DimEffectMenuItemSprite* login = banner(screen);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(picture(login), "bar_worldrank02_en.png");
    // Two friends and the player give three entries, and a guest gets all three as rows. A player
    // would see the last one in the banner and only two rows.
    EXPECT_EQ(tapAreas(screen), 3);

    // A message box turns the rows off; once it closes the list scrolls but takes no taps.
    screen->jsonManagerDidFail(nullptr, "-1");
    // The failure was handed to the screen directly, so no request has to fail; the box it opens
    // is found by its own tag.
    auto* box = dynamic_cast<BaseAlertLayer*>(screen->getChildByTag(WorldRankListLayer::kTagNoConnectionBox));
    ASSERT_NE(box, nullptr);
    screen->baseAlertLayerDidClickClose(box);
    EXPECT_TRUE(screen->getTableScrollView()->isTouchEnabled());
    EXPECT_FALSE(rows(screen)->isTouchEnabled());
}

TEST_F(WorldRankListLayerTest, AnEmptyListForAPlayerShowsNeitherBannerNorRows) {
    ASSERT_TRUE(logInWithFriends(1));
    // The raw body replaces the server's answer, which would otherwise list the player and the
    // friend. Its status is 1, so the screen takes it as a success that happens to have no
    // entries.
    ASSERT_TRUE(
        server().fault("/getWorldRank", "raw", R"("body":"{\"status\":1,\"message\":\"\",\"fbFriendList\":[]}")"));
    WorldRankListLayer* screen = showWorld();
    // An empty answer is still kept: the list exists with a count of 0, whereas a refused one
    // leaves it null.
    ASSERT_NE(profile()->getWorldRankListArray(), nullptr);
    EXPECT_EQ(profile()->getWorldRankListArray()->count(), 0u);
    EXPECT_EQ(banner(screen), nullptr);
    EXPECT_EQ(tapAreas(screen), 0);
    EXPECT_EQ(screen->getProfilePictureArray()->count(), 0u);
    // A tap whose entry is not there does nothing.
    MenuItem* stray = MenuItem::create();
    // Tag 0 stands for the first entry, and with a count of 0 even that index is out of range. The
    // handler has to check the index before it reads the list.
    stray->setTag(0);
    screen->onFriendDetailClick(stray);
    EXPECT_EQ(shownScreen<WorldRankListLayer>(), screen);
}

TEST_F(WorldRankListLayerTest, ARefusedListShowsTheStatus) {
    ASSERT_TRUE(logInWithFriends(1));
    ASSERT_TRUE(server().fault("/getWorldRank", "code", R"("code":4,"message":"Who?")"));
    WorldRankListLayer* screen = showWorld();
    BaseAlertLayer* box = nullptr;
    for (Node* child : screen->getChildren()) {
        if (auto* found = dynamic_cast<BaseAlertLayer*>(child)) box = found;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentLabel()->getString(), "Who?");
    EXPECT_EQ(box->getErrorCodeLabel()->getString(), "4");
    // Nothing is stored for a refused answer, so the refusal cannot pass for a cached empty list.
    EXPECT_EQ(profile()->getWorldRankListArray(), nullptr);
}

TEST_F(WorldRankListLayerTest, TheCardOpensFromTheBannerAndFromARowAndLeadsBack) {
    ASSERT_TRUE(logInWithFriends(2));
    WorldRankListLayer* screen = showWorld();
    settle();
    Array* list = profile()->getWorldRankListArray();
    // The banner shows the list's last entry, so the card it opens must carry that entry's name.
    auto* last = list->objectAtIndexAs<Dictionary>(list->count() - 1);
    tap(banner(screen));
    auto* card = shownScreen<FriendDetailLayer>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getPushFrom(), kFriendDetailFromWorldRanking);
    EXPECT_EQ(dynamic_cast<Label*>(card->getBoard()->getChildByTag(BaseCommonBoardLayer::kTagTitle))->getString(),
              last->valueForKey("name"));
    card->backDidClicked(nullptr);
    // The list is cached: the new world ranking asks for nothing.
    WorldRankListLayer* back = shownScreen<WorldRankListLayer>();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(requestsTo("/getWorldRank"), 1u);

    settle();
    // The list fetched at the start still stands, as no second request replaced it. The row's tag
    // 0 leads the handler to this same entry.
    auto* first = list->objectAtIndexAs<Dictionary>(0);
    back->onFriendDetailClick(rows(back)->getChildByTag(0));
    card = shownScreen<FriendDetailLayer>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(dynamic_cast<Label*>(card->getBoard()->getChildByTag(BaseCommonBoardLayer::kTagTitle))->getString(),
              first->valueForKey("name"));
}

TEST_F(WorldRankListLayerTest, ButtonsLeadToTheFriendsHomeAndTheItemSelection) {
    ASSERT_TRUE(logInWithFriends(1));
    WorldRankListLayer* screen = showWorld();
    settle();
    tap(frameButton(screen, WeeklyRankingLayer::kTagOtherRankingButton));
    auto* friends = shownScreen<GetFriendLayer>();
    ASSERT_NE(friends, nullptr);
    EXPECT_TRUE(friends->getAnimateIn());
    EXPECT_FALSE(friends->getAnimateCoinBar());

    expectHomeAndNextLead([this] { return showWorld(); }, 1);
}

TEST_F(WorldRankListLayerTest, ReturningDuringALoginClearsTheListWithoutAskingForIt) {
    ASSERT_TRUE(logInWithFriends(1));
    WorldRankListLayer* screen = showWorld();
    // Not logged in to the social network: the add-people button starts the login.
    screen->onAddFriendClick(nullptr);
    EXPECT_TRUE(screen->getIsLoginInProgress());
    // Counted after the login has started, so that the comparison below sees only what the return
    // to the app causes.
    const std::size_t asked = requestsTo("/getWorldRank");
    NotificationCenter::getInstance()->postNotification(GameApplication::kAppDidBecomeActive);
    ASSERT_TRUE(waitForAnswers());
    // With nothing asked, waiting for answers ends at once. Running further frames gives a delayed
    // request the time to show up in the count.
    step(70);
    EXPECT_EQ(requestsTo("/getWorldRank"), asked);
    EXPECT_TRUE(screen->getContentBox()->getChildren().empty());
    // The failed login ends the login state but does not rebuild the list: the content box is
    // still empty right after it.
    screen->facebookDidLoginFailCallback();
    EXPECT_FALSE(screen->getIsLoginInProgress());
    EXPECT_TRUE(screen->getContentBox()->getChildren().empty());
}

// The Java side's login reports reach the world ranking through the platform callbacks,
// on the frame after the report, not within it.
TEST_F(WorldRankListLayerTest, TheLoginReportsReachItThroughThePlatformOnTheNextFrame) {
    ASSERT_TRUE(logInWithFriends(1));
    WorldRankListLayer* screen = showWorld();
    screen->onAddFriendClick(nullptr);
    ASSERT_TRUE(screen->getIsLoginInProgress());
    PlatformCallbacks::facebookDidLoginFailed();
    EXPECT_TRUE(screen->getIsLoginInProgress()) << "not within the report";
    step(1);
    EXPECT_FALSE(screen->getIsLoginInProgress());

    screen->onAddFriendClick(nullptr);
    const std::size_t logins = requestsTo("/gameLogin");
    PlatformCallbacks::loginSuccessWithInfo("token-3", "Chloe", "fb-3", "2030-01-01");
    EXPECT_TRUE(screen->getIsLoginInProgress()) << "not within the report";
    step(1);
    EXPECT_FALSE(screen->getIsLoginInProgress());
    ASSERT_TRUE(waitForAnswers());
    const auto sent = server().log("/gameLogin");
    ASSERT_EQ(sent.size(), logins + 1);
    EXPECT_NE(sent.back().body.find("accessToken=token-3"), std::string::npos);
}

TEST_F(WorldRankListLayerTest, AWeekThatIsOverAsksEveryMinute) {
    ASSERT_TRUE(logInWithFriends(1));
    ASSERT_TRUE(server().control(R"({"op":"config","countdown":0})")["ok"].GetBool());
    cacheLists();
    // Set after cacheLists(), and the screen is then created directly: showWorld() would cache the
    // lists once more after the countdown was set.
    profile()->setWeeklyCountDownMinute(0);
    WorldRankListLayer* screen = showAndWait(WorldRankListLayer::create(false, false));
    EXPECT_EQ(screen->getWeeklyCountDownLabel()->getString(), "Ends in 0m");
    const std::size_t asked = requestsTo("/getWorldRank");
    // Each 60 seconds must bring exactly one request. If one had been counted before, the totals
    // would be 2 and then 3, so a timer that fires only once fails the second check.
    advance(60);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(requestsTo("/getWorldRank"), asked + 1);
    advance(60);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(requestsTo("/getWorldRank"), asked + 2);
}

TEST_F(WorldRankListLayerTest, ALateAnswerAfterTheScreenLeftReachesNobody) {
    ASSERT_TRUE(logInWithFriends(1));
    cacheLists();
    // The screen is passed as a function that creates it, so the helper decides when it comes to
    // life and when it goes.
    leaveWhileAnswerIsHeld([] { return WorldRankListLayer::create(false, false); }, "/getWorldRank");
    // The late list is not even cached, so the profile looks as if it had never been asked for.
    EXPECT_EQ(profile()->getWorldRankListArray(), nullptr);
}

}  // namespace
