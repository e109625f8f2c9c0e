#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopFixture.h"
#include "app/GameApplication.h"
#include "core/ScreenNavigator.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "server/AnswerFields.h"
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

const std::vector<std::string> kGemProducts = {"jp.velto.plimbo.gem10", "jp.velto.plimbo.gem55",
                                               "jp.velto.plimbo.gem120"};
const std::vector<std::string> kGemPrices = {"¥120", "¥480", "¥960"};
// Boxes are compared as one text: tag, title, content and error code, with "|" between the parts
// after the title. Here the code is empty, so the text ends in "|".
const char* const kThankYou = "5 Thank You|Thank you for your purchase!|";

class GemShopTest : public ShopFixture {
protected:
    // A text as a JSON string value.
    static std::string rapidjsonQuoted(const std::string& text) {
        std::string quoted = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        return quoted + "\"";
    }
    BuyDiamondLayer* openGemShop(PushFromLayer pushFrom = kPushFromGetFriendLayer) {
        return openShop(BuyDiamondLayer::create(pushFrom));
    }
    BuyDiamondLayer* openPricedGemShop() {
        BuyDiamondLayer* shop = openGemShop();
        deliverPrices(kGemPrices);
        return shop;
    }
    // BUY on a row, and the store's report of a completed purchase, answered by the server.
    bool buyAndComplete(BuyDiamondLayer* shop, int row) {
        shop->onBuyClick(buyButton(shop, row));
        PlatformCallbacks::inAppPurchaseDidSuccess();
        return waitForAnswers();
    }
};

TEST_F(GemShopTest, ListsTheGemPacksWithTheStorePricesOnceTheyCome) {
    BuyDiamondLayer* shop = openGemShop();
    EXPECT_EQ(static_cast<Label*>(shop->getBoard()->getChildByTag(BaseCommonBoardLayer::kTagTitle))->getString(),
              "Gem Shop");
    EXPECT_EQ(shop->getAskedProductIds(), kGemProducts);
    // The indicator turns until the prices come, and no row is built before that, so a pack is
    // never offered without the store's answer.
    EXPECT_TRUE(shop->getIndicator()->isAnimating());
    EXPECT_EQ(rowTexts(shop), std::vector<std::string>{});

    deliverPrices(kGemPrices);
    EXPECT_FALSE(shop->getIndicator()->isAnimating());
    EXPECT_EQ(rowTexts(shop), (std::vector<std::string>{"X 10 - ¥120", "X 55 - ¥480", "X 120 - ¥960"}));
    EXPECT_EQ(buyButton(shop, 2)->getTag(), 2);
    EXPECT_TRUE(buttonsOn(shop));
    EXPECT_TRUE(GoldenDump::matches(shop->getListView()->dump(), "shop", "gem_shop_list"));
}

TEST_F(GemShopTest, PacksOfBothCurrenciesAreListedInBothShopsAndAListOfNoneIsEmpty) {
    const std::string packs =
        R"({"status":1,"message":"","purchaseItemList":[)"
        R"({"purchaseId":"8","gold":500,"gem":5,"inAppPurchaseId":"both","price":"1",)"
        R"("fileName":"a.png","nameEn":"Both","nameTc":"Both","purchaseStatus":1},)"
        R"({"purchaseId":"9","gold":100,"gem":0,"inAppPurchaseId":"coins","price":"1",)"
        R"("fileName":"b.png","nameEn":"Coins","nameTc":"Coins","purchaseStatus":1}]})";
    // The fault is set for 2 requests because the gem shop and the coin shop each load the list.
    // The first pack has 500 coins and 5 gems and belongs in both shops; the second has 100 coins
    // and 0 gems, so the gem shop leaves it out.
    ASSERT_TRUE(server().fault("/getPurchaseItemList", "raw", R"("content_type":"application/json","body":)" +
                                                                  std::string(rapidjsonQuoted(packs)),
                               2));
    BuyDiamondLayer* gems = openGemShop();
    EXPECT_EQ(gems->getAskedProductIds(), std::vector<std::string>{"both"});
    deliverPrices({"¥200"});
    EXPECT_EQ(rowTexts(gems), std::vector<std::string>{"X 5 - ¥200"});
    BuyCreditLayer* coins = openShop(BuyCreditLayer::create(kPushFromGetFriendLayer));
    EXPECT_EQ(coins->getAskedProductIds(), (std::vector<std::string>{"both", "coins"}));
    deliverPrices({"¥200", "¥50"});
    EXPECT_EQ(rowTexts(coins), (std::vector<std::string>{"X 500 - ¥200", "X 100 - ¥50"}));

    // An empty list is still a good answer: no product is asked for and no row is built, but the
    // list view keeps a content height of two row pictures.
    ASSERT_TRUE(server().fault("/getPurchaseItemList", "raw", R"("content_type":"application/json","body":)" +
                                                                  rapidjsonQuoted(R"({"status":1,"message":"","purchaseItemList":[]})")));
    BuyDiamondLayer* none = openGemShop();
    EXPECT_TRUE(none->getAskedProductIds().empty());
    deliverPrices({});
    EXPECT_EQ(rowTexts(none), std::vector<std::string>{});
    EXPECT_EQ(none->getListView()->getContainer()->getContentSize().height,
              2 * Sprite::create("table_rankingcurrent.png")->getContentSize().height);
}

