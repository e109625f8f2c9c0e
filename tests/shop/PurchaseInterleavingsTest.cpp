#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "OperationCases.h"
#include "RecordingDelegate.h"
#include "ShopFixture.h"
#include "app/GameApplication.h"
#include "server/RequestCommonValues.h"
#include "shop/BuyCreditLayer.h"
#include "support/StandInScreen.h"

using namespace engine;
using shop_testing::ShopFixture;

namespace {

struct Totals {
    long gem;
    long gold;
    bool operator==(const Totals& other) const { return gem == other.gem && gold == other.gold; }
};
std::ostream& operator<<(std::ostream& out, const Totals& totals) {
    return out << totals.gem << " gems, " << totals.gold << " coins";
}

// What happens to a store purchase between the store's success and the server's answer,
// each case with the totals the server and the profile of the player 10001 end with. The
// player starts with 20 gems and 1000 coins; the gem shop's second row is 55 gems, the coin
// shop's first 5000 coins.
class PurchaseInterleavingsTest : public ShopFixture {
protected:
    struct Case {
        const char* name;
        std::function<void()> play;
        Totals server;
        Totals profile;
        // Purchases the server recorded: a re-send after a lost answer is recorded again.
        std::size_t purchases;
    };

    static constexpr int kGemRow = 1;  // 55 gems
    static constexpr int kCoinRow = 0;  // 5000 coins

    void startCase() {
        server().control(R"({"op":"clear_faults"})");
        server().control(R"({"op":"clear_log"})");
        setServerPlayer(kGems, kCoins, 3);
        PurchaseLedger::resetForTesting();
        KeyValueStore* store = KeyValueStore::getInstance();
        for (const char* key : {PurchaseLedger::kRecordsKey, PurchaseLedger::kStartedPackKey}) store->removeKey(key);
        store->flush();
        playAs("10001", kGems, kCoins);
        purchasesBefore_ = serverPlayer().purchases;
    }

    static void playAs(const char* userId, long gems, long coins) {
        profile()->setUserID(userId);
        profile()->setDiamond(gems);
        profile()->setCredit(coins);
    }

    // The shop on stage, its list priced.
    template <class Shop>
    Shop* openPriced(Shop* shop) {
        openShop(shop);
        deliverPrices(std::vector<std::string>(shop->getAskedProductIds().size(), "¥100"));
        return shop;
    }
    BuyDiamondLayer* gemShop() { return openPriced(BuyDiamondLayer::create(kPushFromGetFriendLayer)); }
    BuyCreditLayer* coinShop() { return openPriced(BuyCreditLayer::create(kPushFromGetFriendLayer)); }

    void buy(BuyDiamondLayer* shop, int row) {
        shop->onBuyClick(buyButton(shop, row));
        PlatformCallbacks::inAppPurchaseDidSuccess();
        ASSERT_TRUE(waitForAnswers());
    }

    // The end of a game: the upload carries the profile's totals plus the coins won, and
    // its answer adds them to the profile.
    void uploadGameWinning(long coins) {
        server_testing::RecordingDelegate upload;
        const std::string gem = std::to_string(profile()->getDiamond());
        const std::string gold = std::to_string(profile()->getCredit() + coins);
        const std::string heart = std::to_string(profile()->getLife());
        const std::string exp = std::to_string(profile()->getExp());
        const std::string level = std::to_string(std::max(1, profile()->getLevel()));
        ASSERT_TRUE(sendAndWait(
            [&](JSONManager* m) {
                m->uploadScoreWithInfo("10001", "100", exp.c_str(), level.c_str(), gem.c_str(), gold.c_str(),
                                       heart.c_str());
            },
            upload));
        ASSERT_EQ(upload.calls.back().operation, "jsonManagerDidParseUploadScoreWithDict");
        profile()->setCredit(profile()->getCredit() + coins);
    }

