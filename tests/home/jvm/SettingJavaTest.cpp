#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeJavaTest.h"
#include "core/BaseAlertLayer.h"
#include "core/BaseBubbleLayer.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/LMLoadingIndicator.h"
#include "engine/base/Array.h"
#include "engine/input/Menu.h"
#include "engine/text/Label.h"
#include "home/AboutUsLayer.h"
#include "home/LoginBonusLayer.h"
#include "home/MainLayer.h"
#include "home/SettingLayer.h"
#include "support/EngineReset.h"

using namespace engine;
using home_testing::HomeJavaTest;

namespace {

// Centres on the window: the login entry on the settings board, the about-us entry, the
// about-us page's links while it shows its top, and the two choice buttons of a box.
const Vec2 kLoginEntry(340, 555);
const Vec2 kAboutUsEntry(340, 450);
// Indexed by Case::link below, and the same index is expected as the tag of the question each link
// opens, so the order matters.
const Vec2 kLinkButtons[] = {{319, 504}, {319, 394}, {319, 284}};
// The sums give (220, 375) here and (415, 375) for the other button, both on one row. They follow
// the box's layout and must move with it.
const Vec2 kNoChoice(50 + 95 + 75, 280 + 60 + 35);
const Vec2 kYesChoice(50 + 95 + 150 + 45 + 75, 280 + 60 + 35);

class SettingJavaTest : public HomeJavaTest {
protected:
    SettingLayer* showSettings() {
        SettingLayer* screen = SettingLayer::create(kSettingPushFromMainLayer);
        testing_support::showAsOnlyScreen(screen);
        frames(90);
        return screen;
    }

    // Goes before the tap on the login entry. Tests that leave it alone get an accepted login.
    void setLoginOutcome(const char* outcome) { setDeviceOutcome("setLoginOutcome", outcome); }

    // A node's position is in its parent's space, so the parent does the conversion to the window.
    // The node must have a parent.
    void tapNode(Node* node) { tap(node->getParent()->convertToWorldSpace(node->getPosition())); }

    // Looks at direct children only and gives the first alert, or null when none is up.
    static BaseAlertLayer* box(Node* screen) {
        for (Node* child : screen->getChildren())
            if (auto* alert = dynamic_cast<BaseAlertLayer*>(child)) return alert;
        return nullptr;
    }

    // The about-us page holds its questions itself, so they are searched for in the page and not
    // in the settings screen.
    static HorizontalButtonsAlert* question(Node* panel) {
        for (Node* child : panel->getChildren())
            if (auto* alert = dynamic_cast<HorizontalButtonsAlert*>(child)) return alert;
        return nullptr;
    }

