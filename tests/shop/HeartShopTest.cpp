#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopFixture.h"
#include "analytics/AnalyticsClient.h"
#include "core/CreditDiamondBar.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "shop/BuyCreditLayer.h"
#include "shop/BuyHeartLayer.h"
#include "social/GetFriendLayer.h"
#include "social/WorldRankListLayer.h"
#include "support/GoldenDump.h"
#include "support/ShownScreen.h"
#include "support/StandInScreen.h"

using namespace engine;
using shop_testing::ShopFixture;
using testing_support::GoldenDump;

namespace {

class HeartShopTest : public ShopFixture {
protected:
    BuyHeartLayer* openHeartShop(BuyHeartLayerPushFromLayer pushFrom = kBuyHeartPushFromGetFriendLayer) {
        return show(BuyHeartLayer::create(pushFrom));
    }
    // "heart gem" of every buy-heart request the server received.
    std::vector<std::string> heartPurchasesReceived() {
        // The two numbers are the new totals, not the amounts traded: buying five hearts for five
        // gems with 5 hearts and 20 gems in hand is sent as "10 15".
        std::vector<std::string> received;
        for (const auto& request : server().log("/buyHeart"))
            received.push_back(field(request, "heart") + " " + field(request, "gem"));
        return received;
    }
    static bool buttonsOn(BuyHeartLayer* shop) {
        // The back button sits in a menu of the layer itself and the shop's buttons in one of the
        // content layer, so both must be looked up. A missing menu counts as off, and so does a
        // shop with just one of the two enabled.
        auto* back = dynamic_cast<Menu*>(shop->getChildByTag(BaseCommonBoardLayer::kTagBackMenu));
        auto* menu = dynamic_cast<Menu*>(shop->getContentLayer()->getChildByTag(BuyHeartLayer::kTagMenu));
        return back && back->isTouchEnabled() && menu && menu->isTouchEnabled();
    }
    // The current screen after the 0-s fade.
    static std::string currentScreen() {
        // Asking for the screen moves time on by three frames, so this both finishes a pending
        // change of scene and reads the result. Code that uses the running scene afterwards relies
        // on that.
        step(3);
        return testing_support::shownScreen();
    }
};

TEST_F(HeartShopTest, TheOfferIsLaidOut) {
    BuyHeartLayer* shop = openHeartShop();
    // The dump is compared at a fixed moment, 60 frames after opening; another count could catch
    // the layout in a different state.
    step(60);
    EXPECT_TRUE(GoldenDump::matches(shop->dump(), "shop", "heart_shop"));
}

TEST_F(HeartShopTest, FiveGemsBuyFiveHearts) {
    struct Case {
        long gems;
        int hearts;
        const char* sent;
        long gemsAfter;
        int heartsAfter;
    };
    // Exactly five gems are enough; hearts are not capped at five.
    const Case cases[] = {{5, 0, "5 0", 0, 5}, {kGems, 5, "10 15", 15, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        // The request log would otherwise still hold the first round's purchase, and the
        // comparison below expects exactly one entry.
        server().control(R"({"op":"clear_log"})");
        profile()->setDiamond(c.gems);
        profile()->setLife(c.hearts);
        // Starts from a value other than zero so that the check for 0 after the purchase proves it
        // was reset.
        profile()->saveExtraTimeLife(2);
        BuyHeartLayer* shop = openHeartShop();
        // Cleared after the shop is open, so the history compared below holds what the click
        // itself logged.
        analytics::AnalyticsClient::shared().clearHistory();
        shop->onBuyHeartClick(nullptr);
        std::vector<analytics::AnalyticsRecord> logged = {{"logEvent", "Click_Rate", {{"Section", "Buy_Lives_Button"}}}};
        EXPECT_EQ(analytics::AnalyticsClient::shared().history(), logged);
        // The buttons go off with the click, before any answer, which keeps a second purchase from
        // being started while the first is running. They stay off under the thank-you box and come
        // back when it is closed.
        EXPECT_FALSE(buttonsOn(shop));
        EXPECT_TRUE(shop->getIndicator()->isAnimating());
        ASSERT_TRUE(waitForAnswers());
        EXPECT_EQ(heartPurchasesReceived(), std::vector<std::string>{c.sent});
        EXPECT_EQ(profile()->getDiamond(), c.gemsAfter);
        EXPECT_EQ(profile()->getLife(), c.heartsAfter);
        EXPECT_EQ(profile()->getExtraTimeLife(), 0);
        // The server keeps the gem total it was sent, so device and server must agree: 5 - 5 = 0
        // in the first round, 20 - 5 = 15 in the second.
        EXPECT_EQ(serverPlayer().gem, c.gemsAfter);
        EXPECT_EQ(box(shop), "1 Thank You|5 hearts have been added!|");
        EXPECT_FALSE(buttonsOn(shop));
        // The number in the bar is read after another 120 frames, as the bar may lag behind the
        // profile, which already holds the new total.
        step(60 * 2);
        EXPECT_EQ(shop->getCoinBar()->getShownDiamond(), c.gemsAfter);
        closeBox(shop, shop);
        EXPECT_TRUE(buttonsOn(shop));
    }
}

TEST_F(HeartShopTest, TheTotalsAreTakenFromTheProfileWhenTheAnswerComes) {
    BuyHeartLayer* shop = openHeartShop();
    shop->onBuyHeartClick(nullptr);
    // A heart earned on the device while the request ran.
    profile()->setLife(4);
    ASSERT_TRUE(waitForAnswers());
    // The five hearts are added to what the profile holds at the answer: 4 + 5 = 9. Totals fixed
    // at the click would have given 3 + 5 = 8 and lost the heart earned meanwhile.
    EXPECT_EQ(profile()->getLife(), 9);
    EXPECT_EQ(profile()->getDiamond(), 15);
}

TEST_F(HeartShopTest, TooFewGemsOfferTheGemShop) {
    // One gem short of the price of five, the nearest value that must be turned down.
    profile()->setDiamond(4);
    BuyHeartLayer* shop = openHeartShop(kBuyHeartPushFromWorldRankListLayer);
    shop->onBuyHeartClick(nullptr);
    EXPECT_EQ(box(shop), "2 Not Enough Gems|You don't have enough gems. Get more gems?|");
    EXPECT_FALSE(buttonsOn(shop));
    // The handler tells the choices apart by the tag of the node it is given, so a bare node with
    // the right tag takes the place of the box's button. The box itself is found under tag 2, the
    // number that leads its description above.
    Node* notNow = Node::create();
    notNow->setTag(BuyHeartLayer::kTagNotNowChoice);
    shop->horizontalButtonsAlertDidClickButton(notNow, static_cast<BaseAlertLayer*>(shop->getChildByTag(2)));
    EXPECT_EQ(box(shop), "");
    EXPECT_TRUE(buttonsOn(shop));
    EXPECT_EQ(currentScreen(), "BuyHeartLayer 4");

    // The first choice closed the box and left the shop usable, so the same shop can be asked
    // again for the other choice.
    shop->onBuyHeartClick(nullptr);
    Node* buy = Node::create();
    buy->setTag(BuyHeartLayer::kTagBuyChoice);
    shop->horizontalButtonsAlertDidClickButton(buy, static_cast<BaseAlertLayer*>(shop->getChildByTag(2)));
    // Besides checking the name, this call completes the change of scene; the cast below needs the
    // gem shop to be the first child of the running scene.
    EXPECT_EQ(currentScreen(), "BuyDiamondLayer 2");
    EXPECT_TRUE(server().log("/buyHeart").empty());

    // Back from there is a heart shop whose back leads to the friends' ranking.
    static_cast<BuyDiamondLayer*>(director()->getRunningScene()->getChildren().front())->backDidClicked(nullptr);
    EXPECT_EQ(currentScreen(), "BuyHeartLayer 0");
}

TEST_F(HeartShopTest, ARefusedOrFailedPurchaseChangesNothing) {
    struct Case {
        const char* kind;
        const char* fields;
        const char* box;
    };
    // The first case is an answer that carries an error code: its own message and code 2 reach the
    // box. The second is a failed request, which gets a general text, code 2001 and a box with
    // another tag.
    const Case cases[] = {
        {"code", R"("code":2,"message":"No hearts today")", "-1 Connection Error|No hearts today|2"},
        {"status", "", "4 Connection Error|A server error occurred. Please try again later.|2001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(server().fault("/buyHeart", c.kind, c.fields));
        BuyHeartLayer* shop = openHeartShop();
        shop->onBuyHeartClick(nullptr);
        ASSERT_TRUE(waitForAnswers());
        EXPECT_EQ(box(shop), c.box);
        EXPECT_FALSE(shop->getIndicator()->isAnimating());
        // The spinner has stopped, yet the buttons wait for the box to be closed, just as after a
        // successful purchase.
        EXPECT_FALSE(buttonsOn(shop));
        EXPECT_EQ(profile()->getDiamond(), kGems);
        // Three hearts is the starting number. The second round can expect it too, because the
        // first must have changed nothing.
        EXPECT_EQ(profile()->getLife(), 3);
        EXPECT_EQ(shop->getCoinBar()->getShownDiamond(), kGems);
    }
}

TEST_F(HeartShopTest, ItsWaysOut) {
    struct Case {
        BuyHeartLayerPushFromLayer pushFrom;
        const char* back;
    };
    // Three of the five origins lead back to the friends' ranking, the unused one among them, so
    // that value still has a way out.
    const Case cases[] = {{kBuyHeartPushFromGetFriendLayer, "GetFriendLayer"},
                          {kBuyHeartPushFromBuyItemLayer, "BuyItemLayer 0"},
                          {kBuyHeartPushFromInviteFriendLayer, "GetFriendLayer"},
                          {kBuyHeartPushFromUnused, "GetFriendLayer"},
                          {kBuyHeartPushFromWorldRankListLayer, "WorldRankListLayer"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pushFrom);
        openHeartShop(c.pushFrom)->backDidClicked(nullptr);
        EXPECT_EQ(currentScreen(), c.back);
    }
    openHeartShop()->creditDiamondBarDidClickAddDiamond();
    EXPECT_EQ(currentScreen(), "BuyDiamondLayer 2");
    openHeartShop()->creditDiamondBarDidClickAddCredit();
    EXPECT_EQ(currentScreen(), "BuyCreditLayer 2");
    // Cleared before the shop opens, unlike in the purchase test, so the single expected record
    // also shows that opening the shop logs nothing.
    analytics::AnalyticsClient::shared().clearHistory();
    openHeartShop()->onAskFriendClick(nullptr);
    std::vector<analytics::AnalyticsRecord> logged = {{"logEvent", "Click_Rate", {{"Section", "Ask_Friend_Life_Button"}}}};
    EXPECT_EQ(analytics::AnalyticsClient::shared().history(), logged);
    EXPECT_EQ(currentScreen(), "AskFriendHeartLayer");
}

TEST_F(HeartShopTest, EnteringItSendsAnUnansweredPurchaseRecordAgain) {
    ASSERT_TRUE(ledger()->purchaseDidStart(StorePack{"10001", "2", 55, 0}));
    ASSERT_TRUE(server().fault("/buyPurchaseItem", "drop"));
    PlatformCallbacks::inAppPurchaseDidSuccess();
    ASSERT_TRUE(waitForAnswers());
    ASSERT_TRUE(ledger()->hasPendingRecord());
    openHeartShop();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_FALSE(ledger()->hasPendingRecord());
    EXPECT_EQ(profile()->getDiamond(), 75);
}

}  // namespace