TEST_F(GemShopTest, PricesShortOrLongOfTheRowsFillWhatTheyCan) {
    // The gem shop asks for three products. Two or four prices do not fit that ask and build no
    // rows; three do.
    struct Case {
        std::vector<std::string> prices;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        // a list that fits no ask is no answer to this shop
        {{"¥120", "¥480"}, {}},
        {{"¥120", "¥480", "¥960", "¥1"}, {}},
        {kGemPrices, {"X 10 - ¥120", "X 55 - ¥480", "X 120 - ¥960"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prices.size());
        BuyDiamondLayer* shop = openGemShop();
        deliverPrices(c.prices);
        EXPECT_EQ(rowTexts(shop), c.rows);
    }
    // The rows a price list for more products than the rows, meant for this shop, cannot
    // overrun; a row without its price shows the amount alone.
    BuyDiamondLayer* shop = openGemShop();
    // Bypasses the platform callback to reach a state it would not give: the ask is marked as
    // answered for 3 products while the price array holds one entry. The first row gets its price,
    // and the other two show the amount alone.
    UserInfo::sharedInfo()->getAndroidPriceListArray()->removeAllObjects();
    UserInfo::sharedInfo()->getAndroidPriceListArray()->addObject(String::create("¥120"));
    ProductPriceAsks::sharedAsks()->answered(3);
    shop->androidBillingDidGetProductList();
    EXPECT_EQ(rowTexts(shop), (std::vector<std::string>{"X 10 - ¥120", "X 55", "X 120"}));
}

TEST_F(GemShopTest, ThePricesOfTheOtherShopAreNotWrittenIntoItsRows) {
    // The coin shop asked first; its prices arrive while the gem shop is current.
    openShop(BuyCreditLayer::create(kPushFromGetFriendLayer));
    BuyDiamondLayer* shop = openGemShop();
    // Two prices answer the coin shop's ask for two packs. The gem shop must neither show them nor
    // stop its indicator, since its own three prices are still to come.
    deliverPrices({"¥100", "¥500"});
    EXPECT_EQ(rowTexts(shop), std::vector<std::string>{});
    EXPECT_TRUE(shop->getIndicator()->isAnimating());
    deliverPrices(kGemPrices);
    EXPECT_EQ(rowTexts(shop).front(), "X 10 - ¥120");
}

TEST_F(GemShopTest, PricesThatComeAfterTheShopLeftBuildNoList) {
    BuyDiamondLayer* shop = openGemShop();
    // Keeps the shop alive after it left the stage, so that it can be examined; the release at the
    // end balances it.
    shop->retain();
    show(StandInScreen::create("Elsewhere", 0));
    EXPECT_TRUE(shop->isExited());
    PlatformCallbacks::getPurchaseListSuccessWithInfo(kGemPrices);
    shop->androidBillingDidGetProductList();
    EXPECT_EQ(rowTexts(shop), std::vector<std::string>{});
    // The late price is still stored in the kept row data, index 1 being the 55-gem pack at ¥480.
    // Only the visible list is not built.
    EXPECT_EQ(AnswerFields::textValue(shop->getKeptRows()->objectAtIndexAs<Dictionary>(1), "appleprice"),
              std::string("¥480"));
    shop->release();
}

TEST_F(GemShopTest, ACompletedPurchaseIsRecordedAndCreditedOnce) {
    BuyDiamondLayer* shop = openPricedGemShop();
    // The click alone marks the purchase as started in the ledger, before the store reports
    // anything.
    shop->onBuyClick(buyButton(shop, 1));
    EXPECT_EQ(shop->getSelectedRow(), 1);
    EXPECT_FALSE(buttonsOn(shop));
    EXPECT_TRUE(ledger()->hasStartedPurchase());

    PlatformCallbacks::inAppPurchaseDidSuccess();
    // The record is pending as soon as the store reports, ahead of the server's answer, so a loss
    // from here on can be made good.
    EXPECT_TRUE(ledger()->hasPendingRecord());
    step(2);
    EXPECT_TRUE(shop->getIndicator()->isAnimating());
    ASSERT_TRUE(waitForAnswers());

    // A record reads as pack id, gem total, coin total. Pack 2 adds 55 gems to the 20 the player
    // has, which gives 75, and the coins stay at 1000.
    EXPECT_EQ(recordsReceived(), std::vector<std::string>{"2 75 1000"});
    EXPECT_EQ(profile()->getDiamond(), 75);
    EXPECT_EQ(profile()->getCredit(), kCoins);
    ShopFixture::ServerPlayer player = serverPlayer();
    EXPECT_EQ(player.gem, 75);
    EXPECT_EQ(player.purchases, 1u);
    EXPECT_FALSE(ledger()->hasPendingRecord());
    EXPECT_FALSE(ledger()->hasStartedPurchase());
    EXPECT_EQ(box(shop), kThankYou);
    EXPECT_FALSE(shop->getIndicator()->isAnimating());
    // The buttons come back when the thank-you box is closed, not when the answer arrives.
    EXPECT_FALSE(buttonsOn(shop));
    closeBox(shop, shop);
    EXPECT_TRUE(buttonsOn(shop));

    // A second report of the same purchase has no started pack left to credit, and the shop
    // waits for nothing.
    PlatformCallbacks::inAppPurchaseDidSuccess();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(profile()->getDiamond(), 75);
    EXPECT_FALSE(shop->getIndicator()->isAnimating());
    EXPECT_TRUE(buttonsOn(shop));
    EXPECT_EQ(recordsReceived().size(), 1u);
}

TEST_F(GemShopTest, ARefusedRecordShowsTheServersMessageAndCreditsNothing) {
    // Only status 1 means success, so a negative value, 0 and 2 are all refusals. The box shows
    // the code as it came.
    for (int status : {0, -1, 2}) {
        SCOPED_TRACE(status);
        BuyDiamondLayer* shop = openPricedGemShop();
        ASSERT_TRUE(server().fault("/buyPurchaseItem", "code", R"("code":)" + std::to_string(status) +
                                                                   R"(,"message":"No such pack")"));
        ASSERT_TRUE(buyAndComplete(shop, 0));
        EXPECT_EQ(box(shop), "-1 Connection Error|No such pack|" + std::to_string(status));
        EXPECT_EQ(profile()->getDiamond(), kGems);
        // Refused is answered: it is not sent again.
        EXPECT_FALSE(ledger()->hasPendingRecord());
    }
}

TEST_F(GemShopTest, AFailedRecordIsKeptAndSentAgainOnTheNextShopEntry) {
    BuyDiamondLayer* shop = openPricedGemShop();
    // The fault covers one request, so the record sent on the next entry gets through.
    ASSERT_TRUE(server().fault("/buyPurchaseItem", "status"));
    ASSERT_TRUE(buyAndComplete(shop, 2));
    EXPECT_EQ(box(shop), "4 Connection Error|A server error occurred. Please try again later.|2001");
    EXPECT_EQ(profile()->getDiamond(), kGems);
    EXPECT_TRUE(ledger()->hasPendingRecord());

    BuyDiamondLayer* again = openGemShop();
    // Both attempts carry the same totals, 20 + 120 = 140 gems. The total was fixed when the
    // record was made and is not raised again for the second attempt.
    EXPECT_EQ(recordsReceived(), (std::vector<std::string>{"3 140 1000", "3 140 1000"}));
    EXPECT_EQ(profile()->getDiamond(), 140);
    EXPECT_EQ(serverPlayer().gem, 140);
    EXPECT_EQ(box(again), kThankYou);
    EXPECT_FALSE(ledger()->hasPendingRecord());
}

TEST_F(GemShopTest, ASuccessAfterTheShopWasLeftCreditsThePackBeingBought) {
    BuyDiamondLayer* shop = openPricedGemShop();
    shop->onBuyClick(buyButton(shop, 2));
    // Leaves the shop between the click and the store's report. The started pack is held by the
    // ledger, not by the screen, so the success still finds it.
    show(GetFriendLayer::create(true, true));
    PlatformCallbacks::inAppPurchaseDidSuccess();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(recordsReceived(), std::vector<std::string>{"3 140 1000"});
    EXPECT_EQ(profile()->getDiamond(), 140);
}

TEST_F(GemShopTest, ARestartBetweenTheStoreAndItsReportStillCreditsThePack) {
    BuyDiamondLayer* shop = openPricedGemShop();
    shop->onBuyClick(buyButton(shop, 0));
    show(StandInScreen::create("Elsewhere", 0));
    // The restart comes before the store's report, so there is no record yet; what must survive is
    // the note of the started pack.
    restart();
    // Restores the player by hand in place of a login. The totals in the record are worked out
    // from these balances: 20 + 10 = 30 gems.
    profile()->setUserID("10001");
    profile()->setDiamond(kGems);
    profile()->setCredit(kCoins);
    PlatformCallbacks::inAppPurchaseDidSuccess();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(recordsReceived(), std::vector<std::string>{"1 30 1000"});
    EXPECT_EQ(profile()->getDiamond(), 30);
}

TEST_F(GemShopTest, APurchaseCompletedBeforeAnyLoginWaitsForThePlayer) {
    BuyDiamondLayer* shop = openPricedGemShop();
    shop->onBuyClick(buyButton(shop, 0));
    show(StandInScreen::create("Elsewhere", 0));
    restart();
    // After the restart no user id is set, so the record cannot name a player. It is kept as
    // pending and not sent.
    PlatformCallbacks::inAppPurchaseDidSuccess();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(recordsReceived(), std::vector<std::string>{});
    EXPECT_TRUE(ledger()->hasPendingRecord());

    profile()->setUserID("10001");
    profile()->setDiamond(kGems);
    profile()->setCredit(kCoins);
    // Entering a shop sends what is pending. The total of 30 comes from the balances set just
    // above, so the balance has to be known by the time the record goes out.
    openGemShop();
    EXPECT_EQ(recordsReceived(), std::vector<std::string>{"1 30 1000"});
    EXPECT_EQ(profile()->getDiamond(), 30);
    EXPECT_FALSE(ledger()->hasPendingRecord());
}

// With no player known nothing is sold, and a record that waits for its player leaves the
// shop nothing to wait for: either way the shop stays usable.
TEST_F(GemShopTest, NoPlayerToRecordForLeavesTheShopOn) {
    BuyDiamondLayer* shop = openPricedGemShop();
    profile()->setUserID("");
    shop->onBuyClick(buyButton(shop, 0));
    EXPECT_FALSE(ledger()->hasStartedPurchase());
    EXPECT_TRUE(buttonsOn(shop));
    EXPECT_FALSE(shop->getIndicator()->isAnimating());

    profile()->setUserID("10001");
    shop->onBuyClick(buyButton(shop, 0));
    profile()->setUserID("");
    PlatformCallbacks::inAppPurchaseDidSuccess();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_TRUE(ledger()->hasPendingRecord());
    EXPECT_TRUE(recordsReceived().empty());
    EXPECT_TRUE(buttonsOn(shop));
    EXPECT_FALSE(shop->getIndicator()->isAnimating());
    EXPECT_EQ(box(shop), "");

    profile()->setUserID("10001");
    openGemShop();
    EXPECT_EQ(recordsReceived(), std::vector<std::string>{"1 30 1000"});
    EXPECT_FALSE(ledger()->hasPendingRecord());
}

TEST_F(GemShopTest, TwoPurchasesAreRecordedInTurnAndDuplicateAnswersCountOnce) {
    BuyDiamondLayer* shop = openPricedGemShop();
    ASSERT_TRUE(server().fault("/buyPurchaseItem", "status"));
    ASSERT_TRUE(buyAndComplete(shop, 0));
    closeBox(shop, shop);
    // The first record, still unanswered, goes again first; the second follows its answer.
    ASSERT_TRUE(buyAndComplete(shop, 1));
    EXPECT_EQ(recordsReceived(), (std::vector<std::string>{"1 30 1000", "1 30 1000", "2 85 1000"}));
    EXPECT_EQ(profile()->getDiamond(), 85);
    EXPECT_EQ(serverPlayer().gem, 85);

    // Asked to send again while its attempt is out, the ledger waits for that attempt: the
    // server takes the record once.
    closeBox(shop, shop);
    shop->onBuyClick(buyButton(shop, 0));
    PlatformCallbacks::inAppPurchaseDidSuccess();
    ledger()->sendPendingRecord();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(profile()->getDiamond(), 95);
    EXPECT_EQ(serverPlayer().gem, 95);
    std::vector<std::string> received = recordsReceived();
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[3], "1 95 1000");
    EXPECT_FALSE(ledger()->hasPendingRecord());
}

