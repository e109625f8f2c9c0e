#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BuildSettings.h"
#include "HomeJavaTest.h"
#include "JavaVmFixture.h"
#include "StandInServer.h"
#include "com_qv_AndroidBridge_AndroidBridge.h"
#include "core/BaseAlertLayer.h"
#include "core/BaseBubbleLayer.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/Localization.h"
#include "core/UiKitFixture.h"
#include "core/UserInfo.h"
#include "engine/base/Dictionary.h"
#include "engine/network/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/text/Label.h"
#include "engine/input/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/base/String.h"
#include "engine/scene/View.h"
#include "home/LoginBonusLayer.h"
#include "home/MainLayer.h"
#include "server/JSONManager.h"
#include "social/GetFriendLayer.h"
#include "engine/base/RefPtr.h"
#include "support/StandInScreen.h"
#include "support/TouchDriver.h"

using namespace engine;
using server_testing::StandInServer;
using home_testing::HomeJavaTest;
using testing_support::TouchDriver;

namespace {

// Button centres in design points: the bottom buttons (240 x 100 and 260 x 110 pictures) and
// the two choice buttons of a box (150 x 70, 95 from the 540 x 400 box's left, 60 up).
const Vec2 kGuestButton(640 - 120 - 60, 50 + 30);
const Vec2 kPlayButton(320, 55 + 30);
// Works out to (220, 375): the 540-wide box centred on a 640-wide screen starts at x = 50, and the
// button's half sizes, 75 and 35, lead to its centre.
const Vec2 kFirstChoice(50 + 95 + 75, 280 + 60 + 35);
// The first button's width of 150 and a gap of 45 put this one 195 further right, at (415, 375).
const Vec2 kSecondChoice(50 + 95 + 150 + 45 + 75, 280 + 60 + 35);
// GET REWARD and then NEXT are both tapped at this point, (320, 225).
const Vec2 kRewardButton(320, 290 - 45 - 20);

// The seed whose first draw is divisible by three, so the bubble comes at once.
void seedForABubble() {
    // The seed is searched for because the sequence of rand() differs between C libraries. Seeding
    // again after the trial draw rewinds the sequence, so the next caller of rand() receives that
    // same divisible value; any other draw in between would use it up.
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (std::rand() % 3 == 0) {
            std::srand(seed);
            return;
        }
    }
}

class LandingJavaTest : public HomeJavaTest {
protected:
    // A new landing screen as the only screen; the profile and the Java side as they are.
    MainLayer* showLanding() {
        MainLayer* landing = MainLayer::create(-1);
        testing_support::showAsOnlyScreen(landing);
        frame();
        return landing;
    }

    // Null when another kind of screen is up. Comparing the result with an older pointer tells
    // whether that screen is still current without touching an object that may be gone.
    MainLayer* landing() { return dynamic_cast<MainLayer*>(currentScreen()); }

    // From a new landing screen without a stored session to the login choice.
    MainLayer* showLoginChoice() {
        MainLayer* screen = showLanding();
        // The session is asked for after 1 s; the buttons then pop in.
        frames(140);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, so it can't be used in
        // a function that returns the screen.
        EXPECT_TRUE(screen->getIsLoginMenuShown());
        EXPECT_TRUE(screen->getMenu()->isEnabled());
        return screen;
    }

    // GUEST, then NOT NOW, up to the login answer.
    void loginAsGuest(MainLayer* screen) {
        tap(kGuestButton);
        // Two thirds of a second for the choice box to open before its button is tapped.
        frames(40);
        ASSERT_NE(screen->getChildByTag(MainLayer::kTagGuestChoiceBox), nullptr);
        tap(kFirstChoice);
        // framesUntil() tests its condition before running a frame, so this wait relies on the
        // request being in the list by the time tap() returns. A failed login empties the list as
        // well, which lets the failure cases use this helper.
        ASSERT_TRUE(framesUntil([&] { return screen->getPendingRequests()->count() == 0; }));
    }

