#pragma once

#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "StatusFrameFixture.h"
#include "core/LMLoadingIndicator.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "shop/BuyItemLayer.h"
#include "social/WeeklyRankingLayer.h"
#include "support/StandInScreen.h"
#include "support/TouchDriver.h"

namespace ranking_testing {

// The status frame's environment with the stand-in server, for the two rankings and the
// friend card: the player is the stand-in's guest 10001 after `logIn`.
class RankingFixture : public status_testing::StatusFrameFixture {
protected:
    void SetUp() override {
        StatusFrameFixture::SetUp();
        ::srand48(1);
    }

    bool waitForAnswers() {
        return pumpUntil([] { return client()->getPendingCount() == 0; });
    }

    // Resets the server with `friends` seeded friends and logs the player in.
    bool logInWithFriends(int friends) {
        std::string reset = R"({"op":"reset","friends":)" + std::to_string(friends) + "}";
        if (!server().control(reset)["ok"].GetBool()) return false;
        return logIn();
    }

    // The screen the running scene shows, after the passes a 0-s fade needs.
    template <class Screen>
    static Screen* shownScreen() {
        step(3);
        engine::Scene* running = director()->getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<Screen*>(running->getChildren().front());
    }

    // Shows the screen and waits until every answer it asked for has arrived.
    template <class Screen>
    Screen* showAndWait(Screen* screen) {
        show(screen);
        EXPECT_TRUE(waitForAnswers());
        step(1);
        return screen;
    }

    // Lets the buttons' pop-in end, so that a tap finds them at full size.
    static void settle() { step(90); }

    static void tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        testing_support::TouchDriver::tapCentreOf(node);
    }

    static engine::Node* frameButton(engine::Node* screen, int tag) {
        engine::Node* menu = screen->getChildByTag(BaseStatusLayer::kTagButtonMenu);
        return menu ? menu->getChildByTag(tag) : nullptr;
    }

    // The texts of the labels that are direct children of `parent`, in order.
    static std::vector<std::string> labelTexts(const engine::Node* parent) {
        std::vector<std::string> texts;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
        }
        return texts;
    }

    static bool busy(BaseStatusLayer* screen) {
        auto* indicator = dynamic_cast<LMLoadingIndicator*>(screen->getChildByTag(BaseStatusLayer::kTagIndicator));
        return indicator && indicator->isAnimating();
    }

    // Shows `screen` while the server holds the answer to `path`, replaces it at once, and
    // lets the answer arrive when nobody waits for it any more.
    void leaveWhileAnswerIsHeld(const std::function<engine::Node*()>& makeScreen, const char* path) {
        ASSERT_TRUE(server().fault(path, "timeout", R"("seconds":1)"));
        show(makeScreen());
        show(StandInScreen::create("Elsewhere", 0));
        step(3);
        ASSERT_TRUE(waitForAnswers());
        step(3);
    }

    // HOME leads to the landing screen and NEXT, once the buttons shrank, to the item
    // selection, which learns which ranking it came from.
    void expectHomeAndNextLead(const std::function<WeeklyRankingLayer*()>& showScreen, int pushFrom) {
        WeeklyRankingLayer* screen = showScreen();
        settle();
        tap(frameButton(screen, BaseStatusLayer::kTagBackButton));
        engine::Node* home = shownScreen<engine::Node>();
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->typeName(), "MainLayer");

        screen = showScreen();
        settle();
        tap(frameButton(screen, BaseStatusLayer::kTagPlayButton));
        step(60);
        auto* items = shownScreen<BuyItemLayer>();
        ASSERT_NE(items, nullptr);
        EXPECT_EQ(items->getPushFromLayer(), pushFrom);
    }

    std::size_t requestsTo(const char* path) { return server().log(path).size(); }
};

}  // namespace ranking_testing