TEST_F(GemShopTest, AFailedOrCancelledPurchaseGivesTheShopBack) {
    BuyDiamondLayer* shop = openPricedGemShop();
    shop->onBuyClick(buyButton(shop, 0));
    PlatformCallbacks::inAppPurchaseDidFail();
    step(2);
    EXPECT_TRUE(buttonsOn(shop));
    EXPECT_FALSE(shop->getIndicator()->isAnimating());
    EXPECT_FALSE(ledger()->hasStartedPurchase());
    EXPECT_EQ(box(shop), "");
    // A success after the failure finds no started pack, so nothing is recorded or credited.
    PlatformCallbacks::inAppPurchaseDidSuccess();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(recordsReceived(), std::vector<std::string>{});
    EXPECT_EQ(profile()->getDiamond(), kGems);

    // The store's screen paused the director; the report brings it back.
    director()->pause();
    // Called on the shop itself, because a paused director is the state to recover from here.
    shop->inAppPurchaseDidFail();
    EXPECT_FALSE(director()->isPaused());
}

TEST_F(GemShopTest, ABillingSetUpFailureShowsCode2003) {
    BuyDiamondLayer* shop = openGemShop();
    PlatformCallbacks::androidInAppBillingFailedSetup();
    step(2);
    // Tag -1 and code 2003 set this box apart from the transfer failures, which have tag 4.
    EXPECT_EQ(box(shop), "-1 Connection Error|A server error occurred. Please try again later.|2003");
    EXPECT_FALSE(shop->getIndicator()->isAnimating());
    EXPECT_FALSE(buttonsOn(shop));
    closeBox(shop, shop);
    EXPECT_TRUE(buttonsOn(shop));
}