    // GET REWARD, then NEXT; the landing screen may be gone afterwards.
    void closeBonus(MainLayer* screen, const std::function<void()>& beforeNext = {}) {
        // Two seconds for the pop-up to reach GET REWARD; the 40 frames after that tap bring up
        // NEXT.
        frames(120);
        tap(kRewardButton);
        frames(40);
        // The default argument is an empty std::function, which tests false, so plain callers go
        // through the real tap.
        if (beforeNext) {
            // NEXT's own press draws random numbers too: the owner's close comes straight
            // after the seeding instead.
            beforeNext();
            screen->loginBonusLayerDidClickClose();
        } else {
            tap(kRewardButton);
        }
        // Only the pointer is compared at first: closing may already have led to the ranking, and
        // then the old screen must not be read.
        if (landing() == screen) {
            EXPECT_EQ(screen->getChildByTag(MainLayer::kTagBonusPopup), nullptr);
        }
    }

};

TEST_F(LandingJavaTest, WithoutAStoredSessionTheLoginChoiceComesUpAndNothingIsSent) {
    MainLayer* screen = showLanding();
    EXPECT_FALSE(screen->getMenu()->isEnabled());
    // With the frame run by showLanding() this makes 71 frames, about 1.18 s, just past the 1 s
    // after which the session is asked for.
    frames(70);
    EXPECT_TRUE(screen->getIsLoginMenuShown());
    EXPECT_FALSE(screen->getIsPlayOnlyMenuShown());
    EXPECT_TRUE(screen->getMenu()->isEnabled());
    EXPECT_TRUE(javaCalled("AndroidBridge.openFacebookSession()"));
    EXPECT_TRUE(server().log().empty());
}

TEST_F(LandingJavaTest, AFirstGuestLoginFillsTheProfileShowsDayOneAndGoesToTheRanking) {
    MainLayer* screen = showLoginChoice();
    loginAsGuest(screen);
    EXPECT_TRUE(profile()->getIsGuest());
    EXPECT_TRUE(profile()->getIsUserDataSet());
    EXPECT_STREQ(profile()->getUserID(), "10001");
    EXPECT_EQ(profile()->getCredit(), 1100);  // the server's totals hold day 1's 100 coins
    frames(15);
    auto* popup = dynamic_cast<LoginBonusLayer*>(screen->getChildByTag(MainLayer::kTagBonusPopup));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(screen->getMenu()->isEnabled());
    EXPECT_EQ(screen->getDailyBonus().day, 1);
    closeBonus(screen);
    // First launch: no like or rate bubble, the same version: straight on to the ranking.
    frame();
    EXPECT_NE(dynamic_cast<GetFriendLayer*>(currentScreen()), nullptr);
    // One login; the ranking then asks for the friend list on its own.
    std::vector<server_testing::LoggedRequest> requests = server().log();
    // Stops the test before the first element of an empty log would be read. The total is left
    // unchecked, since the ranking's own requests may have been logged by now.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].path, "/gameLogin");
    EXPECT_EQ(server().log("/gameLogin").size(), 1u);
}

TEST_F(LandingJavaTest, EveryKeyOfTheLoginAnswerReachesTheProfile) {
    MainLayer* screen = showLoginChoice();
    // This first login makes 10001 a known player, whose values the control call below can then
    // set.
    loginAsGuest(screen);
    ASSERT_TRUE(server()
                    .control(R"({"op":"set_player","userId":"10001","heart":2,"gold":1234,"gem":56,"level":7,)"
                             R"("exp":890,"score":3000,"highScore":4000,"bonus_due":false})")["ok"]
                    .GetBool());
    ASSERT_TRUE(server().control(R"({"op":"config","latest_version":"1.97","countdown":600})")["ok"].GetBool());
    // Forgets the profile, so the values checked below must come from the second answer. Coming
    // back as 10001 shows that the guest's identity does not live in the profile.
    restartProcess();
    store()->setInt("extratimelife", 1);
    screen = showLoginChoice();
    loginAsGuest(screen);
    EXPECT_STREQ(profile()->getUserID(), "10001");
    EXPECT_EQ(profile()->getLife(), 3);  // 2 from the server and 1 earned on the device
    EXPECT_FALSE(profile()->isHeartBeginTimeNotSet());
    EXPECT_EQ(profile()->getCredit(), 1234);
    EXPECT_EQ(profile()->getDiamond(), 56);
    EXPECT_EQ(profile()->getLevel(), 7);
    EXPECT_EQ(profile()->getExp(), 890);
    EXPECT_EQ(profile()->getWeeklyHighestScore(), 3000);
    EXPECT_EQ(profile()->getHighestScore(), 4000);
    EXPECT_STREQ(profile()->getLatestAppVersion(), "1.97");
    EXPECT_EQ(profile()->getWeeklyCountDownMinute(), 600);
    EXPECT_TRUE(store()->getBool("KEYISSYSLOCALTIMEINTERVALSET"));
    // The config above gives no "popup" value, and the answer then grants no permission to prompt.
    EXPECT_FALSE(screen->getIsPopupAllowed());
    EXPECT_FALSE(screen->getDailyBonus().isDue());
    // No bonus, first launch, no update: the ranking at once.
    frame();
    EXPECT_NE(dynamic_cast<GetFriendLayer*>(currentScreen()), nullptr);
}

