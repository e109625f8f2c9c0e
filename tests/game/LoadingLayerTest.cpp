#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "analytics/AnalyticsClient.h"
#include "core/Localization.h"
#include "core/UserInfo.h"
#include "engine/pictures/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"
#include "game/GameLayer.h"
#include "game/LoadingLayer.h"
#include "game/LoadingProgress.h"
#include "support/TempFolder.h"

namespace {

TEST(LoadingProgressTest, PercentAndFillFollowTheShareLoaded) {
    // Both results are cut down, not rounded: 39 of 40 is 97.5 percent and reads "97 %". The fill
    // runs from 8 to 134, so 1 of 40 gives 8 + 126 / 40 = 11.15, cut to 11, and 1 of 3 gives 8 +
    // 42 = 50.
    struct Case {
        int loaded, total;
        const char* text;
        int fill;
    } cases[] = {
        {0, 40, "0 %", 8},     {1, 40, "2 %", 11},   {2, 40, "5 %", 14},  {3, 40, "7 %", 17},
        {39, 40, "97 %", 130}, {40, 40, "100 %", 134}, {1, 3, "33 %", 50}, {0, 0, "0 %", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loaded) + " of " + std::to_string(c.total));
        // A total of 0 has to give the same result as nothing loaded, without a division by zero.
        EXPECT_EQ(LoadingProgress::percentText(c.loaded, c.total), c.text);
        EXPECT_EQ(LoadingProgress::fillWidth(c.loaded, c.total), c.fill);
    }
}

class LoadingLayerTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Pictures cached by an earlier test would be counted as soon as a loading screen is
        // created, and old history would add to gamesStarted().
        engine::TextureCache::getInstance()->reset();
        analytics::AnalyticsClient::shared().clearHistory();
    }

    // The loading screen alone in a new running scene, as the item selection shows it.
    static LoadingLayer* show(LoadingLayer* loading) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(loading);
        director()->replaceScene(scene);
        step(1, 0);
        return loading;
    }

    // Puts a picture list of the test's own in front of the game's.
    void usePictureList(const std::string& entries) {
        // The entries go into the array as they are, so they must be complete string elements; no
        // entries at all make an empty list. Call this before LoadingLayer::create(), which
        // already reads the list.
        pictures_.write(LoadingLayer::kPictureList,
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n" + entries +
                            "</array>\n</plist>\n");
        engine::FileUtils::getInstance()->addSearchPath(pictures_.path() + "/", true);
    }

    // Lets the cache's worker decode what was asked, then the reports run in a pass.
    static void deliverPictures() {
        engine::TextureCache::getInstance()->waitForAsync();
        step(1);
    }

    static engine::Node* currentScreen() {
        engine::Scene* scene = director()->getRunningScene();
        // Null when no scene runs or the scene is empty. The casts on the result then give null
        // too, so callers need no check of their own.
        return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    }

    // How many play screens came on stage since the test began.
    static int gamesStarted() {
        int count = 0;
        for (const auto& record : analytics::AnalyticsClient::shared().history())
            count += record.value == GameLayer::kTimeSpentEvent && record.operation != "endTimedEvent";
        return count;
    }

    testing_support::TempFolder pictures_;
};

TEST_F(LoadingLayerTest, TheScreenIsBuiltAsLaidOut) {
    resetLocalizationTable();
    setLanguage(kLanguageEnglish);
    // Read before the first pass: pictures' sizes come from their headers, so the worker
    // may well have them all by the first pass, which takes the labels down.
    LoadingLayer* loading = LoadingLayer::create();
    ASSERT_NE(loading, nullptr);
    engine::RefPtr<LoadingLayer> held(loading);
    EXPECT_EQ(loading->getImageCount(), 68);
    ASSERT_NE(loading->getPercentLabel(), nullptr);
    // The pictures the screen itself shows are cached by then and counted at once.
    EXPECT_EQ(loading->getPercentLabel()->getString(),
              LoadingProgress::percentText(loading->getLoadedCount(), loading->getImageCount()));
    EXPECT_EQ(loading->getPercentLabel()->getPosition(), engine::Vec2(330, 420));
    EXPECT_EQ(loading->getLoadingLabel()->getString(), "Loading...");
    EXPECT_EQ(loading->getLoadingLabel()->getPosition(), engine::Vec2(340, 480));
    show(loading);
    engine::Node* fill = loading->getChildByTag(LoadingLayer::kTagFill);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getPosition(), engine::Vec2(245, 420));
    EXPECT_FALSE(loading->isTouchEnabled());
}

