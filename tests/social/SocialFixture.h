#pragma once

#include <string>
#include <vector>

#include "core/BaseAlertLayer.h"
#include "core/BaseAlertLayerDelegate.h"
#include "core/StatusFrameFixture.h"
#include "engine/input/Menu.h"
#include "engine/input/ScrollView.h"
#include "engine/text/Label.h"
#include "support/TouchDriver.h"

namespace social_testing {

// The status frame's environment (the stand-in server, the UI kit, a fixed clock) with a
// logged-in guest, and what the social screens' tests read from them.
class SocialFixture : public status_testing::StatusFrameFixture {
protected:
    void SetUp() override {
        StatusFrameFixture::SetUp();
        ASSERT_TRUE(logIn());
        server().log();  // the login is not what the tests look at
        clearLog();
    }

    void clearLog() { server().control(R"({"op":"clear_log"})"); }

    bool waitForAnswers() {
        return pumpUntil([] { return client()->getPendingCount() == 0; });
    }

    template <class Screen>
    Screen* showAndWait(Screen* screen) {
        show(screen);
        EXPECT_TRUE(waitForAnswers());
        step(60);  // the entry motions, so that taps land where the rows show
        return screen;
    }

    // Presses a row's button as a finger does, and waits for what it sent.
    void press(engine::Menu* rows, int row) {
        ASSERT_NE(rows, nullptr);
        engine::Node* button = rows->getChildByTag(row);
        ASSERT_NE(button, nullptr) << "row " << row;
        testing_support::TouchDriver::tapCentreOf(button);
        step(1);
        EXPECT_TRUE(waitForAnswers());
    }

    // Scrolls the list so that the row's button stands in the middle of the view.
    static void scrollToRow(engine::ScrollView* view, engine::Menu* rows, int row) {
        engine::Node* button = rows ? rows->getChildByTag(row) : nullptr;
        if (!view || !button) return;
        view->setContentOffset(engine::Vec2(0, view->getViewSize().height / 2 - button->getPositionY()), false);
    }

    // The rows' buttons breathe by a random amount each frame, which a golden dump must not
    // see: they stand still at their own size for it.
    static void stillButtons(engine::Menu* rows) {
        if (!rows) return;
        for (engine::Node* button : rows->getChildren()) {
            button->stopAllActions();
            button->setScale(1);
        }
    }

    // The message box the screen shows, or null.
    static BaseAlertLayer* shownBox(engine::Node* screen) {
        BaseAlertLayer* found = nullptr;
        for (engine::Node* child : screen->getChildren())
            if (auto* box = dynamic_cast<BaseAlertLayer*>(child)) found = box;
        return found;
    }
    static std::string boxText(engine::Node* screen) {
        BaseAlertLayer* box = shownBox(screen);
        return box ? box->getContentLabel()->getString() : "";
    }
    static std::string boxCode(engine::Node* screen) {
        BaseAlertLayer* box = shownBox(screen);
        return box && box->getErrorCodeLabel() ? box->getErrorCodeLabel()->getString() : "";
    }
    static void closeBox(engine::Node* screen, BaseAlertLayerDelegate* owner) {
        if (BaseAlertLayer* box = shownBox(screen)) owner->baseAlertLayerDidClickClose(box);
    }

    // The value of one field of the last logged request to `path`.
    std::string lastField(const std::string& path, const std::string& name) {
        std::vector<server_testing::LoggedRequest> requests = server().log(path);
        if (requests.empty()) return "<none>";
        for (const auto& field : requests.back().fields)
            if (field.first == name) return field.second;
        return "<missing>";
    }

    static engine::Node* currentScreen() {
        engine::Scene* scene = director()->getRunningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    }
};

}  // namespace social_testing
