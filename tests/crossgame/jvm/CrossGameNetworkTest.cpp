#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "JavaVmFixture.h"
#include "crossgame/CrossGameServer.h"
#include "crossgame/CGNScrollView.h"
#include "crossgame/CrossGameNetwork.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/base/Integer.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "engine/scene/Layer.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/Texture2D.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/jni/JniStrings.h"
#include "support/EngineFixture.h"
#include "support/TouchDriver.h"

using crossgame_testing::CrossGameServer;
using crossgame_testing::LoggedRequest;
using testing_support::TouchDriver;

namespace {

// JNI class names are written with slashes instead of dots.
const char* const kDevice = "org/gameengine/standin/Device";

// The more-games panel hung on a screen of its own (the landing screen's place), against
// the stand-in server, with the Java stand-ins answering the installed-app test and
// recording what the panel opens.
class CrossGameNetworkTest : public testing_support::JavaVmTest {
protected:
    void SetUp() override {
        JavaVmTest::SetUp();
        testing_support::resetEngineAtDesignSize();
        // The search paths belong to a shared object, so they are saved here and put back in
        // TearDown; otherwise later tests would look for their files in this one's folder.
        savedSearchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({std::string(PROJECT_SOURCE_DIR) + "/assets/"});
        std::string why;
        ASSERT_TRUE(CrossGameServer::setUp(why)) << why;
    }

    void TearDown() override {
        // The panel and the HTTP client are reset first, while the scene is still there, so no
        // transfer is left to report to a panel whose screen is gone. The Java side goes last.
        CrossGameServer::tearDown();
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
        JavaVmTest::TearDown();
    }

    static CrossGameNetwork* network() { return CrossGameNetwork::sharedInstance(); }

    // A new running scene whose screen is a plain layer, with one button of its own in the
    // middle of the window that counts its presses.
    engine::Layer* showScreen() {
        engine::Layer* screen = engine::Layer::create();
        testing_support::showAsOnlyScreen(screen);
        engine::Director::getInstance()->mainLoop(0);
        auto* button = engine::MenuItemSprite::create(engine::Sprite::create("cgn_img_content_appIcon.png"), nullptr,
                                                      [this](engine::Ref*) { ++screenPresses_; });
        button->setPosition(kScreenButton);
        screen->addChild(engine::Menu::create({button}));
        return screen;
    }

    // The landing screen's call.
    static void setUp(engine::Layer* screen) {
        network()->setUpCrossGameNetwork(screen, engine::String::create("N978"), engine::String::create("jp"),
                                         CGNOrientation(0), false, 200.0f);
    }

    // Waits for every pending transfer, so on return both the list and the icons it led to have
    // arrived or failed. False means the time limit ran out.
    static bool setUpAndWait(engine::Layer* screen) {
        setUp(screen);
        return CrossGameServer::pumpUntilIdle();
    }

    // Rows are the container's children in list order, so the row number is also the child index.
    static engine::Node* rowOf(int row) {
        return network()->getScrollView()->getContainer()->getChildren().at(static_cast<std::size_t>(row));
    }

    // Looks for the row's menu by type and takes its first item, so it does not depend on where
    // the menu stands among the row's children. Null when the row has no menu.
    static engine::MenuItemSprite* rowButton(int row) {
        for (engine::Node* child : rowOf(row)->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                return dynamic_cast<engine::MenuItemSprite*>(menu->getChildren().front());
            }
        }
        return nullptr;
    }