    // A restart from the same settings: the login answer fills the profile from the server.
    void restartAndLogIn() {
        restart();
        ASSERT_TRUE(logIn());
        rapidjson::Document state = server().control(R"({"op":"state","userId":"10001"})");
        playAs("10001", state["player"]["gem"].GetInt64(), state["player"]["gold"].GetInt64());
    }

    static void asSecondDevice(bool second) {
        RequestCommonValues::setForTesting(RequestCommonValues::Values{
            build_settings::kGameServerApiUser, build_settings::kGameServerApiPassword,
            server_testing::kCommonLanguage, server_testing::kCommonVersion,
            second ? "second device" : server_testing::kCommonDeviceId});
    }

    Totals serverTotals(const char* userId = "10001") {
        rapidjson::Document state = server().control(std::string(R"({"op":"state","userId":")") + userId + "\"}");
        return Totals{static_cast<long>(state["player"]["gem"].GetInt64()),
                      static_cast<long>(state["player"]["gold"].GetInt64())};
    }
    static Totals profileTotals() { return Totals{profile()->getDiamond(), profile()->getCredit()}; }

    std::size_t purchasesBefore_ = 0;
};

TEST_F(PurchaseInterleavingsTest, EveryPurchaseIsCreditedOnceAndNothingElseIsSetBack) {
    const std::string mixedList = R"({"status":1,"message":"","purchaseItemList":[)"
                                  R"({"purchaseId":"1","gold":500,"gem":10,"inAppPurchaseId":"both","price":"1",)"
                                  R"("fileName":"a.png","nameEn":"Both","nameTc":"Both","purchaseStatus":1}]})";
    std::string quoted = "\"";
    for (char c : mixedList) quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    const std::string mixedFault = R"("content_type":"application/json","body":)" + quoted + "\"";

    const Case cases[] = {
        {"gems: the answer lost, a game's upload, then the re-send",
         [&] {
             BuyDiamondLayer* shop = gemShop();
             ASSERT_TRUE(server().fault("/buyPurchaseItem", "drop", R"("apply":true)"));
             buy(shop, kGemRow);
             EXPECT_EQ(serverTotals(), (Totals{75, 1000}));
             uploadGameWinning(500);
             gemShop();
             EXPECT_EQ(recordsReceived(), (std::vector<std::string>{"2 75 1000", "2 75 1500"}));
         },
         {75, 1500}, {75, 1500}, 2},
        {"coins: the answer lost, a game's upload, then the re-send",
         [&] {
             BuyCreditLayer* shop = coinShop();
             ASSERT_TRUE(server().fault("/buyPurchaseItem", "drop", R"("apply":true)"));
             buy(shop, kCoinRow);
             uploadGameWinning(500);
             coinShop();
             EXPECT_EQ(recordsReceived(), (std::vector<std::string>{"4 20 6000", "4 20 6500"}));
         },
         {20, 6500}, {20, 6500}, 2},
        {"gems: the send failed, coins spent meanwhile, then the re-send",
         [&] {
             BuyDiamondLayer* shop = gemShop();
             ASSERT_TRUE(server().fault("/buyPurchaseItem", "status"));
             buy(shop, kGemRow);
             // An item bought for 50 coins, answered.
             setServerPlayer(kGems, 950, 3);
             profile()->setCredit(950);
             gemShop();
         },
         {75, 950}, {75, 950}, 1},
        {"a refusal changes nothing and says so",
         [&] {
             BuyDiamondLayer* shop = gemShop();
             ASSERT_TRUE(server().fault("/buyPurchaseItem", "code", R"("code":5,"message":"No such pack")"));
             buy(shop, kGemRow);
             EXPECT_EQ(box(shop), "-1 Connection Error|No such pack|5");
             EXPECT_FALSE(ledger()->hasPendingRecord());
         },
         {20, 1000}, {20, 1000}, 0},
        {"the record dropped from the queue by a return to the foreground",
         [&] {
             BuyDiamondLayer* shop = gemShop();
             // A transfer in progress, so that the record and a newer request wait behind it.
             ASSERT_TRUE(server().fault("/getFbFriendList", "timeout", R"("seconds":1,"apply":true)"));
             server_testing::RecordingDelegate others;
             JSONManager* held = JSONManager::create();
             held->setDelegate(&others);
             held->getFriendListWithInfo("10001");
             ASSERT_TRUE(pumpUntil([&] { return server().log("/getFbFriendList").size() == 1; }));
             shop->onBuyClick(buyButton(shop, kGemRow));
             PlatformCallbacks::inAppPurchaseDidSuccess();
             step(2);
             JSONManager* newer = JSONManager::create();
             newer->setDelegate(&others);
             newer->getMessageBoxWithInfo("10001");
             ASSERT_EQ(client()->getWaitingCount(), 2u);
             GameApplication app;
             app.enterForegroundAction();
             ASSERT_TRUE(waitForAnswers());
             // The dropped attempt never reached the server; the one sent again did, and
             // the shop was told.
             EXPECT_EQ(recordsReceived(), std::vector<std::string>{"2 75 1000"});
             EXPECT_FALSE(ledger()->isRecording());
             EXPECT_EQ(box(shop), "5 Thank You|Thank you for your purchase!|");
             closeBox(shop, shop);
             EXPECT_TRUE(buttonsOn(shop));
         },
         {75, 1000}, {75, 1000}, 1},
        {"a kill before the server took the record, restarted from the same settings",
         [&] {
             BuyDiamondLayer* shop = gemShop();
             ASSERT_TRUE(server().fault("/buyPurchaseItem", "drop", R"("apply":false)"));
             buy(shop, kGemRow);
             show(StandInScreen::create("Elsewhere", 0));
             restartAndLogIn();
             gemShop();
         },
         {75, 1000}, {75, 1000}, 1},
        {"a kill after the server took the record, its answer lost, restarted from the same settings",
         [&] {
             BuyDiamondLayer* shop = gemShop();
             ASSERT_TRUE(server().fault("/buyPurchaseItem", "drop", R"("apply":true)"));
             buy(shop, kGemRow);
             show(StandInScreen::create("Elsewhere", 0));
             restartAndLogIn();
             EXPECT_EQ(profileTotals(), (Totals{75, 1000}));
             gemShop();
             // Sent again with the total the server holds: recorded twice, credited once.
             EXPECT_EQ(recordsReceived(), (std::vector<std::string>{"2 75 1000", "2 75 1000"}));
         },
         {75, 1000}, {75, 1000}, 2},
        {"the server took the record, its answer lost, the same player logs in again, then the re-send",
         [&] {
             BuyDiamondLayer* shop = gemShop();
             ASSERT_TRUE(server().fault("/buyPurchaseItem", "drop", R"("apply":true)"));
             buy(shop, kGemRow);
             show(StandInScreen::create("Elsewhere", 0));
             // The login answer fills the profile with the server's totals, the pack among them.
             const Totals held = serverTotals();
             profile()->setCurrencyFromServer(held.gold, held.gem);
             gemShop();
             EXPECT_EQ(recordsReceived(), (std::vector<std::string>{"2 75 1000", "2 75 1000"}));
         },
         {75, 1000}, {75, 1000}, 2},
        {"a kill between BUY and the store's report, restarted from the same settings",
         [&] {
             BuyDiamondLayer* shop = gemShop();
             shop->onBuyClick(buyButton(shop, kGemRow));
             show(StandInScreen::create("Elsewhere", 0));
             restartAndLogIn();
             PlatformCallbacks::inAppPurchaseDidSuccess();
             ASSERT_TRUE(waitForAnswers());
         },
         {75, 1000}, {75, 1000}, 1},
        {"a second player logs in with the first player's record pending",
         [&] {
             BuyDiamondLayer* shop = gemShop();
             ASSERT_TRUE(server().fault("/buyPurchaseItem", "status"));
             buy(shop, kGemRow);
             show(StandInScreen::create("Elsewhere", 0));
             asSecondDevice(true);
             server_testing::RecordingDelegate login;
             ASSERT_TRUE(loginAsGuest(login));
             asSecondDevice(false);
             server().control(R"({"op":"set_player","userId":"10002","gem":7,"gold":300})");
             playAs("10002", 7, 300);
             // The second player's own purchase goes; the first player's record waits.
             buy(gemShop(), 0);
             EXPECT_EQ(serverTotals("10002"), (Totals{17, 300}));
             EXPECT_EQ(profileTotals(), (Totals{17, 300}));
             EXPECT_EQ(serverTotals("10001"), (Totals{20, 1000}));
             EXPECT_TRUE(ledger()->hasPendingRecord());
             EXPECT_EQ(recordsReceived(), (std::vector<std::string>{"2 75 1000", "1 17 300"}));
             // The first player again.
             show(StandInScreen::create("Elsewhere", 0));
             playAs("10001", kGems, kCoins);
             gemShop();
             EXPECT_FALSE(ledger()->hasPendingRecord());
         },
         {75, 1000}, {75, 1000}, 1},
        {"a pack of both currencies in the gem shop, then in the coin shop",
         [&] {
             ASSERT_TRUE(server().fault("/getPurchaseItemList", "raw", mixedFault, 2));
             buy(gemShop(), 0);
             EXPECT_EQ(profileTotals(), (Totals{30, 1000}));
             buy(coinShop(), 0);
             EXPECT_EQ(recordsReceived(), (std::vector<std::string>{"1 30 1000", "1 30 1500"}));
         },
         {30, 1500}, {30, 1500}, 2},
        {"a user id with a tab and a line break, kept across a restart",
         [&] {
             const std::string odd = "a\tb\nc";
             // The list comes for a player the server knows.
             BuyDiamondLayer* shop = gemShop();
             playAs(odd.c_str(), kGems, kCoins);
             ASSERT_TRUE(server().fault("/buyPurchaseItem", "drop", R"("apply":false)"));
             buy(shop, kGemRow);
             show(StandInScreen::create("Elsewhere", 0));
             restart();
             ASSERT_EQ(ledger()->pendingRecords().size(), 1u);
             EXPECT_EQ(ledger()->pendingRecords()[0].userId, odd);
             playAs(odd.c_str(), kGems, kCoins);
             // The server knows no such player; it is made to accept the record here.
             ASSERT_TRUE(server().fault("/buyPurchaseItem", "raw",
                                        R"("content_type":"application/json","body":"{\"status\":1,\"message\":\"\"}")"));
             gemShop();
             std::vector<server_testing::LoggedRequest> sent = server().log("/buyPurchaseItem");
             ASSERT_EQ(sent.size(), 2u);
             EXPECT_EQ(field(sent[1], "userId"), odd);
             EXPECT_EQ(profileTotals(), (Totals{75, 1000}));
             EXPECT_FALSE(ledger()->hasPendingRecord());
             playAs("10001", kGems, kCoins);
         },
         {20, 1000}, {20, 1000}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        c.play();
        ASSERT_TRUE(waitForAnswers());
        const Totals onServer = serverTotals();
        EXPECT_EQ(onServer.gem, c.server.gem);
        EXPECT_EQ(onServer.gold, c.server.gold);
        EXPECT_EQ(profile()->getDiamond(), c.profile.gem);
        EXPECT_EQ(profile()->getCredit(), c.profile.gold);
        EXPECT_EQ(serverPlayer().purchases - purchasesBefore_, c.purchases);
        EXPECT_FALSE(ledger()->isRecording());
        show(StandInScreen::create("Elsewhere", 0));
    }
}

}  // namespace