TEST_F(GemShopTest, ARefusedOrFailedPackList) {
    ASSERT_TRUE(server().fault("/getPurchaseItemList", "code", R"("code":4,"message":"Closed")"));
    BuyDiamondLayer* shop = openGemShop();
    // A refused list shows the server's own message and code, while the dropped transfer below
    // shows the general text with code 2002.
    EXPECT_EQ(box(shop), "-1 Connection Error|Closed|4");
    EXPECT_FALSE(buttonsOn(shop));
    EXPECT_TRUE(shop->getAskedProductIds().empty());

    ASSERT_TRUE(server().fault("/getPurchaseItemList", "drop"));
    BuyDiamondLayer* failed = openGemShop();
    EXPECT_EQ(box(failed), "4 Connection Error|A server error occurred. Please try again later.|2002");
    EXPECT_FALSE(failed->getIndicator()->isAnimating());
}

TEST_F(GemShopTest, TheCoinShopSellsTheCoinPacks) {
    ASSERT_TRUE(server().fault("/getPurchaseItemList", "code", R"("code":4,"message":"Closed")"));
    BuyCreditLayer* refused = openShop(BuyCreditLayer::create(kPushFromBuyItemLayer));
    EXPECT_EQ(box(refused), "-1 Connection Error|Closed|4");
    // The coin shop leaves its buttons on under the refusal box, where the gem shop has them off.
    EXPECT_TRUE(buttonsOn(refused));

    BuyCreditLayer* shop = openShop(BuyCreditLayer::create(kPushFromBuyItemLayer));
    EXPECT_EQ(static_cast<Label*>(shop->getBoard()->getChildByTag(BaseCommonBoardLayer::kTagTitle))->getString(),
              "Coin Shop");
    EXPECT_EQ(shop->getAskedProductIds(),
              (std::vector<std::string>{"jp.velto.plimbo.coin5000", "jp.velto.plimbo.coin30000"}));
    deliverPrices({"¥100", "¥500"});
    EXPECT_EQ(rowTexts(shop), (std::vector<std::string>{"X 5,000 - ¥100", "X 30,000 - ¥500"}));
    shop->onBuyClick(buyButton(shop, 1));
    PlatformCallbacks::inAppPurchaseDidSuccess();
    ASSERT_TRUE(waitForAnswers());
    // Pack 5 adds 30,000 coins to 1000 and leaves the 20 gems alone.
    EXPECT_EQ(recordsReceived(), std::vector<std::string>{"5 20 31000"});
    EXPECT_EQ(profile()->getCredit(), 31000);
    EXPECT_EQ(profile()->getDiamond(), kGems);
    EXPECT_EQ(serverPlayer().gold, 31000);
    EXPECT_EQ(box(shop), kThankYou);
}