    // Matches by substring, so a method name with its opening bracket counts whatever arguments
    // follow.
    std::size_t callsContaining(const std::string& text) {
        std::size_t count = 0;
        for (const std::string& call : calls())
            if (call.find(text) != std::string::npos) ++count;
        return count;
    }
};

TEST_F(SettingJavaTest, AnAcceptedSocialLoginSendsOneLoginFillsTheProfileAndShowsTheBonus) {
    // Starting as a guest gives the later check that the flag is off something to prove.
    profile()->setIsGuest(true);
    SettingLayer* screen = showSettings();
    EXPECT_EQ(screen->getLoginLabel()->getString(), "Log in to Facebook");
    tap(kLoginEntry);
    EXPECT_TRUE(javaCalled("AndroidBridge.loginFacebook()"));
    EXPECT_FALSE(screen->getTopMenu()->isEnabled());
    // The popup comes after the answer was handled, so once it is there the request log and the
    // profile can be read without more waiting.
    ASSERT_TRUE(framesUntil([&] { return screen->getChildByTag(SettingLayer::kTagBonusPopup) != nullptr; }));
    std::vector<server_testing::LoggedRequest> logins = server().log("/gameLogin");
    // Stops the test here when nothing was sent, because the first entry is read next.
    ASSERT_EQ(logins.size(), 1u);
    std::string token;
    std::string expiry;
    for (const auto& field : logins[0].fields) {
        if (field.first == "accessToken") token = field.second;
        if (field.first == "expiredDate") expiry = field.second;
    }
    EXPECT_EQ(token, "desktop-access-token");
    EXPECT_EQ(expiry, "2099-12-31");
    EXPECT_TRUE(profile()->getIsUserDataSet());
    EXPECT_FALSE(profile()->getIsGuest());
    EXPECT_STRNE(profile()->getUserID(), "");
    EXPECT_EQ(screen->getLoginLabel()->getString(), "Log out of Facebook");
    EXPECT_EQ(screen->getDailyBonus().day, 1);
    EXPECT_FALSE(screen->getIndicator()->isAnimating());
    // The buttons stay off until the popup's NEXT.
    EXPECT_FALSE(screen->getTopMenu()->isEnabled());
    // Calls the screen's handler directly in place of a tap on the popup.
    screen->loginBonusLayerDidClickClose();
    EXPECT_TRUE(screen->getTopMenu()->isEnabled());
    EXPECT_EQ(currentScreen(), screen);
}

TEST_F(SettingJavaTest, ARefusedLoginShowsTheStatusThenTheLogoutLeadsToTheLandingScreenUnfilled) {
    // The transfer itself works and only the content refuses the login, with code 3. This takes
    // another path than a dropped connection.
    ASSERT_TRUE(server().fault("/gameLogin", "code", R"("code":3,"message":"No way")"));
    SettingLayer* screen = showSettings();
    tap(kLoginEntry);
    // The answer's box comes a frame before the platform's logout report.
    ASSERT_TRUE(framesUntil([&] { return currentScreen() != screen || box(screen) != nullptr; }));
    // The screen pointer may be used again only while its scene is still the running one.
    ASSERT_EQ(currentScreen(), screen);
    BaseAlertLayer* alert = box(screen);
    EXPECT_EQ(alert->getErrorCodeLabel()->getString(), "3");
    EXPECT_FALSE(profile()->getIsUserDataSet());
    EXPECT_TRUE(javaCalled("AndroidBridge.logoutFacebook()"));
    // The platform reports the logout, which takes the player home.
    frames(3);
    EXPECT_NE(dynamic_cast<MainLayer*>(currentScreen()), nullptr);
    EXPECT_FALSE(profile()->getIsUserDataSet());
}

TEST_F(SettingJavaTest, AFailedSocialLoginOffersTheLoginAgainAndSendsNothing) {
    setLoginOutcome("FAIL");
    // Set beforehand, so the check below shows that a failed login clears the flag.
    profile()->setIsUserDataSet(true);
    SettingLayer* screen = showSettings();
    tap(kLoginEntry);
    frames(3);
    EXPECT_TRUE(screen->getEntryMenu()->isEnabled());
    EXPECT_TRUE(screen->getTopMenu()->isEnabled());
    EXPECT_EQ(screen->getLoginLabel()->getString(), "Log in to Facebook");
    EXPECT_FALSE(profile()->getIsUserDataSet());
    EXPECT_TRUE(server().log("/gameLogin").empty());
}

TEST_F(SettingJavaTest, ATransferFailureShowsItsCodeAndLeavesTheSocialLoginAlone) {
    // Dropping the connection leaves no usable answer, so the failure comes from the transfer and
    // not from the server's decision.
    ASSERT_TRUE(server().fault("/gameLogin", "drop", ""));
    SettingLayer* screen = showSettings();
    tap(kLoginEntry);
    ASSERT_TRUE(framesUntil([&] { return screen->getChildByTag(SettingLayer::kTagFailureBox) != nullptr; }));
    auto* alert = static_cast<BaseAlertLayer*>(screen->getChildByTag(SettingLayer::kTagFailureBox));
    EXPECT_NE(alert->getErrorCodeLabel()->getString().find(JSONManager::kShortAnswerCode), std::string::npos);
    // Unlike a refusal, a lost answer does not end the social login.
    EXPECT_FALSE(javaCalled("AndroidBridge.logoutFacebook()"));
    EXPECT_FALSE(screen->getTopMenu()->isEnabled());
    // The buttons come back only through this handler, which the test calls itself in place of
    // tapping the box.
    screen->baseAlertLayerDidClickClose(alert);
    EXPECT_TRUE(screen->getTopMenu()->isEnabled());
}

TEST_F(SettingJavaTest, LoggedInTheEntryAsksFirstAndLogOutEndsOnTheLandingScreenWithTheProfileCleared) {
    // Has to come before the screen is built, as the label is expected to offer the logout from
    // the start.
    callStaticVoid(kDevice, "setLoggedIn", "(Z)V", static_cast<jboolean>(JNI_TRUE));
    profile()->setIsUserDataSet(true);
    // Creates the list, so that finding it null at the end proves the logout removed it.
    profile()->initFriendListArray();
    SettingLayer* screen = showSettings();
    EXPECT_EQ(screen->getLoginLabel()->getString(), "Log out of Facebook");
    tap(kLoginEntry);
    auto* bubble = dynamic_cast<BaseBubbleLayer*>(screen->getChildByTag(SettingLayer::kTagLogoutBubble));
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(screen->getTopMenu()->isEnabled());
    frames(60);
    // The close cross changes nothing.
    tapNode(bubble->getCloseButton());
    EXPECT_EQ(screen->getChildByTag(SettingLayer::kTagLogoutBubble), nullptr);
    EXPECT_TRUE(screen->getTopMenu()->isEnabled());
    EXPECT_FALSE(javaCalled("AndroidBridge.logoutFacebook()"));

    frames(30);
    tap(kLoginEntry);
    // The first bubble is gone after its close, so the new one must be fetched by tag again.
    bubble = dynamic_cast<BaseBubbleLayer*>(screen->getChildByTag(SettingLayer::kTagLogoutBubble));
    ASSERT_NE(bubble, nullptr);
    frames(60);
    tapNode(bubble->getConfirmButton());
    EXPECT_TRUE(javaCalled("AndroidBridge.logoutFacebook()"));
    frames(3);
    EXPECT_NE(dynamic_cast<MainLayer*>(currentScreen()), nullptr);
    EXPECT_FALSE(profile()->getIsUserDataSet());
    EXPECT_EQ(profile()->getFriendListArray(), nullptr);
}

TEST_F(SettingJavaTest, AnAnswerAfterTheScreenIsGoneReachesNobody) {
    SettingLayer* screen = showSettings();
    // Sends a request without going through the bridge, then leaves while it is still in the
    // request array. A profile filled afterwards would mean the answer had still been handled.
    screen->loginWithInfo("t", "e", SettingLayer::kTagLoginRequest);
    leaveWhileWaiting(screen->getRequestArray());
    EXPECT_FALSE(profile()->getIsUserDataSet());
}

TEST_F(SettingJavaTest, TheAboutUsPageShowsTheVersionAndItsLinksOpenTheirPagesOnYesOnly) {
    SettingLayer* screen = showSettings();
    tap(kAboutUsEntry);
    frames(60);
    auto* panel = static_cast<AboutUsLayer*>(screen->getChildByTag(SettingLayer::kTagAboutUs));
    ASSERT_NE(panel, nullptr);
    bool versionShown = false;
    // The label is found by its whole text among the content's direct children, so its place in
    // the list does not matter.
    for (Node* child : panel->getContent()->getChildren())
        if (auto* label = dynamic_cast<Label*>(child))
            versionShown = versionShown || label->getString() == std::string("Version ") + build_settings::kAppVersionNumber;
    EXPECT_TRUE(versionShown);

    struct Case {
        int link;
        const char* opened;
    };
    // Kept in a named string because the table below stores only a pointer to its characters.
    const std::string webSite = std::string("AndroidBridge.openURLWithAddressStr(\"") + build_settings::kMakerWebSiteUrl + "\")";
    const Case cases[] = {{0, "AndroidBridge.openPlimboFacebookPage("},
                          {1, webSite.c_str()},
                          {2, "AndroidBridge.openVeltoFacebookPage("}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // No comes first because the recorded calls add up: the count must stay 0 after No and be
        // exactly 1 after Yes. In the other order the call from Yes would still be counted at No.
        for (bool yes : {false, true}) {
            tap(kLinkButtons[c.link]);
            HorizontalButtonsAlert* alert = question(panel);
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->getTag(), c.link);
            frames(40);
            tap(yes ? kYesChoice : kNoChoice);
            EXPECT_EQ(question(panel), nullptr);
            EXPECT_TRUE(screen->getTopMenu()->isEnabled());
            EXPECT_EQ(callsContaining(c.opened), yes ? 1u : 0u);
            frames(30);
        }
    }
}

}  // namespace
