#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StatusFrameFixture.h"
#include "app/AppNavigator.h"
#include "core/StatusFrameRules.h"
#include "game/GameLayer.h"
#include "game/HowToPlayLayer.h"
#include "game/LoadingLayer.h"
#include "home/MainLayer.h"
#include "home/SettingLayer.h"
#include "shop/BuyCreditLayer.h"
#include "shop/BuyDiamondLayer.h"
#include "shop/BuyHeartLayer.h"
#include "shop/BuyItemLayer.h"
#include "social/AskFriendHeartLayer.h"
#include "social/FriendDetailLayer.h"
#include "social/GetFriendLayer.h"
#include "social/InviteFriendLayer.h"
#include "social/MessageBoxLayer.h"
#include "social/WorldRankListLayer.h"
#include "support/RecordingNavigator.h"
#include "support/ShownScreen.h"

namespace {

using status_testing::KindScreen;

class ScreenRoutesTest : public status_testing::StatusFrameFixture {
protected:
    void SetUp() override {
        StatusFrameFixture::SetUp();
        ASSERT_TRUE(logIn());
        cacheLists();
    }
};

// Each screen hands its own push-from value to the door, typed, and asks for the route its
// value names; the door holds every table of where that leads.
TEST_F(ScreenRoutesTest, EveryBackButtonAsksTheDoorWithItsOwnValue) {
    struct Case {
        std::string expected;
        std::function<void()> press;
    };
    std::vector<Case> cases = {
        {"leaveMessageBox 0", [] { show(MessageBoxLayer::create(kMessageBoxFromFriendRanking))->backDidClicked(nullptr); }},
        {"leaveMessageBox 1", [] { show(MessageBoxLayer::create(kMessageBoxFromItemSelection))->backDidClicked(nullptr); }},
        {"leaveMessageBox 4", [] { show(MessageBoxLayer::create(kMessageBoxFromWorldRanking))->backDidClicked(nullptr); }},
        {"leaveInvitationList 0",
         [] { show(InviteFriendLayer::create(true, false, kInviteFromFriendRanking))->backDidClicked(nullptr); }},
        {"leaveInvitationList 1",
         [] { show(InviteFriendLayer::create(true, false, kInviteFromWorldRanking))->backDidClicked(nullptr); }},
        {"leaveFriendDetail 0",
         [] { show(FriendDetailLayer::create("Aiko", "3", "100", kFriendDetailFromFriendRanking))->backDidClicked(nullptr); }},
        {"leaveFriendDetail 1",
         [] { show(FriendDetailLayer::create("Aiko", "3", "100", kFriendDetailFromWorldRanking))->backDidClicked(nullptr); }},
        {"leaveSettings 0", [] { show(SettingLayer::create(kSettingPushFromMainLayer))->onDefaultBack(nullptr); }},
        {"leaveSettings 1", [] { show(SettingLayer::create(kSettingPushFromGetFriendLayer))->onDefaultBack(nullptr); }},
        {"openHeartShop 0", [] { show(AskFriendHeartLayer::create(true, false))->backDidClicked(nullptr); }},
        {"openLanding", [] { show(GetFriendLayer::create(true, false))->backDidClicked(nullptr); }},
        {"openLanding", [] { show(WorldRankListLayer::create(true, false))->backDidClicked(nullptr); }},
        {"openWorldRanking 1 0 fade", [] { show(GetFriendLayer::create(true, false))->onWorldRankClick(nullptr); }},
        {"openFriendRanking 1 0 cut",
         [] { show(WorldRankListLayer::create(true, false))->onReturnToFriendListClick(nullptr); }},
        {"openInvitationList 0", [] { show(GetFriendLayer::create(true, false))->pushToInviteFriendLayer(); }},
        {"openInvitationList 1", [] { show(WorldRankListLayer::create(true, false))->pushToInviteFriendLayer(); }},
        {"leaveItemSelection 0",
         [] { show(BuyItemLayer::create(true, false, kBuyItemLayerPushFromGetFriendLayer))->backDidClicked(nullptr); }},
        {"leaveItemSelection 1",
         [] { show(BuyItemLayer::create(true, false, kBuyItemLayerPushFromWorldRankListLayer))->backDidClicked(nullptr); }},
        {"openItemSelection 1 0 fade 0", [] { show(GetFriendLayer::create(true, false))->pushToBuyItemLayer(); }},
        {"openItemSelection 1 0 fade 1", [] { show(WorldRankListLayer::create(true, false))->pushToBuyItemLayer(); }},
    };
    for (int value = kPushFromNone; value <= kPushFromWorldRankListLayer; ++value) {
        const auto from = static_cast<PushFromLayer>(value);
        const std::string expected = "leaveShop " + std::to_string(value);
        cases.push_back({expected, [from] { show(BuyDiamondLayer::create(from))->backDidClicked(nullptr); }});
        cases.push_back({expected, [from] { show(BuyCreditLayer::create(from))->backDidClicked(nullptr); }});
    }
    for (int value = kBuyHeartPushFromGetFriendLayer; value <= kBuyHeartPushFromWorldRankListLayer; ++value) {
        const auto from = static_cast<BuyHeartLayerPushFromLayer>(value);
        cases.push_back({"leaveHeartShop " + std::to_string(value),
                         [from] { show(BuyHeartLayer::create(from))->backDidClicked(nullptr); }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        testing_support::RecordingNavigator door;
        c.press();
        EXPECT_EQ(door.calls(), std::vector<std::string>{c.expected});
    }
}

// The status frame's bars, on every kind of status-frame screen: the values of the table
// reach the door by name, no longer re-cast from plain numbers.
TEST_F(ScreenRoutesTest, TheStatusFrameBarsHandTheDoorTheValuesOfTheirScreenKind) {
    for (int kind = StatusFrameRules::kFriendRanking; kind <= StatusFrameRules::kWorldRanking; ++kind) {
        SCOPED_TRACE(kind);
        StatusFrameRules::PushFromValues values{};
        ASSERT_TRUE(StatusFrameRules::pushFromValues(kind, values));
        KindScreen* screen = show(KindScreen::create(kind));
        testing_support::RecordingNavigator door;
        screen->creditDiamondBarDidClickAddDiamond();
        screen->creditDiamondBarDidClickAddCredit();
        screen->rankingBarDidClickMessageBox();
        screen->rankingBarDidClickAddHeart();
        EXPECT_EQ(door.calls(), (std::vector<std::string>{"openGemShop " + std::to_string(values.shop),
                                                          "openCoinShop " + std::to_string(values.shop),
                                                          "openMessageBox " + std::to_string(values.messageBox),
                                                          "openHeartShop " + std::to_string(values.heartShop)}));
    }
}

// The routes no screen test reaches yet: the item selection's back, the settings, and the
// panel a screen hosts.
TEST_F(ScreenRoutesTest, TheApplicationsDoorOpensTheScreenTheRouteNames) {
    AppNavigator door;
    show(KindScreen::create(StatusFrameRules::kItemSelection));
    door.leaveItemSelection(kBuyItemLayerPushFromGetFriendLayer);
    step(2);
    EXPECT_EQ(testing_support::shownScreen(), "GetFriendLayer");
    door.leaveItemSelection(kBuyItemLayerPushFromWorldRankListLayer);
    step(2);
    EXPECT_EQ(testing_support::shownScreen(), "WorldRankListLayer");
    door.openItemSelection(true, false, kBuyItemLayerPushFromWorldRankListLayer, ScreenNavigator::Entrance::Fade);
    step(2);
    EXPECT_EQ(testing_support::shownScreen(), "BuyItemLayer 1");

    door.openSettings(kSettingPushFromGetFriendLayer);
    step(2);
    auto* settings = dynamic_cast<SettingLayer*>(director()->getRunningScene()->getChildren().front());
    ASSERT_NE(settings, nullptr);
    door.leaveSettings(kSettingPushFromMainLayer);
    step(2);
    EXPECT_NE(dynamic_cast<MainLayer*>(director()->getRunningScene()->getChildren().front()), nullptr);
    door.leaveSettings(kSettingPushFromGetFriendLayer);
    step(2);
    EXPECT_EQ(testing_support::shownScreen(), "GetFriendLayer");

    EXPECT_NE(dynamic_cast<HowToPlayLayer*>(door.makeHowToPlayPanel()), nullptr);
}

// The item selection's hand-over: the loading screen before the first game of a run, the
// game itself once the pictures are loaded.
TEST_F(ScreenRoutesTest, TheGameStartsThroughTheLoadingScreenUntilThePicturesAreLoaded) {
    AppNavigator door;
    show(KindScreen::create(StatusFrameRules::kItemSelection));
    profile()->setImageCacheLoaded(false);
    door.startGame();
    // One pass: the loading screen hands over as soon as its pictures are in, a pass later.
    step(1);
    EXPECT_NE(dynamic_cast<LoadingLayer*>(director()->getRunningScene()->getChildren().front()), nullptr);

    show(KindScreen::create(StatusFrameRules::kItemSelection));
    profile()->setImageCacheLoaded(true);
    door.startGame();
    step(2);
    EXPECT_NE(dynamic_cast<GameLayer*>(director()->getRunningScene()->getChildren().front()), nullptr);
}

TEST_F(ScreenRoutesTest, WithoutAnInstalledDoorScreensUseTheApplicationsAndARecorderPutsItBack) {
    ScreenNavigator* application = &ScreenNavigator::shared();
    EXPECT_NE(dynamic_cast<AppNavigator*>(application), nullptr);
    {
        testing_support::RecordingNavigator outer;
        {
            testing_support::RecordingNavigator inner;
            EXPECT_EQ(&ScreenNavigator::shared(), &inner);
        }
        EXPECT_EQ(&ScreenNavigator::shared(), &outer);
    }
    EXPECT_EQ(&ScreenNavigator::shared(), application);
}

}  // namespace