TEST_F(LandingJavaTest, EachDayOfTheCalendarShowsItsReward) {
    struct Day {
        int day;
        int type;
        int amount;
    };
    // The stand-in server's calendar: coins, gems or an item, the first positive one.
    const Day days[] = {{1, 1, 100}, {2, 2, 2}, {3, 1, 200}, {4, 3, 7}, {5, 1, 300}, {6, 2, 5}, {7, 1, 500}};
    MainLayer* screen = showLoginChoice();
    loginAsGuest(screen);
    // Each round sets the next bonus day and logs in as a new process. For day 4 the server is
    // sent "next_bonus_day":4 and the screen must report type 3 with amount 7. The pop-up is left
    // open, as the next round replaces the whole scene.
    for (const Day& d : days) {
        SCOPED_TRACE(d.day);
        std::string setDay = R"({"op":"set_player","userId":"10001","next_bonus_day":)" + std::to_string(d.day) + "}";
        ASSERT_TRUE(server().control(setDay)["ok"].GetBool());
        restartProcess();
        screen = showLoginChoice();
        loginAsGuest(screen);
        frames(15);
        ASSERT_NE(screen->getChildByTag(MainLayer::kTagBonusPopup), nullptr);
        EXPECT_EQ(screen->getDailyBonus().day, d.day);
        EXPECT_EQ(screen->getDailyBonus().rewardType, d.type);
        EXPECT_EQ(screen->getDailyBonus().amount, d.amount);
    }
}

TEST_F(LandingJavaTest, AnUpdateBoxFollowsTheBonusWhenTheServerKnowsANewerVersion) {
    ASSERT_TRUE(server().control(R"({"op":"config","latest_version":"2.00","popup":1})")["ok"].GetBool());
    MainLayer* screen = showLoginChoice();
    loginAsGuest(screen);
    frames(15);
    closeBonus(screen);
    auto* box = dynamic_cast<HorizontalButtonsAlert*>(screen->getChildByTag(MainLayer::kTagUpdateBox));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(screen->getMenu()->isEnabled());
    // A second call while the box is the newest child stacks no other.
    screen->popAppUpdateAlert();
    int choiceBoxes = 0;
    for (Node* child : screen->getChildren()) choiceBoxes += dynamic_cast<HorizontalButtonsAlert*>(child) ? 1 : 0;
    EXPECT_EQ(choiceBoxes, 1);
    frames(90);
    tap(kSecondChoice);  // UPDATE
    EXPECT_TRUE(javaCalled("AndroidBridge.openURLWithAddressStr"));
    EXPECT_TRUE(javaCalled(build_settings::kProductPageUrl));
    // A guest stays on the landing screen, its menu on again.
    frame();
    EXPECT_EQ(landing(), screen);
    EXPECT_EQ(screen->getChildByTag(MainLayer::kTagUpdateBox), nullptr);
    EXPECT_TRUE(screen->getMenu()->isEnabled());
}

