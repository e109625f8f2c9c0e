#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemSelectionFixture.h"
#include "analytics/AnalyticsClient.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/Localization.h"
#include "engine/base/Array.h"
#include "engine/pictures/Sprite.h"
#include "social/GetFriendLayer.h"
#include "social/WorldRankListLayer.h"
#include "support/GoldenDump.h"

using namespace engine;

namespace {

class BuyItemLayerTest : public shop_testing::ItemSelectionFixture {};

TEST_F(BuyItemLayerTest, PlayStaysGreyUntilTheListCame) {
    // show() is used here in place of open() so that the state before the list's answer can be
    // seen. The first checks must stay ahead of waitForAnswers(), which lets the answer in.
    BuyItemLayer* screen = show(BuyItemLayer::create(false, false, kBuyItemLayerPushFromGetFriendLayer));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->getPlayButton()->isEnabled());
    EXPECT_EQ(screen->getPlayButton()->getColor(), Color3B(180, 180, 180));
    EXPECT_EQ(screen->getScreenKind(), 1);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_TRUE(screen->getPlayButton()->isEnabled());
    EXPECT_EQ(screen->getPlayButton()->getColor(), Color3B::white());
    ASSERT_EQ(server().log("/getCgdItemList").size(), 1u);
    EXPECT_EQ(field(server().log("/getCgdItemList")[0], "userId"), "10001");
}

TEST_F(BuyItemLayerTest, TheListShowsEveryItemWithItsPriceCurrencyAndCount) {
    // The units must be on the server before the screen opens, since the list answer brings the
    // counts. Item 7's count of 2 then reaches the row, the screen's temporary count and the
    // profile, while item 4, given nothing, shows 0.
    ASSERT_TRUE(giveItems(R"({"7": 2})"));
    BuyItemLayer* screen = open();
    ASSERT_EQ(screen->getTableArray()->count(), 6u);
    EXPECT_EQ(buyButtonCount(screen), 6u);
    EXPECT_EQ(pricesShown(screen), (std::vector<std::string>{"x 500", "x 800", "x 2", "x 300", "x 3", "x 1,200"}));
    EXPECT_EQ(countShown(screen, 4), "0");
    EXPECT_EQ(countShown(screen, 7), "2");
    EXPECT_EQ(screen->getTempItemCount(kConsumableGoodsMagicBomb), 2);
    EXPECT_EQ(profile()->getItemCount(kConsumableGoodsMagicBomb), 2);
    EXPECT_TRUE(testing_support::GoldenDump::matches(screen->getListContainer()->dump(), "shop", "item_list"));
}

// More than nine records: nine rows, every record kept; records naming no item 1 to 9 are
// left out, so nothing is written outside the nine-entry tables.
TEST_F(BuyItemLayerTest, ListRecordsBeyondNineRowsOrWithoutAnItemIdAreHandledApart) {
    // Of the 13 records, those with ids 0, 12 and -3 are dropped, which leaves 10 in the table.
    // Item 4 comes twice, and the tenth record gets no row, so there are 9 buy buttons. The first
    // three prices also check the thousands separator on both sides of 1,000.
    std::string records;
    const std::pair<const char*, long> items[] = {{"1", 1234567}, {"2", 1000}, {"3", 999}, {"0", 5}, {"4", 10},
                                                  {"5", 10},      {"12", 5},   {"6", 10},  {"7", 10}, {"8", 10},
                                                  {"-3", 5},      {"9", 10},   {"4", 20}};
    for (const auto& item : items) records += (records.empty() ? "" : ", ") + record(item.first, item.second, 0, 1);
    ASSERT_TRUE(serveList(records));
    BuyItemLayer* screen = open();
    EXPECT_EQ(screen->getTableArray()->count(), 10u);
    EXPECT_EQ(buyButtonCount(screen), 9u);
    std::vector<std::string> prices = pricesShown(screen);
    ASSERT_EQ(prices.size(), 9u);
    EXPECT_EQ(prices[0], "x 1,234,567");
    EXPECT_EQ(prices[1], "x 1,000");
    EXPECT_EQ(prices[2], "x 999");
    for (int tag = 0; tag < kConsumableGoodsCount; ++tag)
        EXPECT_EQ(profile()->getItemCount(static_cast<ConsumableGoodsTag>(tag)), 1) << tag;
}