TEST_F(GemShopTest, BackLeadsWhereThePushFromValueSays) {
    struct Case {
        PushFromLayer pushFrom;
        const char* screen;
    };
    const Case cases[] = {{kPushFromNone, "GetFriendLayer"},          {kPushFromGetFriendLayer, "GetFriendLayer"},
                          {kPushFromBuyHeartLayer, "BuyHeartLayer 0"}, {kPushFromBuyItemLayer, "BuyItemLayer 0"},
                          {kPushFromInviteFriendLayer, "GetFriendLayer"}, {kPushFromUnused, "GetFriendLayer"},
                          {kPushFromWorldRankListLayer, "WorldRankListLayer"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pushFrom);
        for (bool coins : {false, true}) {
            // The coin shop derives from the gem shop, so both fit one pointer type and the same
            // back handler is tested for each.
            BuyDiamondLayer* shop = coins ? BuyCreditLayer::create(c.pushFrom) : BuyDiamondLayer::create(c.pushFrom);
            show(shop);
            shop->backDidClicked(nullptr);
            step(2);
            EXPECT_EQ(testing_support::shownScreen(), c.screen);
        }
    }
}

TEST_F(GemShopTest, PushedOverTheGameBackPopsBackToIt) {
    Scene* game = static_cast<Scene*>(show(StandInScreen::create("GameLayer", 0))->getParent());
    ScreenNavigator::shared().pushGemShopOverGame();
    step(3);
    auto* shop = dynamic_cast<BuyDiamondLayer*>(director()->getRunningScene()->getChildren().front());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getPushFrom(), kPushFromContinueLayer);
    shop->backDidClicked(nullptr);
    step(2);
    EXPECT_EQ(director()->getRunningScene(), game);
}

}  // namespace