TEST_F(LandingJavaTest, WithoutPermissionToPromptTheUpdateBoxNeverShows) {
    ASSERT_TRUE(server().control(R"({"op":"config","latest_version":"2.00","popup":0})")["ok"].GetBool());
    MainLayer* screen = showLoginChoice();
    loginAsGuest(screen);
    frames(15);
    closeBonus(screen);
    frame();
    EXPECT_NE(dynamic_cast<GetFriendLayer*>(currentScreen()), nullptr);
}

TEST_F(LandingJavaTest, TheLikeBubbleComesOnceAfterTheTutorialAndItsConfirmSendsTheLike) {
    // Without this value the launch counts as the first one, and no bubble is offered whatever the
    // random draw gives.
    store()->setInt("firstlaunchkey", 1);
    MainLayer* screen = showLoginChoice();
    loginAsGuest(screen);
    frames(15);
    // The seeding runs right before the close, so the bubble's draw is the first one after it.
    closeBonus(screen, seedForABubble);
    frames(10);
    auto* bubble = dynamic_cast<BaseBubbleLayer*>(screen->getChildByTag(MainLayer::kTagLikeBubble));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(store()->getInt("KEYISLIKESHOWN"), 1);
    frames(90);
    Node* confirm = bubble->getConfirmButton();
    // The button's position is relative to its parent, while a tap needs a point on the screen, so
    // the parent converts it.
    tap(confirm->getParent()->convertToWorldSpace(confirm->getPosition()));
    EXPECT_TRUE(javaCalled("AndroidBridge.openPlimboFacebookPage("));
    ASSERT_TRUE(framesUntil([&] { return screen->getChildByTag(MainLayer::kTagLikeRateResultBox) != nullptr; }));
    std::vector<server_testing::LoggedRequest> likes = server().log("/likeAndRate");
    ASSERT_EQ(likes.size(), 1u);
    bool isLike = false;
    // Goes through all the form fields, so the test does not depend on the order in which they are
    // sent.
    for (const auto& field : likes[0].fields) isLike = isLike || (field.first == "isLike" && field.second == "1");
    EXPECT_TRUE(isLike);
}

TEST_F(LandingJavaTest, TheRateBubbleNeedsAFinishedGameAndALikeBubbleShownBefore) {
    store()->setInt("firstlaunchkey", 1);
    // With the like bubble marked as shown and a game marked as played, the same lucky draw brings
    // the rate bubble instead.
    store()->setInt("KEYISLIKESHOWN", 1);
    store()->setInt("KEYISGAMEPLAYEDONCE", 1);
    MainLayer* screen = showLoginChoice();
    loginAsGuest(screen);
    frames(15);
    closeBonus(screen, seedForABubble);
    frames(10);
    EXPECT_NE(screen->getChildByTag(MainLayer::kTagRateBubble), nullptr);
    EXPECT_EQ(store()->getInt("KEYISRATESHOWN"), 1);
}

TEST_F(LandingJavaTest, EveryLoginFailureShowsItsBoxAndLeavesTheMenuUsable) {
    struct Case {
        const char* name;
        const char* kind;
        const char* fields;
        int boxTag;
        const char* errorCode;
    };
    // A refusal by the server shows its own code, 3, in a box without a tag. A dropped connection
    // and an answer that is not JSON share the no-connection box and are told apart by the
    // client's codes.
    const Case cases[] = {
        {"refused", "code", R"("code":3,"message":"No way")", Node::kInvalidTag, "3"},
        {"no connection", "drop", "", MainLayer::kTagNoConnectionBox, JSONManager::kShortAnswerCode},
        {"bad answer", "notjson", "", MainLayer::kTagNoConnectionBox, JSONManager::kBadAnswerCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a fresh server, so that the fault set for the case before does not
        // carry over.
        ASSERT_TRUE(server().reset());
        ASSERT_TRUE(server().fault("/gameLogin", c.kind, c.fields));
        restartProcess();
        MainLayer* screen = showLoginChoice();
        loginAsGuest(screen);
        BaseAlertLayer* box = nullptr;
        // Looks the box up by type, as the refusal's box has no tag to find it by.
        for (Node* child : screen->getChildren())
            if (auto* alert = dynamic_cast<BaseAlertLayer*>(child)) box = alert;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getTag(), c.boxTag);
        EXPECT_EQ(box->getErrorCodeLabel()->getString().find(c.errorCode) != std::string::npos, true)
            << box->getErrorCodeLabel()->getString();
        EXPECT_FALSE(profile()->getIsUserDataSet());
        frames(40);
        // Reports the close to the screen directly, as the box's owner, without going through a
        // tap on the box.
        screen->baseAlertLayerDidClickClose(box);
        frame();
        EXPECT_TRUE(screen->getMenu()->isEnabled());
        EXPECT_EQ(landing(), screen);
        EXPECT_TRUE(screen->getIsLoginMenuShown());
    }
}

