#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BuildSettings.h"
#include "HomeJavaTest.h"
#include "RecordingDelegate.h"
#include "core/BaseAlertLayer.h"
#include "core/Localization.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "server/JSONManager.h"
#include "social/AskFriendHeartLayer.h"
#include "social/GetFriendLayer.h"
#include "social/InviteFriendLayer.h"
#include "social/MessageBoxLayer.h"
#include "social/WorldRankListLayer.h"
#include "support/TouchDriver.h"

using namespace engine;

namespace {

// The message box and the invitation and heart-request lists of the guest 10001 of a fresh
// stand-in server, with its seeded inbox and friends.
class SocialJavaTest : public home_testing::HomeJavaTest {
protected:
    void SetUp() override {
        HomeJavaTest::SetUp();
        // show() only replaces a scene, so an empty one has to be running before the first screen
        // comes.
        director()->runWithScene(Scene::create());
        frame();
        // The delegate is a local handed over by address, so its answer has to be awaited before
        // SetUp returns.
        server_testing::RecordingDelegate login;
        JSONManager* request = JSONManager::create();
        request->setDelegate(&login);
        request->loginWithInfo(nullptr, nullptr);
        ASSERT_TRUE(framesUntil([&] { return !login.calls.empty(); }));
        profile()->setUserID("10001");
        profile()->setLife(3);
        profile()->initFriendListArray();
        profile()->initMessageBoxArray();
    }

    // Nothing pending is also true before anything was sent, so show() and press() run a frame
    // first to let the request go out.
    bool settle() { return framesUntil([] { return HttpClient::getInstance()->getPendingCount() == 0; }); }

    template <class Screen>
    Screen* show(Screen* screen) {
        Scene* scene = Scene::create();
        scene->addChild(screen);
        director()->replaceScene(scene);
        frame();
        EXPECT_TRUE(settle());
        for (int i = 0; i < 60; ++i) frame();  // the entry motions
        return screen;
    }
    void press(Menu* rows, int row) {
        ASSERT_NE(rows, nullptr);
        testing_support::TouchDriver::tapCentreOf(rows->getChildByTag(row));
        frame();
        EXPECT_TRUE(settle());
    }

    void setLoggedIn(bool loggedIn) {
        callStaticVoid(kDevice, "setLoggedIn", "(Z)V", loggedIn ? JNI_TRUE : JNI_FALSE);
    }