namespace {

class PurchaseRecordLifecycleTest : public GemShopTest {
protected:
    // A completed purchase of the 55-gem pack whose record's answer was lost.
    void leaveARecordUnanswered() {
        ASSERT_TRUE(ledger()->purchaseDidStart(StorePack{"10001", "2", 55, 0}));
        ASSERT_TRUE(server().fault("/buyPurchaseItem", "drop"));
        PlatformCallbacks::inAppPurchaseDidSuccess();
        ASSERT_TRUE(waitForAnswers());
        ASSERT_TRUE(ledger()->hasPendingRecord());
    }
};

// Every way a record goes out again, after each fault of its first attempt and a restart
// with the login's totals: the server ends with the pack credited once, and so does the
// profile, whether the server took the first attempt or not.
TEST_F(PurchaseRecordLifecycleTest, EachWayAgainAfterEachFaultAndARestart) {
    enum class Way { Foreground, ShopEntry };
    struct Fault {
        const char* kind;
        const char* fields;
    };
    const Fault faults[] = {{"status", ""},
                            {"drop", R"("apply":false)"},
                            {"drop", R"("apply":true)"},
                            {"short", R"("apply":true)"},
                            {"notjson", ""}};
    for (Way way : {Way::Foreground, Way::ShopEntry}) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(::testing::Message() << "way " << static_cast<int>(way) << ", " << fault.kind << " "
                                              << fault.fields);
            setServerPlayer(kGems, kCoins, 3);
            profile()->setDiamond(kGems);
            profile()->setCredit(kCoins);
            ASSERT_TRUE(ledger()->purchaseDidStart(StorePack{"10001", "2", 55, 0}));
            ASSERT_TRUE(server().fault("/buyPurchaseItem", fault.kind, fault.fields));
            PlatformCallbacks::inAppPurchaseDidSuccess();
            ASSERT_TRUE(waitForAnswers());
            ASSERT_TRUE(ledger()->hasPendingRecord());

            restart();
            // Outlives the resume-game request the return to the foreground sends.
            GameApplication app;
            // The login answer brings the server's totals first.
            ASSERT_TRUE(logIn());
            rapidjson::Document state = server().control(R"({"op":"state","userId":"10001"})");
            profile()->setDiamond(state["player"]["gem"].GetInt64());
            profile()->setCredit(state["player"]["gold"].GetInt64());
            if (way == Way::Foreground) {
                show(StandInScreen::create("Elsewhere", 0));
                app.enterForegroundAction();
            } else {
                openGemShop();
            }
            ASSERT_TRUE(waitForAnswers());
            EXPECT_FALSE(ledger()->hasPendingRecord());
            EXPECT_EQ(serverPlayer().gem, 75);
            EXPECT_EQ(profile()->getDiamond(), 75);
            ASSERT_TRUE(logIn());
        }
    }
}