TEST_F(LandingJavaTest, AStoredSessionLogsInThroughTheSocialNetworkAndEndsOnPlay) {
    callStaticVoid(kDevice, "setLoggedIn", "(Z)V", static_cast<jboolean>(JNI_TRUE));
    MainLayer* screen = showLanding();
    frames(70);
    // Both conditions are needed: the request list is also empty before the login starts, so the
    // list alone could end the wait too early.
    ASSERT_TRUE(framesUntil([&] { return server().log("/gameLogin").size() == 1 && screen->getPendingRequests()->count() == 0; }));
    EXPECT_TRUE(screen->getIsPlayOnlyMenuShown());
    EXPECT_FALSE(profile()->getIsGuest());
    std::vector<server_testing::LoggedRequest> logins = server().log("/gameLogin");
    bool token = false;
    for (const auto& field : logins[0].fields) token = token || (field.first == "accessToken" && field.second == "desktop-access-token");
    EXPECT_TRUE(token);
    frames(15);
    closeBonus(screen);
    // Unlike a guest, who goes on to the ranking once the bonus is closed, a player with an open
    // session stays here until PLAY is tapped.
    EXPECT_EQ(landing(), screen);
    // PLAY with the session open goes to the ranking.
    frames(60);
    tap(kPlayButton);
    frame();
    EXPECT_NE(dynamic_cast<GetFriendLayer*>(currentScreen()), nullptr);
}

TEST_F(LandingJavaTest, AGuestWhoseFlagIsClearedDuringTheLoginGoesStraightToTheRanking) {
    // Kept, to be looked at after the ranking has replaced it.
    RefPtr<MainLayer> screen(showLoginChoice());
    tap(kGuestButton);
    frames(40);
    tap(kFirstChoice);
    ASSERT_EQ(screen->getPendingRequests()->count(), 1u);
    profile()->setIsGuest(false);
    ASSERT_TRUE(framesUntil([&] { return screen->getPendingRequests()->count() == 0; }));
    // The first login of the day carries a bonus, but neither it nor a prompt is shown.
    EXPECT_EQ(screen->getChildByTag(MainLayer::kTagBonusPopup), nullptr);
    frame();
    EXPECT_NE(dynamic_cast<GetFriendLayer*>(currentScreen()), nullptr);
    EXPECT_TRUE(profile()->getIsUserDataSet());
}

TEST_F(LandingJavaTest, NotNowWithAFilledProfileGoesToTheRankingWithoutALogin) {
    RefPtr<MainLayer> screen(showLoginChoice());
    profile()->setIsUserDataSet(true);
    tap(kGuestButton);
    frames(40);
    tap(kFirstChoice);
    EXPECT_TRUE(profile()->getIsGuest());
    EXPECT_EQ(screen->getPendingRequests()->count(), 0u);
    frame();
    EXPECT_NE(dynamic_cast<GetFriendLayer*>(currentScreen()), nullptr);
    EXPECT_TRUE(server().log("/gameLogin").empty());
}