    // The calls to one method of the Java side, a line each.
    std::string callsTo(const std::string& method) {
        // Matches the name anywhere in the line and keeps the order of the calls. With no match
        // the result is empty, which is how a test shows that nothing was posted.
        std::string found;
        for (const std::string& call : calls())
            if (call.find(method) != std::string::npos) found += call + "\n";
        return found;
    }
    // Returns the first box among the direct children, so one left open would hide the text of a
    // newer one.
    static std::string boxText(Node* screen) {
        for (Node* child : screen->getChildren())
            if (auto* box = dynamic_cast<BaseAlertLayer*>(child)) return box->getContentLabel()->getString();
        return "";
    }
};

TEST_F(SocialJavaTest, SendPostsTheGiveLifeLinkOnlyWithASession) {
    MessageBoxLayer* screen = show(MessageBoxLayer::create(kMessageBoxFromFriendRanking));
    press(screen->getRowMenu(), 1);  // Ben Tanaka asks for a heart
    EXPECT_EQ(callsTo("shareFacebookWithDict"), "") << "no session, no post";
    EXPECT_EQ(server().log("/readMessage").size(), 1u) << "the heart is sent all the same";

    setLoggedIn(true);
    // The ask has to be on the server before the second message box is shown, whose list is to
    // hold it as row 3.
    server().control(R"({"op":"add_message","userId":"10001","senderId":"20003","msgType":0})");
    screen = show(MessageBoxLayer::create(kMessageBoxFromFriendRanking));
    press(screen->getRowMenu(), 3);  // さくら Tanaka asks: the name goes out encoded
    // Each kana takes three bytes in UTF-8, the first being E3 81 95, so nine escapes stand before
    // the space. Comparing the whole text also proves that there was just one post, as another
    // would add a line.
    EXPECT_EQ(callsTo("shareFacebookWithDict"),
              "AndroidBridge.shareFacebookWithDict(\"life\", \"" + server().baseURL() +
                  "/fbSharingGiveLife?device=android&lang=en&friendName=%E3%81%95%E3%81%8F%E3%82%89%20Tanaka\", \"give\")\n");
}

TEST_F(SocialJavaTest, AskPostsTheReceiveLifeLinkOnlyWithASession) {
    setLoggedIn(true);
    AskFriendHeartLayer* screen = show(AskFriendHeartLayer::create(true, false));
    press(screen->getRowMenu(), 0);
    EXPECT_EQ(callsTo("shareFacebookWithDict"),
              "AndroidBridge.shareFacebookWithDict(\"life\", \"" + server().baseURL() +
                  "/fbSharingReceiveLife?device=android&lang=en&friendName=Aiko%20Tanaka\", \"request\")\n");
    // Once asked, the friend's button is off, so the same row cannot send a second request.
    EXPECT_FALSE(dynamic_cast<MenuItem*>(screen->getRowMenu()->getChildByTag(0))->isEnabled());
}

TEST_F(SocialJavaTest, InviteRecordsTheWallPostAndShowsItsResult) {
    InviteFriendLayer* screen = show(InviteFriendLayer::create(true, false, kInviteFromFriendRanking));
    press(screen->getRowMenu(), 0);
    const std::string post = callsTo("postToFriendWallWithFacebookID");
    // Searched with its quotes, so that a longer id containing these digits does not pass.
    EXPECT_NE(post.find("\"200000000000001\""), std::string::npos) << post;
    EXPECT_NE(post.find(build_settings::kProductPageUrl), std::string::npos) << post;
    // The result of the post reaches the screen after the call itself, so frames have to run
    // before the box is looked for.
    frames(2);
    EXPECT_EQ(boxText(screen), getStringWithKey("INVITE_SENT_SUCCESS"));
    // The box is the screen's newest child, hence the last one. It must be closed before the next
    // press, or boxText() would find it again instead of the failure.
    screen->baseAlertLayerDidClickClose(dynamic_cast<BaseAlertLayer*>(screen->getChildren().back()));

    // Must come before the press: without it this post would succeed like the first one.
    setDeviceOutcome("setWallPostOutcome", "FAIL");
    press(screen->getRowMenu(), 1);
    frames(2);
    EXPECT_EQ(boxText(screen), getStringWithKey("ALERT_SERVER_ERROR"));
}

TEST_F(SocialJavaTest, TheRankingsAddFriendButtonOpensTheInvitationListLeadingBack) {
    // Without a session the add-friend button starts a login instead of opening the list.
    setLoggedIn(true);
    profile()->setIsGuest(false);
    struct Case {
        std::function<WeeklyRankingLayer*()> create;
        InviteFriendLayerPushFromLayer pushFrom;
    };
    const Case cases[] = {{[] { return GetFriendLayer::create(false, false); }, kInviteFromFriendRanking},
                          {[] { return WorldRankListLayer::create(false, false); }, kInviteFromWorldRanking}};
    for (const Case& c : cases) {
        // Both cases run the same checks, so the trace tells which ranking a failure belongs to.
        SCOPED_TRACE(c.pushFrom);
        show(c.create())->onAddFriendClick(nullptr);
        frames(60);
        auto* invite = dynamic_cast<InviteFriendLayer*>(currentScreen());
        ASSERT_NE(invite, nullptr);
        // The origin is what the invitation list keeps to lead back, so each ranking has to pass
        // its own value.
        EXPECT_EQ(invite->getPushFrom(), c.pushFrom);
    }
}

}  // namespace
