#pragma once

#include <string>
#include <vector>

#include "StatusFrameFixture.h"
#include "core/BaseAlertLayer.h"
#include "core/CustomMenuItemSprite.h"
#include "engine/base/Array.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/input/ScrollView.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "shop/BuyItemLayer.h"
#include "support/ShownScreen.h"
#include "support/StandInScreen.h"
#include "support/TouchDriver.h"

namespace shop_testing {

// The item selection against the stand-in server, for the stand-in's guest player 10001
// (on the server: 5 hearts, 1000 coins, 20 gems, no items; items 4 to 9 on sale for 500,
// 800 coins, 2 gems, 300 coins, 3 gems and 1200 coins), the profile holding the same, both
// cached lists in place so the frame asks for nothing.
class ItemSelectionFixture : public status_testing::StatusFrameFixture {
protected:
    static constexpr int kPopInFrames = 60;

    void SetUp() override {
        StatusFrameFixture::SetUp();
        ASSERT_TRUE(logIn());
        cacheLists();
        profile()->setCredit(1000);
        profile()->setDiamond(20);
        profile()->setLife(5);
    }

    // The screen shown, its list answer handled and its back and PLAY buttons popped in.
    BuyItemLayer* open(BuyItemLayerPushFromLayer from = kBuyItemLayerPushFromGetFriendLayer) {
        BuyItemLayer* screen = show(BuyItemLayer::create(false, false, from));
        EXPECT_TRUE(waitForAnswers());
        step(kPopInFrames);
        return screen;
    }

    bool waitForAnswers() {
        return pumpUntil([] { return client()->getPendingCount() == 0; });
    }

    // The next list answer, hand-made: `records` is the JSON text of its records.
    bool serveList(const std::string& records) {
        std::string body = R"({"status": 1, "message": "", "cgdItemList": [)" + records + "]}";
        return server().fault("/getCgdItemList", "raw", R"("body": ")" + escaped(body) + "\"");
    }
    // One record of a hand-made list.
    static std::string record(const std::string& id, long gold, long gem, int quantity = 0) {
        return R"({"cgdId": ")" + id + R"(", "gold": )" + std::to_string(gold) + R"(, "gem": )" +
               std::to_string(gem) + R"(, "price": 1, "fileName": "icn.png", "nameEn": "Item", )" +
               R"("descriptionEn": "An item.", "cgdStatus": 1, "quantity": )" + std::to_string(quantity) + "}";
    }
    bool giveItems(const std::string& itemsJson) {
        rapidjson::Document answer =
            server().control(R"({"op": "set_player", "userId": "10001", "items": )" + itemsJson + "}");
        return answer.IsObject() && answer.HasMember("ok") && answer["ok"].GetBool();
    }

    static void tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        testing_support::TouchDriver::tapCentreOf(node);
        step(1);
    }

    // The BUY button of the row (tags of BUY buttons and item buttons overlap in the menu).
    static engine::MenuItem* buyButton(BuyItemLayer* screen, int row) {
        engine::Menu* rows = screen->getRowMenu();
        if (!rows) return nullptr;
        for (engine::Node* child : rows->getChildren())
            if (dynamic_cast<CustomMenuItemSprite*>(child) && child->getTag() == row)
                return static_cast<engine::MenuItem*>(child);
        return nullptr;
    }
    static std::size_t buyButtonCount(BuyItemLayer* screen) {
        std::size_t count = 0;
        for (engine::Node* child : screen->getRowMenu()->getChildren())
            count += dynamic_cast<CustomMenuItemSprite*>(child) != nullptr;
        return count;
    }

    static std::string countShown(BuyItemLayer* screen, int itemId) {
        engine::Node* badge = screen->getNumberBadge(itemId);
        engine::Node* count = badge ? badge->getChildByTag(BuyItemLayer::kTagCountLabel) : nullptr;
        auto* label = dynamic_cast<engine::Label*>(count);
        return label ? label->getString() : "<none>";
    }

    // The price texts of the list, top row first.
    static std::vector<std::string> pricesShown(BuyItemLayer* screen) {
        std::vector<std::string> prices;
        for (engine::Node* child : screen->getListContainer()->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label && label->getString().rfind("x ", 0) == 0) prices.push_back(label->getString());
        }
        return prices;
    }

    static engine::Node* currentScreen() {
        engine::Scene* scene = director()->getRunningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    }
    // The screen after a 0-s fade, as "name value" for a shop or a stand-in.
    static std::string standInShown() {
        step(3);
        return testing_support::shownScreen();
    }

    static std::string field(const server_testing::LoggedRequest& request, const std::string& name) {
        for (const auto& pair : request.fields)
            if (pair.first == name) return pair.second;
        return "<missing>";
    }

    // The box the screen shows at z 10000 with that tag (-1: the untagged refusal box).
    static BaseAlertLayer* box(BuyItemLayer* screen, int tag = -1) {
        for (engine::Node* child : screen->getChildren())
            if (auto* found = dynamic_cast<BaseAlertLayer*>(child); found && found->getTag() == tag) return found;
        return nullptr;
    }
    // A tap on the box's close cross, once the box has popped in.
    static void closeBox(BaseAlertLayer* shown) {
        ASSERT_NE(shown, nullptr);
        step(60);
        tap(shown->getMenu()->getChildByTag(BaseAlertLayer::kTagCloseButton));
    }

    static bool listTouchable(BuyItemLayer* screen) {
        return screen->getRowMenu()->isTouchEnabled() && screen->getTableScrollView()->isTouchEnabled();
    }
    static bool buttonMenuTouchable(BuyItemLayer* screen) {
        return static_cast<engine::Menu*>(screen->getChildByTag(BaseStatusLayer::kTagButtonMenu))->isTouchEnabled();
    }

private:
    static std::string escaped(const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out;
    }
};

}  // namespace shop_testing