TEST_F(LandingJavaTest, ALoginReportWithAFilledProfileShowsPlayAndSendsNothing) {
    MainLayer* screen = showLoginChoice();
    profile()->setIsUserDataSet(true);
    profile()->setIsGuest(false);
    jstring token = env_->NewStringUTF("t");
    jstring expiry = env_->NewStringUTF("e");
    callStaticVoid(kBridge, "loginSuccessWithInfo",
                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", token, token, token,
                   expiry);
    env_->DeleteLocalRef(token);
    env_->DeleteLocalRef(expiry);
    frames(2);
    EXPECT_TRUE(screen->getIsPlayOnlyMenuShown());
    EXPECT_FALSE(screen->getIsLoginMenuShown());
    EXPECT_TRUE(screen->getMenu()->isEnabled());
    EXPECT_EQ(screen->getPendingRequests()->count(), 0u);
    frames(60);
    EXPECT_EQ(landing(), screen);
    EXPECT_TRUE(server().log("/gameLogin").empty());
}

TEST_F(LandingJavaTest, AnAnswerAfterTheScreenIsGoneReachesNobody) {
    MainLayer* screen = showLoginChoice();
    // The same taps as loginAsGuest() but without its wait for the answer, so the request is still
    // under way when the screen is taken down.
    tap(kGuestButton);
    frames(40);
    tap(kFirstChoice);
    leaveWhileWaiting(screen->getPendingRequests());
    // The answer has arrived by now, yet the profile is still unset: with its delegate detached,
    // the request had nobody to fill it for.
    EXPECT_FALSE(profile()->getIsUserDataSet());
}

TEST_F(LandingJavaTest, APlatformReportReachesTheCurrentScreenOnTheNextFrameAndOnlyAScreenThatHandlesIt) {
    MainLayer* screen = showLanding();
    frame();
    callStaticVoid(kBridge, "facebookDidLoginFailed", "()V");
    EXPECT_FALSE(screen->getIsLoginMenuShown());
    frame();
    EXPECT_TRUE(screen->getIsLoginMenuShown());

    // On a screen that handles none of the reports nothing is run, not even on a later
    // frame; the session record and the price list are kept all the same.
    Scene* other = Scene::create();
    other->addChild(StandInScreen::create("Elsewhere", 0));
    director()->replaceScene(other);
    frame();
    ASSERT_NE(dynamic_cast<StandInScreen*>(currentScreen()), nullptr);
    jstring token = env_->NewStringUTF("t");
    jstring name = env_->NewStringUTF("n");
    jstring id = env_->NewStringUTF("i");
    jstring expiry = env_->NewStringUTF("e");
    callStaticVoid(kBridge, "loginSuccessWithInfo",
                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", token, name, id,
                   expiry);
    for (jstring text : {token, name, id, expiry}) env_->DeleteLocalRef(text);
    EXPECT_EQ(currentScreen()->numberOfRunningActions(), 0u);
    EXPECT_EQ(profile()->getFacebookUserInfo()->valueForKey("token"), "t");
    EXPECT_EQ(profile()->getFacebookUserInfo()->valueForKey("expirydate"), "e");

    jobjectArray prices = env_->NewObjectArray(2, env_->FindClass("java/lang/String"), nullptr);
    env_->SetObjectArrayElement(prices, 0, env_->NewStringUTF("¥100"));
    env_->SetObjectArrayElement(prices, 1, env_->NewStringUTF("¥300"));
    callStaticVoid(kBridge, "getPurchaseListSuccessWithInfo", "([Ljava/lang/String;)V", prices);
    for (const char* report : {"inAppPurchaseDidSuccess", "inAppPurchaseDidFail", "androidInAppBillingFailedSetup",
                               "postToFacebookWallDidSuccess", "postToFacebookWallDidFail",
                               "postToFacebookWallDidCancel", "facebookDidLogoutSuccess", "facebookDidLoginFailed"})
        callStaticVoid(kBridge, report, "()V");
    EXPECT_EQ(currentScreen()->numberOfRunningActions(), 0u);
    frame();
    ASSERT_EQ(profile()->getAndroidPriceListArray()->count(), 2u);
    EXPECT_EQ(profile()->getAndroidPriceListArray()->objectAtIndexAs<String>(1)->getString(), "¥300");
    EXPECT_EQ(currentScreen()->numberOfRunningActions(), 0u);
}

}  // namespace