TEST_F(PurchaseRecordLifecycleTest, TheReturnToTheForegroundSendsItAgain) {
    // A screen other than a shop is on stage, so the record can go out again only through the
    // return to the foreground.
    show(StandInScreen::create("Elsewhere", 0));
    leaveARecordUnanswered();
    GameApplication app;
    app.enterForegroundAction();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_FALSE(ledger()->hasPendingRecord());
    EXPECT_EQ(profile()->getDiamond(), 75);
    EXPECT_EQ(serverPlayer().gem, 75);
}

// Before the login answer the profile holds no totals to send: the launch keeps the record
// for its player, and the first return to the foreground after the login sends it.
TEST_F(PurchaseRecordLifecycleTest, TheNextLaunchKeepsItForItsPlayer) {
    leaveARecordUnanswered();
    restart();
    ASSERT_EQ(director()->getRunningScene(), nullptr);
    server().control(R"({"op":"clear_log"})");
    GameApplication app;
    app.applicationDidFinishLaunching();
    step(2);
    EXPECT_TRUE(recordsReceived().empty());
    EXPECT_TRUE(ledger()->hasPendingRecord());

    ASSERT_TRUE(logIn());
    profile()->setDiamond(kGems);
    profile()->setCredit(kCoins);
    app.enterForegroundAction();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_FALSE(ledger()->hasPendingRecord());
    EXPECT_EQ(recordsReceived(), std::vector<std::string>{"2 75 1000"});
    EXPECT_EQ(serverPlayer().gem, 75);
    EXPECT_EQ(profile()->getDiamond(), 75);
}

}  // namespace