TEST_F(BuyItemLayerTest, BuyingSendsTheCountAndTotalsAfterThePurchaseAndCountsOnTheAnswer) {
    // `row` counts from 0 in the shown list, and `id` is the item sold there. `gold` and `gem` are
    // the balances expected in the request, and the last two are the profile's balances after the
    // answer. The "exactly" cases spend down to 0, the lowest balance with which a purchase still
    // goes through.
    struct Case {
        const char* name;
        int row;
        long coins, gems;
        const char* id;
        const char* gold;
        const char* gem;
        long coinsAfter, gemsAfter;
    } cases[] = {
        {"coins to spare", 0, 1000, 20, "4", "500", "20", 500, 20},
        {"exactly the coins", 0, 500, 20, "4", "0", "20", 0, 20},
        {"gems", 2, 1000, 20, "6", "1000", "18", 1000, 18},
        {"exactly the gems", 2, 1000, 2, "6", "1000", "0", 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset also empties the request log, so each case can expect exactly one purchase
        // request. It forgets the player too, which is why a login follows.
        ASSERT_TRUE(server().reset());
        ASSERT_TRUE(logIn());
        profile()->setCredit(c.coins);
        profile()->setDiamond(c.gems);
        BuyItemLayer* screen = open();
        const int itemId = std::stoi(c.id);
        // Item ids start at 1 and tags at 0: item 4 has tag 3.
        const auto tag = static_cast<ConsumableGoodsTag>(itemId - 1);

        screen->onBuyItemClick(buyButton(screen, c.row));
        // The buttons go off in the click itself, before any answer, so a second purchase cannot
        // start from the same balance.
        EXPECT_FALSE(buttonMenuTouchable(screen));
        ASSERT_TRUE(waitForAnswers());

        std::vector<server_testing::LoggedRequest> sent = server().log("/buyCgdItem");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(field(sent[0], "cgdId"), c.id);
        EXPECT_EQ(field(sent[0], "cgdQuantity"), "1");
        // The request carries the balance that is left, not the price: 1000 - 500 = 500 coins in
        // the first case, 20 - 2 = 18 gems in the third. The currency that is not spent is sent
        // unchanged.
        EXPECT_EQ(field(sent[0], "gold"), c.gold);
        EXPECT_EQ(field(sent[0], "gem"), c.gem);
        EXPECT_EQ(profile()->getCredit(), c.coinsAfter);
        EXPECT_EQ(profile()->getDiamond(), c.gemsAfter);
        EXPECT_EQ(profile()->getItemCount(tag), 1);
        EXPECT_EQ(screen->getTempItemCount(tag), 1);
        EXPECT_EQ(countShown(screen, itemId), "1");
        EXPECT_TRUE(buttonMenuTouchable(screen));
    }
}

TEST_F(BuyItemLayerTest, ATapOnTheFirstRowsBuyButtonBuys) {
    BuyItemLayer* screen = open();
    // Goes through a touch on the button, where the other purchase tests call the handler
    // directly.
    tap(buyButton(screen, 0));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(server().log("/buyCgdItem").size(), 1u);
    EXPECT_EQ(countShown(screen, 4), "1");
}

TEST_F(BuyItemLayerTest, TooLittleCurrencyOffersTheShopInstead) {
    struct Case {
        const char* name;
        int row;
        long coins, gems;
        int boxTag;
        const char* title;
        const char* shop;
    } cases[] = {
        {"one coin short", 0, 499, 20, BuyItemLayer::kTagNoCoinBox, "Coins", "BuyCreditLayer 3"},
        {"one gem short", 2, 5000, 1, BuyItemLayer::kTagNoGemBox, "Gems", "BuyDiamondLayer 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both buttons of the box are tried. The first closes it and gives the screen back; the
        // second leads to the shop that sells the missing currency. The screen is opened anew each
        // time because the second button leaves it.
        for (bool buy : {false, true}) {
            profile()->setCredit(c.coins);
            profile()->setDiamond(c.gems);
            BuyItemLayer* screen = open();
            screen->onBuyItemClick(buyButton(screen, c.row));
            BaseAlertLayer* choice = box(screen, c.boxTag);
            ASSERT_NE(choice, nullptr);
            EXPECT_EQ(choice->getTitleLabel()->getString(), c.title);
            EXPECT_FALSE(buttonMenuTouchable(screen));
            EXPECT_FALSE(listTouchable(screen));
            screen->horizontalButtonsAlertDidClickButton(
                choice->getMenu()->getChildByTag(buy ? HorizontalButtonsAlert::kFirstButtonTag + 1
                                                     : HorizontalButtonsAlert::kFirstButtonTag),
                choice);
            if (buy) {
                EXPECT_EQ(standInShown(), c.shop);
            } else {
                EXPECT_EQ(box(screen, c.boxTag), nullptr);
                EXPECT_TRUE(buttonMenuTouchable(screen));
                EXPECT_TRUE(listTouchable(screen));
            }
        }
    }
    // Covers all four rounds: the shortage is found on the client, so the server is never asked.
    EXPECT_TRUE(server().log("/buyCgdItem").empty());
}

TEST_F(BuyItemLayerTest, ARefusedOrFailedPurchaseChangesNothing) {
    // A refusal is a proper answer with a code other than success and shows a box with tag -1. A
    // failure is a broken transfer and shows the failure box with the client's own code 2001.
    struct Case {
        const char* name;
        const char* kind;
        int boxTag;
        const char* code;
    } cases[] = {
        {"refused", "code", -1, "3"},
        {"failed", "status", BuyItemLayer::kTagFailureBox, "2001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuyItemLayer* screen = open();
        // Planted after open(), and for one request, so it hits the purchase.
        ASSERT_TRUE(server().fault("/buyCgdItem", c.kind));
        screen->onBuyItemClick(buyButton(screen, 0));
        ASSERT_TRUE(waitForAnswers());
        BaseAlertLayer* shown = box(screen, c.boxTag);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getErrorCodeLabel()->getString().find(c.code) != std::string::npos, true)
            << shown->getErrorCodeLabel()->getString();
        // Balance, shown count and owned count are as before, since a purchase is applied only on
        // a good answer. The buttons stay off until the box is closed.
        EXPECT_EQ(profile()->getCredit(), 1000);
        EXPECT_EQ(countShown(screen, 4), "0");
        EXPECT_EQ(profile()->getItemCount(kConsumableGoodsStartSpecials), 0);
        EXPECT_FALSE(buttonMenuTouchable(screen));
        closeBox(shown);
        EXPECT_TRUE(buttonMenuTouchable(screen));
        EXPECT_TRUE(listTouchable(screen));
    }
}

TEST_F(BuyItemLayerTest, ASecondTransferFailureAddsNoSecondBox) {
    BuyItemLayer* screen = open();
    // The two failures carry different codes, so the text tells which box is there: the
    // no-connection text of the first one stays, and the second adds nothing.
    screen->jsonManagerDidFail(nullptr, "-1");
    screen->jsonManagerDidFail(nullptr, "2002");
    int boxes = 0;
    for (Node* child : screen->getChildren()) boxes += dynamic_cast<BaseAlertLayer*>(child) != nullptr;
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(box(screen, BuyItemLayer::kTagFailureBox)->getContentLabel()->getString(),
              getStringWithKey("ALERT_NO_CONNECTION"));
}

TEST_F(BuyItemLayerTest, ChoosingTakesAUnitForTheGameAndChoosingAgainGivesItBack) {
    // Two units, so that one is left after choosing: the shown and temporary counts go 2, 1 and
    // back to 2, while the profile's owned count stays at 2.
    ASSERT_TRUE(giveItems(R"({"4": 2})"));
    BuyItemLayer* screen = open();
    Node* icon = screen->getUseButton(4);
    Node* picture = icon->getChildByTag(BuyItemLayer::kTagItemPicture);

    tap(icon);
    EXPECT_TRUE(profile()->getItemEnable()[kConsumableGoodsStartSpecials]);
    EXPECT_EQ(countShown(screen, 4), "1");
    EXPECT_EQ(screen->getTempItemCount(kConsumableGoodsStartSpecials), 1);
    EXPECT_EQ(picture->getColor(), Color3B(255, 255, 100));
    EXPECT_EQ(icon->getScale(), 1.0f);
    ASSERT_NE(screen->getChildByTag(BuyItemLayer::kTagBurst), nullptr);
    EXPECT_EQ(screen->getChildByTag(BuyItemLayer::kTagBurst)->getPosition(), screen->getPlayButton()->getPosition());
    // Together 1.05 s, which is 63 frames at 60 a second; 66 leaves three to spare. The burst must
    // be gone before the next tap, so that it is not mistaken for a new one.
    step(66);  // the 0.6-s delay and the 0.45-s burst
    EXPECT_EQ(screen->getChildByTag(BuyItemLayer::kTagBurst), nullptr);

    tap(icon);
    EXPECT_FALSE(profile()->getItemEnable()[kConsumableGoodsStartSpecials]);
    EXPECT_EQ(countShown(screen, 4), "2");
    EXPECT_EQ(picture->getColor(), Color3B::white());
    // The owned count changes with purchases and games only.
    EXPECT_EQ(profile()->getItemCount(kConsumableGoodsStartSpecials), 2);
}

TEST_F(BuyItemLayerTest, AnItemWithNoUnitLeftCannotBeChosen) {
    BuyItemLayer* screen = open();
    // Item 5 was given no units, so the click must leave the flag, the count and the stage as they
    // were.
    screen->onUseItemClick(screen->getUseButton(5));
    EXPECT_FALSE(profile()->getItemEnable()[kConsumableGoodsScoreBonus]);
    EXPECT_EQ(countShown(screen, 5), "0");
    EXPECT_EQ(screen->getChildByTag(BuyItemLayer::kTagBurst), nullptr);
}

TEST_F(BuyItemLayerTest, EveryUseFlagIsClearedWhenTheScreenIsBuilt) {
    // Flags left from an earlier game are imitated here. Without the clearing, an item would count
    // as chosen although the new screen never took a unit for it.
    profile()->setItemEnable(true, kConsumableGoodsMagicBomb);
    profile()->setItemEnable(true, kConsumableGoods0);
    open();
    for (int tag = 0; tag < kConsumableGoodsCount; ++tag) EXPECT_FALSE(profile()->getItemEnable()[tag]) << tag;
}

TEST_F(BuyItemLayerTest, BackLeadsToTheRankingTheScreenCameFrom) {
    BuyItemLayer* screen = open(kBuyItemLayerPushFromGetFriendLayer);
    // The screen keeps no history of its own: the value given at creation decides where back
    // leads.
    screen->backDidClicked(nullptr);
    step(2);
    EXPECT_NE(dynamic_cast<GetFriendLayer*>(currentScreen()), nullptr);

    screen = open(kBuyItemLayerPushFromWorldRankListLayer);
    screen->backDidClicked(nullptr);
    step(2);
    EXPECT_NE(dynamic_cast<WorldRankListLayer*>(currentScreen()), nullptr);
}

TEST_F(BuyItemLayerTest, ARefusedListLeavesTheListEmptyAndPlayPressable) {
    // The refusal's own message and code are set here, and the message must reach the box as it
    // is.
    ASSERT_TRUE(server().fault("/getCgdItemList", "code", R"("code": 9, "message": "Closed")"));
    BuyItemLayer* screen = open();
    BaseAlertLayer* refusal = box(screen);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->getContentLabel()->getString(), "Closed");
    EXPECT_EQ(screen->getTableArray()->count(), 0u);
    EXPECT_TRUE(screen->getPlayButton()->isEnabled());
    closeBox(refusal);
    tap(screen->getPlayButton());
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(server().log("/playGame").size(), 1u);
    // With no list nothing can be chosen, yet the game can be played; the item list is then sent
    // empty.
    EXPECT_EQ(field(server().log("/playGame")[0], "cgdList"), "{}");
}

TEST_F(BuyItemLayerTest, AFailedListLeavesPlayGrey) {
    ASSERT_TRUE(server().fault("/getCgdItemList", "drop"));
    BuyItemLayer* screen = open();
    ASSERT_NE(box(screen, BuyItemLayer::kTagFailureBox), nullptr);
    // Unlike after a refusal, the play button stays grey, even once the box is closed and the
    // other buttons work again.
    EXPECT_FALSE(screen->getPlayButton()->isEnabled());
    closeBox(box(screen, BuyItemLayer::kTagFailureBox));
    EXPECT_TRUE(buttonMenuTouchable(screen));
    EXPECT_FALSE(screen->getPlayButton()->isEnabled());
}

// The list's answer after the player left reaches nobody.
TEST_F(BuyItemLayerTest, AnAnswerAfterTheScreenLeftReachesNobody) {
    // The one-second delay keeps the request open while the scene is replaced. The new scene holds
    // an empty layer, so a row or an error box reaching it would show in its child count.
    ASSERT_TRUE(server().fault("/getCgdItemList", "timeout", R"("seconds": 1)"));
    show(BuyItemLayer::create(false, false, kBuyItemLayerPushFromGetFriendLayer));
    Scene* elsewhere = Scene::create();
    elsewhere->addChild(Layer::create());
    director()->replaceScene(elsewhere);
    step(2);
    ASSERT_TRUE(waitForAnswers());
    step(2);
    EXPECT_EQ(server().log("/getCgdItemList").size(), 1u);
    EXPECT_EQ(currentScreen()->getChildrenCount(), 0u);
}

TEST_F(BuyItemLayerTest, TheShopTimeIsTimedWhileTheScreenIsOnStage) {
    // Cleared before opening, since the timer starts as the screen comes on stage. Leaving ends
    // it, which makes two records for the event.
    analytics::AnalyticsClient::shared().clearHistory();
    BuyItemLayer* screen = open();
    screen->backDidClicked(nullptr);
    step(2);
    std::vector<std::string> lines;
    for (const auto& record : analytics::AnalyticsClient::shared().history())
        if (record.value == BuyItemLayer::kTimedEvent) lines.push_back(record.toLine());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Time_Spent"), std::string::npos);
    // rfind with position 0 tests that the line starts with this text.
    EXPECT_EQ(lines[1].rfind("endTimedEvent", 0), 0u);
}

}  // namespace