    static std::string buttonLabel(engine::MenuItemSprite* button) {
        for (engine::Node* child : button->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        return "(none)";
    }

    // Gives the texture's name, or "(none)" for a node that is no sprite or has no texture. Tests
    // search this name for the file name instead of comparing the whole, as it can hold more than
    // that.
    static std::string pictureOf(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "(none)";
    }

    static bool hasBadge(int row) {
        for (engine::Node* child : rowOf(row)->getChildren())
            if (pictureOf(child).find("cgn_icon_new.png") != std::string::npos) return true;
        return false;
    }

    // The node's centre in world coordinates, ready to be tapped. It includes the present scroll
    // offset, so it must be taken again after the rows have moved.
    static engine::Vec2 onScreen(engine::Node* node) {
        engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    static std::string textOf(engine::Array* games, const char* key, std::size_t row = 0) {
        auto* game = games->objectAtIndexAs<engine::Dictionary>(row);
        return game ? game->valueForKey(key) : "(no game)";
    }

    static engine::Sprite* iconOf(int row) {
        return network()->getIconList()->objectAtIndexAs<engine::Sprite>(static_cast<std::size_t>(row));
    }

    // Call this before the list is read: the installed test is asked while the answer is being
    // turned into games, and the outcome is stored with each game.
    void setInstalled(const std::string& packageName) {
        jstring name = engine::toJavaString(env_, packageName);
        callStaticVoid(kDevice, "setInstalled", "(Ljava/lang/String;Z)V", name, static_cast<jboolean>(JNI_TRUE));
        // The test is not a native method called from Java, so no return to Java would free this
        // local reference.
        env_->DeleteLocalRef(name);
    }

    // The tab is a toggle, so the panel must be closed beforehand; called on an open panel this
    // would close it and fail.
    void openPanel() {
        TouchDriver::tap(onScreen(network()->getTabButton()));
        ASSERT_TRUE(network()->isPanelOpen());
    }

    std::vector<std::string> bridgeCalls() {
        std::vector<std::string> found;
        // rfind with position 0 can only match at the start, so this keeps the calls whose text
        // begins with the bridge's open methods, openApp and openURL.
        for (const std::string& call : calls())
            if (call.rfind("CGNAndroidBridge.open", 0) == 0) found.push_back(call);
        return found;
    }

    // List requests and click reports go to the same path, so they are told apart by their action
    // field.
    std::vector<LoggedRequest> clickReports() {
        std::vector<LoggedRequest> found;
        for (const LoggedRequest& request : CrossGameServer::requests())
            if (CrossGameServer::field(request, "action") == "clickCrossGameBtn") found.push_back(request);
        return found;
    }

    // Chosen to lie under the open panel: the rows' view covers y from 208 to 208 + 658 = 866 in a
    // 960 high window. The shield test depends on this overlap.
    static constexpr engine::Vec2 kScreenButton{320, 600};
    int screenPresses_ = 0;

private:
    std::vector<std::string> savedSearchPaths_;
};

TEST_F(CrossGameNetworkTest, PanelArrivesClosedWithTheServersTexts) {
    engine::Layer* screen = showScreen();
    ASSERT_TRUE(setUpAndWait(screen));
    // Icon downloads use other paths, so only the list request is counted here.
    ASSERT_EQ(CrossGameServer::requests().size(), 1u);
    EXPECT_EQ(screen->getChildByTag(CrossGameNetwork::kPanelTag), network());
    EXPECT_EQ(network()->getZOrder(), CrossGameNetwork::kPanelZOrder);
    EXPECT_FALSE(network()->isPanelOpen());
    // The x is the 200 passed to set-up. Closed, the tab stands at the window's height, 960;
    // opening moves it down.
    EXPECT_EQ(network()->getTabButton()->getPosition(), engine::Vec2(200, 960));
    EXPECT_EQ(buttonLabel(network()->getTabButton()), "More!");
    EXPECT_EQ(network()->getHeaderText(), "Our Other Games");
    EXPECT_EQ(network()->getScrollView()->getContainer()->getChildrenCount(), 3u);
    EXPECT_EQ(network()->getScrollView()->getViewSize(), engine::Size(640, 658));
    EXPECT_EQ(pictureOf(rowOf(0)).find("cgn_img_content_bg01.png") != std::string::npos, true);
    EXPECT_EQ(pictureOf(rowOf(1)).find("cgn_img_content_bg02.png") != std::string::npos, true);
    EXPECT_EQ(pictureOf(rowOf(2)).find("cgn_img_content_bg01.png") != std::string::npos, true);
    EXPECT_TRUE(hasBadge(0));
    EXPECT_FALSE(hasBadge(1));
}

TEST_F(CrossGameNetworkTest, SetUpOnlyOnTheRunningScreenAndOnlyOnce) {
    engine::Layer* screen = showScreen();
    engine::Layer* other = engine::Layer::create();
    // This layer was never added to a scene, so set-up must return without even asking the server.
    setUp(other);
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    EXPECT_TRUE(CrossGameServer::requests().empty());

    ASSERT_TRUE(setUpAndWait(screen));
    // The second call on the same screen must add neither a request nor another panel.
    ASSERT_TRUE(setUpAndWait(screen));
    EXPECT_EQ(CrossGameServer::requests().size(), 1u);
    EXPECT_EQ(screen->getChildrenCount(), 2u);  // its button's menu and the panel
}

TEST_F(CrossGameNetworkTest, StoredListBuildsAtOnceUntilCleared) {
    ASSERT_TRUE(setUpAndWait(showScreen()));
    engine::Layer* second = showScreen();
    setUp(second);
    // Checked without pumping the loop: with the list already stored, set-up builds the panel
    // before it returns.
    EXPECT_EQ(second->getChildByTag(CrossGameNetwork::kPanelTag), network());
    EXPECT_EQ(CrossGameServer::requests().size(), 1u);

    ASSERT_TRUE(CrossGameServer::configure(R"("game_count":1)"));
    network()->clearData();
    // Clearing drops the stored list but leaves the panel on show as it is, still with three rows.
    // The change shows only at the next set-up, which has to ask the server again and gets one
    // game.
    EXPECT_EQ(network()->getScrollView()->getContainer()->getChildrenCount(), 3u);
    engine::Layer* third = showScreen();
    ASSERT_TRUE(setUpAndWait(third));
    EXPECT_EQ(CrossGameServer::requests().size(), 2u);
    EXPECT_EQ(third->getChildByTag(CrossGameNetwork::kPanelTag), network());
    EXPECT_EQ(network()->getScrollView()->getContainer()->getChildrenCount(), 1u);
}

TEST_F(CrossGameNetworkTest, AnswerForALeftScreenWaitsForTheNextSetUp) {
    setUp(showScreen());
    // The screen is replaced while the list request is still pending. The answer is kept, but no
    // panel may be hung on a screen that did not ask for it.
    engine::Layer* next = showScreen();
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    EXPECT_TRUE(network()->isDataLoaded());
    EXPECT_EQ(next->getChildByTag(CrossGameNetwork::kPanelTag), nullptr);
    setUp(next);
    EXPECT_EQ(next->getChildByTag(CrossGameNetwork::kPanelTag), network());
    EXPECT_EQ(CrossGameServer::requests().size(), 1u);
}

// A screen that says when it is destroyed.
class WatchedScreen : public engine::Layer {
public:
    explicit WatchedScreen(bool& gone) : gone_(gone) {}
    ~WatchedScreen() override { gone_ = true; }

private:
    bool& gone_;
};

// The screen that asked stays alive while its list is on its way, so no screen made later
// at its address can pass for it; once the list is in, it is let go.
TEST_F(CrossGameNetworkTest, TheAskingScreenIsHeldUntilItsListArrives) {
    showScreen();
    bool gone = false;
    auto* asking = new WatchedScreen(gone);
    asking->init();
    asking->autorelease();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(asking);
    engine::Director::getInstance()->replaceScene(scene);
    engine::Director::getInstance()->mainLoop(0);
    ASSERT_TRUE(CrossGameServer::server().fault("/request.do", "timeout", R"("seconds":1)"));
    setUp(asking);

    engine::Layer* next = showScreen();
    for (int pass = 0; pass < 3; ++pass) engine::Director::getInstance()->mainLoop(0);
    EXPECT_FALSE(gone);
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    EXPECT_TRUE(network()->isDataLoaded());
    EXPECT_EQ(next->getChildByTag(CrossGameNetwork::kPanelTag), nullptr);
    engine::Director::getInstance()->mainLoop(0);
    EXPECT_TRUE(gone);
}

TEST_F(CrossGameNetworkTest, FailedOrRefusedListShowsNothing) {
    // Each round uses a fresh screen. As a failure stores nothing, the next set-up sends a new
    // request, and the one after the loop shows that earlier failures do not block a later
    // success.
    for (const char* kind : {"status", "code", "notjson"}) {
        SCOPED_TRACE(kind);
        engine::Layer* screen = showScreen();
        ASSERT_TRUE(CrossGameServer::server().fault("/request.do", kind));
        ASSERT_TRUE(setUpAndWait(screen));
        EXPECT_FALSE(network()->isDataLoaded());
        EXPECT_EQ(screen->getChildByTag(CrossGameNetwork::kPanelTag), nullptr);
    }
    engine::Layer* screen = showScreen();
    ASSERT_TRUE(setUpAndWait(screen));
    EXPECT_EQ(screen->getChildByTag(CrossGameNetwork::kPanelTag), network());
}

TEST_F(CrossGameNetworkTest, ListWithoutTextsKeepsTheDefaultsAndWithoutGamesHasNoRows) {
    // Leaves out both optional parts of the answer. It is still a success, so the panel is built
    // with its own default texts and an empty container.
    ASSERT_TRUE(CrossGameServer::configure(R"("ui_text":null,"game_list":false)"));
    ASSERT_TRUE(setUpAndWait(showScreen()));
    EXPECT_EQ(buttonLabel(network()->getTabButton()), "More Games");
    EXPECT_EQ(network()->getHeaderText(), "Recommended Games");
    EXPECT_EQ(network()->getScrollView()->getContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(network()->getPanelRoot()->getChildrenCount(), 7u);  // shield, backdrop, bars, title, close, view
}

TEST_F(CrossGameNetworkTest, TabAndCloseButtonOpenAndClose) {
    ASSERT_TRUE(setUpAndWait(showScreen()));
    // The same button object is kept throughout: opening and closing move it and change its
    // picture, so this pointer stays good for the whole test.
    engine::MenuItemSprite* tab = network()->getTabButton();
    TouchDriver::tap(onScreen(tab));
    EXPECT_TRUE(network()->isPanelOpen());
    // 188 is the layout's portrait height for the open tab; x does not change.
    EXPECT_EQ(tab->getPosition(), engine::Vec2(200, 188));
    EXPECT_NE(pictureOf(tab->getNormalImage()).find("cgn_btn_main02_close_off.png"), std::string::npos);
    EXPECT_EQ(buttonLabel(tab), "More!");
    TouchDriver::tap(onScreen(tab));
    EXPECT_FALSE(network()->isPanelOpen());
    EXPECT_EQ(tab->getPosition(), engine::Vec2(200, 960));
    EXPECT_NE(pictureOf(tab->getNormalImage()).find("cgn_btn_main02_open_off.png"), std::string::npos);

    openPanel();
    TouchDriver::tap({600, 920});  // the close button
    EXPECT_FALSE(network()->isPanelOpen());
    EXPECT_EQ(tab->getPosition(), engine::Vec2(200, 960));
}

// The open panel's shield keeps taps from the screen under it; the panel's own buttons
// still take theirs.
TEST_F(CrossGameNetworkTest, OpenPanelShieldsTheScreenUnderIt) {
    ASSERT_TRUE(setUpAndWait(showScreen()));
    // Shows first that the button does answer a tap while the panel is closed. Without this, the
    // unchanged count further down would also hold for a button that never worked.
    TouchDriver::tap(kScreenButton);
    EXPECT_EQ(screenPresses_, 1);
    openPanel();
    TouchDriver::tap({550, 150});  // below the rows, on the shield
    TouchDriver::tap(kScreenButton);
    EXPECT_EQ(screenPresses_, 1);
    EXPECT_TRUE(network()->isPanelOpen());
}

TEST_F(CrossGameNetworkTest, RowButtonsOpenTheGameOrItsInstallPage) {
    // Must come before set-up, as the list is read with the installed state of that moment. Only
    // game 2 is installed, so row 1 says "Open" and row 0 "Get".
    setInstalled("com.example.game2");
    ASSERT_TRUE(setUpAndWait(showScreen()));
    EXPECT_EQ(buttonLabel(rowButton(0)), "Get");
    EXPECT_EQ(buttonLabel(rowButton(1)), "Open");
    EXPECT_NE(pictureOf(rowButton(1)->getNormalImage()).find("cgn_btn_play_off.png"), std::string::npos);
    EXPECT_EQ(network()->getGameList()->objectAtIndexAs<engine::Dictionary>(1)->objectForKeyAs<engine::Integer>(
                  "isInstall")->getValue(),
              1);
    openPanel();

    // Row 1 is tapped before row 0, so the calls and reports below are in the order of the taps,
    // not of the rows.
    TouchDriver::tap(onScreen(rowButton(1)));
    TouchDriver::tap(onScreen(rowButton(0)));
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    EXPECT_EQ(bridgeCalls(), (std::vector<std::string>{
                                 R"(CGNAndroidBridge.openApp("com.example.game2"))",
                                 R"(CGNAndroidBridge.openURL("https://play.example.com/store/apps/details?id=com.example.game1"))"}));
    std::vector<LoggedRequest> reports = clickReports();
    ASSERT_EQ(reports.size(), 2u);
    // The device id used by the tests contains "&udid=x". Sent unescaped it would split the form
    // and show up here as an extra udid field.
    EXPECT_EQ(CrossGameServer::fieldNames(reports[0]),
              "api_user,api_pass,action,lang,currentGameId,clickGameId,type,device,udid");
    EXPECT_EQ(CrossGameServer::field(reports[0], "clickGameId"), "G002");
    // The installed game is reported as type 0, the install page below as type 1.
    EXPECT_EQ(CrossGameServer::field(reports[0], "type"), "0");
    EXPECT_EQ(CrossGameServer::field(reports[0], "lang"), "jp");
    EXPECT_EQ(CrossGameServer::field(reports[0], "currentGameId"), "N978");
    EXPECT_EQ(CrossGameServer::field(reports[1], "clickGameId"), "G001");
    EXPECT_EQ(CrossGameServer::field(reports[1], "type"), "1");
    EXPECT_EQ(network()->pendingRequestCount(), 0u);
}

// A game without a link opens nothing; nor does one whose link is neither a web page nor
// the store's install link, with a line in the log. A store link opens like a web link.
TEST_F(CrossGameNetworkTest, OnlyWebAndStoreLinksAreOpened) {
    ASSERT_TRUE(CrossGameServer::configure(
        R"("games":[{"gameId":"A","name":"","description":"","link":"","icon":"","scheme":"","packageName":"com.a","isNew":0},)"
        R"x({"gameId":"B","name":"","description":"","link":"javascript:alert(1)","icon":"","scheme":"","packageName":"com.b","isNew":0},)x"
        R"x({"gameId":"C","name":"","description":"","link":"market://details?id=com.c","icon":"","scheme":"","packageName":"com.c","isNew":0}])x"));
    setInstalled("com.a");
    ASSERT_TRUE(setUpAndWait(showScreen()));
    openPanel();
    std::vector<std::string> lines;
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    TouchDriver::tap(onScreen(rowButton(0)));
    TouchDriver::tap(onScreen(rowButton(1)));
    const std::vector<std::string> refusal = lines;
    engine::setLogSink(nullptr);
    ASSERT_EQ(refusal.size(), 1u);
    EXPECT_NE(refusal[0].find("row 1 is neither a web nor a store address"), std::string::npos) << refusal[0];
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    EXPECT_TRUE(bridgeCalls().empty());
    EXPECT_TRUE(clickReports().empty());

    network()->getScrollView()->setContentOffset(network()->getScrollView()->maxContainerOffset(), false);
    TouchDriver::tap(onScreen(rowButton(2)));
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    EXPECT_EQ(bridgeCalls(), (std::vector<std::string>{R"(CGNAndroidBridge.openURL("market://details?id=com.c"))"}));
    ASSERT_EQ(clickReports().size(), 1u);
    EXPECT_EQ(CrossGameServer::field(clickReports()[0], "clickGameId"), "C");
}

TEST_F(CrossGameNetworkTest, FailedClickReportStillOpensTheGame) {
    ASSERT_TRUE(setUpAndWait(showScreen()));
    openPanel();
    // Set only after the list has arrived, so that it hits the click report and not the list
    // request on the same path.
    ASSERT_TRUE(CrossGameServer::server().fault("/request.do", "drop"));
    TouchDriver::tap(onScreen(rowButton(0)));
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    EXPECT_EQ(bridgeCalls().size(), 1u);
    // The server logged the report although its answer was lost, and it is not sent a second time.
    EXPECT_EQ(clickReports().size(), 1u);
}

TEST_F(CrossGameNetworkTest, IconsArriveFailAndComeFromTheCache) {
    // The server puts its own address in place of {base}, as the cache key looked up below shows.
    // One icon exists and the other does not, so a single list covers both outcomes.
    ASSERT_TRUE(CrossGameServer::configure(
        R"("games":[{"gameId":"A","name":"","description":"","link":"","icon":"{base}/pictures/small.png","scheme":"","packageName":"","isNew":0},)"
        R"({"gameId":"B","name":"","description":"","link":"","icon":"{base}/pictures/missing.png","scheme":"","packageName":"","isNew":0}])"));
    ASSERT_TRUE(setUpAndWait(showScreen()));
    std::string arrived = CrossGameServer::server().baseURL() + "/pictures/small.png";
    auto* cached = network()->getIconTextureCache()->objectForKeyAs<engine::Texture2D>(arrived);
    ASSERT_NE(cached, nullptr);
    // Only the icon that arrived is cached. A failure leaves no entry, which is why it is asked
    // for again later.
    EXPECT_EQ(network()->getIconTextureCache()->count(), 1u);
    // The sprite must use the cached object itself, not a second texture with the same picture.
    // The picture is only 16 wide, yet the sprite keeps its 150 by 150 frame.
    EXPECT_EQ(iconOf(0)->getTexture(), cached);
    EXPECT_EQ(iconOf(0)->getContentSize(), engine::Size(150, 150));  // the placeholder's frame
    EXPECT_FLOAT_EQ(iconOf(0)->getScale(), 1.0f);                   // 150 / 150
    EXPECT_NE(pictureOf(iconOf(1)).find("cgn_img_content_appIcon.png"), std::string::npos);
    EXPECT_EQ(network()->pendingIconDownloadCount(), 0u);

    // Entering again: the cached icon is set at once, the missing one asked for again.
    setUp(showScreen());
    // Checked before the loop runs again, so the texture can only have come from the cache. The
    // log then confirms it, with one request for the cached icon and two for the missing one.
    EXPECT_EQ(iconOf(0)->getTexture(), cached);
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    EXPECT_EQ(CrossGameServer::server().log("/pictures/small.png").size(), 1u);
    EXPECT_EQ(CrossGameServer::server().log("/pictures/missing.png").size(), 2u);
}

// An icon of an earlier list that arrives after a newer list has put another game in its
// row is kept under its own address and leaves that row alone.
TEST_F(CrossGameNetworkTest, LateIconOfAReplacedListLandsOnlyInTheCache) {
    // Builds a list of one game, so that both lists put their game in row 0 and differ only in the
    // icon.
    auto gameWithIcon = [](const char* picture) {
        return std::string(R"("games":[{"gameId":"A","name":"","description":"","link":"","icon":"{base}/pictures/)") +
               picture + R"(","scheme":"","packageName":"","isNew":0}])";
    };
    std::string base = CrossGameServer::server().baseURL();
    ASSERT_TRUE(CrossGameServer::configure(gameWithIcon("small.png")));
    // The first list's answer waits at the server, and the second request behind it.
    ASSERT_TRUE(CrossGameServer::server().fault("/request.do", "timeout", R"("seconds":60)"));
    setUp(showScreen());
    // Waits until the request has reached the server before the list is changed. Otherwise the
    // first request might be answered with the second list, and small.png would never be asked
    // for.
    ASSERT_TRUE(CrossGameServer::pumpUntil([] { return CrossGameServer::requests().size() == 1; }));
    ASSERT_TRUE(CrossGameServer::configure(gameWithIcon("missing.png")));
    // Without this the next set-up could use a stored list; the test needs a second request.
    network()->clearData();
    setUp(showScreen());
    // Lets the held answer go now. The fault lasts 60 seconds but pumping gives up after 20, so
    // waiting it out would fail the test.
    ASSERT_TRUE(CrossGameServer::server().control(R"({"op":"clear_faults"})")["ok"].GetBool());
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());

    // Both lists built in turn; the first one's icon came last.
    EXPECT_EQ(CrossGameServer::requests().size(), 2u);
    ASSERT_EQ(CrossGameServer::server().log("/pictures/small.png").size(), 1u);
    // The stored list is the second one, though the icon of the first was downloaded as well.
    EXPECT_EQ(textOf(network()->getGameList(), "icon"), base + "/pictures/missing.png");
    EXPECT_NE(network()->getIconTextureCache()->objectForKey(base + "/pictures/small.png"), nullptr);
    EXPECT_EQ(network()->getIconTextureCache()->objectForKey(base + "/pictures/missing.png"), nullptr);
    // missing.png failed and small.png belongs to another game, so the row must still show the
    // placeholder.
    EXPECT_NE(pictureOf(iconOf(0)).find("cgn_img_content_appIcon.png"), std::string::npos);
}

TEST_F(CrossGameNetworkTest, IconStillOnItsWayLandsInTheRebuiltRow) {
    // Holds back the icon of row 0 while the list itself comes through.
    ASSERT_TRUE(CrossGameServer::server().fault("/pictures/avatar-101.png", "timeout", R"("seconds":60)"));
    setUp(showScreen());
    // Waits for the list only. Pumping until idle would run into the 20 second limit, because the
    // held icon keeps a transfer pending.
    ASSERT_TRUE(CrossGameServer::pumpUntil([] { return network()->isDataLoaded(); }));
    setUp(showScreen());  // the stored list, rebuilt while the first download waits
    ASSERT_TRUE(CrossGameServer::server().control(R"({"op":"clear_faults"})")["ok"].GetBool());
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    // The rebuilt row found nothing in the cache and asked again, so there are two downloads of
    // one address.
    EXPECT_EQ(CrossGameServer::server().log("/pictures/avatar-101.png").size(), 2u);
    engine::Ref* cached = network()->getIconTextureCache()->objectForKey(CrossGameServer::iconURL(101));
    ASSERT_NE(cached, nullptr);
    // Two downloads give two different textures, so this also checks that the row and the cache
    // end up with the same one.
    EXPECT_EQ(iconOf(0)->getTexture(), cached);
}

// The rows' scroll view is served before the buttons and swallows nothing: a drag scrolls
// the rows, also from a button (without pressing it), and a tap still presses the button
// under it.
TEST_F(CrossGameNetworkTest, DragScrollsTheRowsAndATapReachesTheButton) {
    // Seven rows make the container far higher than the view, which leaves room to scroll.
    ASSERT_TRUE(CrossGameServer::configure(R"("game_count":7)"));
    ASSERT_TRUE(setUpAndWait(showScreen()));
    CGNScrollView* view = network()->getScrollView();
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    EXPECT_EQ(touches->getPriority(view), CGNScrollView::kTouchPriority);
    openPanel();

    float top = view->getContentOffset().y;
    // The list starts at its top: 658 - (2408 + 30) = -1780. The offset is negative because the
    // container's lower edge lies below the view.
    EXPECT_EQ(top, 658 - (344 * 7 + 30));
    engine::Vec2 button = onScreen(rowButton(1));
    TouchDriver::down(1, button);
    // The finger goes up by 100 and then to 300 in all, well past a tremble, which turns the touch
    // into a scroll. The offset follows it one to one, from -1780 to -1480.
    TouchDriver::move(1, {button.x, button.y + 100});
    TouchDriver::move(1, {button.x, button.y + 300});
    TouchDriver::up(1, {button.x, button.y + 300});
    EXPECT_EQ(view->getContentOffset().y, top + 300);
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    EXPECT_TRUE(clickReports().empty()) << "the drag pressed the button it started on";
    EXPECT_TRUE(bridgeCalls().empty());

    // A tap, even one that trembles a little, presses the button under it.
    button = onScreen(rowButton(1));
    // The drag has moved the row up by 300, so the position was taken anew; the old point is off
    // by that much.
    TouchDriver::down(1, button);
    // A move of 2 and 3 units is small enough to still count as a tap.
    TouchDriver::move(1, {button.x + 2, button.y + 3});
    TouchDriver::up(1, {button.x + 2, button.y + 3});
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    std::vector<LoggedRequest> reports = clickReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(CrossGameServer::field(reports.back(), "clickGameId"), "G002");

    // Scrolled to the end, the last row stands whole inside the view.
    view->setContentOffset(view->maxContainerOffset());
    engine::Node* last = rowOf(6);
    // The row's lower left corner in world coordinates. If it lay below the view's lower edge,
    // part of the last row could never be brought into sight.
    float bottom = last->convertToWorldSpace({0, 0}).y;
    EXPECT_GE(bottom, view->getViewRect().origin.y);
}

}  // namespace
