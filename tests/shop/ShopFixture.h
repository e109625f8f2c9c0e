#pragma once

#include <string>
#include <vector>

#include "StatusFrameFixture.h"
#include "app/PlatformCallbacks.h"
#include "core/BaseAlertLayer.h"
#include "core/LMLoadingIndicator.h"
#include "engine/input/Menu.h"
#include "engine/input/ScrollView.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/text/Label.h"
#include "shop/BuyDiamondLayer.h"
#include "shop/ProductPriceAsks.h"
#include "shop/PurchaseLedger.h"

namespace shop_testing {

// The status frame's environment with the stand-in server, the player 10001 logged in and
// holding, on the server and in the profile, 20 gems and 1000 coins.
class ShopFixture : public status_testing::StatusFrameFixture {
protected:
    static constexpr long kGems = 20;
    static constexpr long kCoins = 1000;

    void SetUp() override {
        StatusFrameFixture::SetUp();
        PurchaseLedger::resetForTesting();
        ProductPriceAsks::sharedAsks()->reset();
        ASSERT_TRUE(logIn());
        setServerPlayer(kGems, kCoins, 3);
        profile()->setDiamond(kGems);
        profile()->setCredit(kCoins);
        profile()->setLife(3);
    }

    void TearDown() override {
        PurchaseLedger::resetForTesting();
        ProductPriceAsks::sharedAsks()->reset();
        StatusFrameFixture::TearDown();
    }

    static PurchaseLedger* ledger() { return PurchaseLedger::sharedLedger(); }

    void setServerPlayer(long gems, long coins, int hearts) {
        server().control(R"({"op":"set_player","userId":"10001","gem":)" + std::to_string(gems) +
                         R"(,"gold":)" + std::to_string(coins) + R"(,"heart":)" + std::to_string(hearts) + "}");
    }
    // The player's gems, coins, hearts and the number of purchases the server recorded.
    struct ServerPlayer {
        long gem = -1;
        long gold = -1;
        long heart = -1;
        std::size_t purchases = 0;
    };
    ServerPlayer serverPlayer() {
        rapidjson::Document state = server().control(R"({"op":"state","userId":"10001"})");
        ServerPlayer player;
        if (!state.HasMember("player")) return player;
        const rapidjson::Value& p = state["player"];
        player.gem = p["gem"].GetInt64();
        player.gold = p["gold"].GetInt64();
        player.heart = p["heart"].GetInt64();
        player.purchases = p["purchases"].GetArray().Size();
        return player;
    }

    static std::string field(const server_testing::LoggedRequest& request, const char* name) {
        for (const auto& pair : request.fields)
            if (pair.first == name) return pair.second;
        return "<none>";
    }
    // "purchaseId gem gold" of every record request the server received.
    std::vector<std::string> recordsReceived() {
        std::vector<std::string> records;
        for (const auto& request : server().log("/buyPurchaseItem"))
            records.push_back(field(request, "purchaseId") + " " + field(request, "gem") + " " + field(request, "gold"));
        return records;
    }

    bool waitForAnswers() {
        return pumpUntil([] { return client()->getPendingCount() == 0; }) && (step(2), true);
    }

    // The shop on stage with its pack list answered.
    template <class Shop>
    Shop* openShop(Shop* shop) {
        show(shop);
        EXPECT_TRUE(waitForAnswers());
        return shop;
    }

    static void deliverPrices(const std::vector<std::string>& prices) {
        PlatformCallbacks::getPurchaseListSuccessWithInfo(prices);
        step(2);
    }

    // The texts of the list's rows, top first.
    static std::vector<std::string> rowTexts(BuyDiamondLayer* shop) {
        std::vector<std::string> texts;
        engine::Node* container = shop->getListView()->getContainer();
        if (!container || container->getTag() != BuyDiamondLayer::kTagListContainer) return texts;
        for (engine::Node* child : container->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
        return texts;
    }

    static engine::Node* buyButton(BuyDiamondLayer* shop, int row) {
        engine::Node* container = shop->getListView()->getContainer();
        engine::Node* menu = container ? container->getChildByTag(BuyDiamondLayer::kTagRowMenu) : nullptr;
        return menu ? menu->getChildByTag(row) : nullptr;
    }

    // Whether back and every BUY of the shop take touches.
    static bool buttonsOn(BuyDiamondLayer* shop) {
        auto* back = dynamic_cast<engine::Menu*>(shop->getChildByTag(BaseCommonBoardLayer::kTagBackMenu));
        engine::Node* button = buyButton(shop, 0);
        auto* rows = button ? dynamic_cast<engine::Menu*>(button->getParent()) : nullptr;
        return back && back->isTouchEnabled() && shop->getListView()->isTouchEnabled() && (!rows || rows->isTouchEnabled());
    }

    // The message box on the screen as "tag title|text|code", or "" when none is up.
    static std::string box(engine::Node* screen) {
        for (engine::Node* child : screen->getChildren()) {
            auto* alert = dynamic_cast<BaseAlertLayer*>(child);
            if (!alert) continue;
            engine::Label* code = alert->getErrorCodeLabel();
            return std::to_string(alert->getTag()) + " " + alert->getTitleLabel()->getString() + "|" +
                   alert->getContentLabel()->getString() + "|" + (code && code->isVisible() ? code->getString() : "");
        }
        return "";
    }
    static void closeBox(engine::Node* screen, BaseAlertLayerDelegate* shop) {
        for (engine::Node* child : screen->getChildren())
            if (auto* alert = dynamic_cast<BaseAlertLayer*>(child)) return shop->baseAlertLayerDidClickClose(alert);
    }

    // Restarts the process as far as the purchase is concerned: the profile and the ledger
    // are new, the settings are read back from their file.
    void restart() {
        PurchaseLedger::resetForTesting();
        UserInfo::resetForTesting();
        engine::KeyValueStore::getInstance()->reload();
    }
};

}  // namespace shop_testing