TEST_F(LoadingLayerTest, EveryPictureLoadedHandsOverToOneGameAndSetsTheFlag) {
    usePictureList("<string>game_bg01.png</string>\n<string>heart01.png</string>\n<string>btn_03.png</string>\n");
    LoadingLayer* loading = show(LoadingLayer::create());
    // Handing over to the game replaces the scene that holds the loading screen. This reference
    // keeps the layer alive so that its counters can still be read.
    engine::RefPtr<LoadingLayer> held(loading);
    deliverPictures();
    EXPECT_EQ(loading->getLoadedCount(), 3);
    // Both labels are gone once the last picture is counted, while the fill stays, at its full
    // width of 134.
    EXPECT_EQ(loading->getPercentLabel(), nullptr);
    EXPECT_EQ(loading->getLoadingLabel(), nullptr);
    EXPECT_EQ(loading->getChildByTag(LoadingLayer::kTagFill)->getContentSize().width, 134);
    EXPECT_TRUE(UserInfo::sharedInfo()->getImageCacheLoaded());
    step(2);
    auto* game = dynamic_cast<GameLayer*>(currentScreen());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getBoardSize(), 7);
    // The fallback was cancelled: nothing starts the game again later.
    step(7 * 60);
    EXPECT_EQ(gamesStarted(), 1);
}

// Every picture already cached is reported while the screen is being created, before its
// scene runs: the game still comes, once, after the loading screen's scene is installed.
TEST_F(LoadingLayerTest, PicturesAllCachedStartTheGameOnceAfterTheScreenIsShown) {
    usePictureList("<string>game_bg01.png</string>\n<string>heart01.png</string>\n");
    engine::TextureCache::getInstance()->addImage("game_bg01.png");
    engine::TextureCache::getInstance()->addImage("heart01.png");
    LoadingLayer* loading = LoadingLayer::create();
    // The full count is reached before the screen has been shown, so the hand-over has to wait for
    // the scene that show() installs.
    EXPECT_EQ(loading->getLoadedCount(), 2);
    engine::RefPtr<LoadingLayer> held(loading);
    show(loading);
    step(3);
    EXPECT_NE(dynamic_cast<GameLayer*>(currentScreen()), nullptr);
    step(7 * 60);
    EXPECT_EQ(gamesStarted(), 1);
    EXPECT_TRUE(UserInfo::sharedInfo()->getImageCacheLoaded());
}

TEST_F(LoadingLayerTest, PicturesThatNeverComeLeaveTheGameToTheSixSecondFallback) {
    struct Case {
        const char* name;
        const char* entries;
    } cases[] = {
        {"an empty list", ""},
        {"a picture that cannot load", "<string>no_such_picture.png</string>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, not for each case. Without these resets the first
        // case's flag would still be set at the check after five seconds, and its game would be
        // counted again.
        UserInfo::resetForTesting();
        engine::TextureCache::getInstance()->reset();
        analytics::AnalyticsClient::shared().clearHistory();
        usePictureList(c.entries);
        LoadingLayer* loading = show(LoadingLayer::create());
        engine::RefPtr<LoadingLayer> held(loading);
        deliverPictures();
        step(5 * 60);
        EXPECT_EQ(currentScreen(), loading);
        EXPECT_FALSE(UserInfo::sharedInfo()->getImageCacheLoaded());
        // These 62 frames carry the time from just over five seconds past the sixth.
        step(60 + 2);
        EXPECT_TRUE(loading->getWentToGame());
        EXPECT_TRUE(UserInfo::sharedInfo()->getImageCacheLoaded());
        // The flag is set and the layer has marked itself as gone before the play screen is on
        // stage; the scene change needs these further passes.
        step(2);
        EXPECT_NE(dynamic_cast<GameLayer*>(currentScreen()), nullptr);
        EXPECT_EQ(gamesStarted(), 1);
    }
}

// A picture arriving after the fallback only updates the screen that is gone.
TEST_F(LoadingLayerTest, ALatePictureAfterTheFallbackStartsNoSecondGame) {
    usePictureList("<string>no_such_picture.png</string>\n");
    LoadingLayer* loading = show(LoadingLayer::create());
    engine::RefPtr<LoadingLayer> held(loading);
    // 360 frames for the six seconds and four more for the scene change.
    step(6 * 60 + 4);
    engine::Node* game = currentScreen();
    ASSERT_NE(dynamic_cast<GameLayer*>(game), nullptr);

    // Only one picture is listed, so a single report is all that the list was waiting for. The
    // call is made by hand on the old screen, which exists only because of the reference held
    // above.
    loading->loadingCallBack(nullptr);
    step(3);

    // Comparing the pointers shows that the very same play screen is still there, not a new one in
    // its place.
    EXPECT_EQ(currentScreen(), game);
    EXPECT_EQ(gamesStarted(), 1);
}

}  // namespace
