#include <gtest/gtest.h>

#include <string>

#include "core/HorizontalButtonsAlert.h"
#include "core/UiKitFixture.h"
#include "core/UserInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Array.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "home/MainLayer.h"
#include "support/GoldenDump.h"

using namespace engine;
using testing_support::GoldenDump;

namespace {

// The landing screen on the headless engine, without a Java side: the social-network
// session is asked for and never answers, so the screen keeps its top menu only.
class MainLayerTest : public uikit_testing::UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        setClock(10, 0, 0);
    }

    static void useTallWindow() {
        View* view = View::create();
        view->setFrameSize(640, 1136);
        view->setDesignResolutionSize(640, 1136);
        director()->setView(view);
    }

    // A new landing screen as the current screen, run for `frames` frames.
    MainLayer* show(int frames) {
        MainLayer* screen = MainLayer::create(-1);
        testing_support::showAsOnlyScreen(screen);
        step(frames);
        return screen;
    }

    static std::string soundPicture(MainLayer* screen) {
        auto* button = static_cast<MenuItemSprite*>(screen->getMenu()->getChildByTag(MainLayer::kTagSoundButton));
        return static_cast<Sprite*>(button->getNormalImage())->getPictureName();
    }
    static void press(MainLayer* screen, int tag) { screen->onTopMenuBtnClick(screen->getMenu()->getChildByTag(tag)); }
};

// As built, before anything has moved: the backdrop, the decor of the hour, the pieces, the
// mascots and title in their layer, the menu (tag 1) over them and the busy indicator.
TEST_F(MainLayerTest, TheScreenIsLaidOutAsDrawnByDayByNightAndOnATallWindow) {
    struct Case {
        const char* golden;
        int hour;
        bool tall;
    };
    const Case cases[] = {{"landing_day", 10, false}, {"landing_night", 22, false}, {"landing_day_tall", 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        if (c.tall) useTallWindow();
        setClock(c.hour, 0, 0);
        MainLayer* screen = show(0);
        EXPECT_TRUE(GoldenDump::matches(screen->dump(), "home", c.golden));
    }
}

// A return to the foreground switches the sky a second later, once; a second return under
// the same sky changes nothing.
TEST_F(MainLayerTest, TheSkySwitchesOnceOnAReturnUnderTheOtherSky) {
    struct Case {
        const char* golden;
        int startHour;
        int returnHour;
    };
    const Case cases[] = {{"landing_day_to_night", 17, 18}, {"landing_night_to_day", 5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        setClock(c.startHour, 59, 0);
        MainLayer* screen = show(10);
        const bool startedByDay = screen->getIsDayBackground();
        setClock(c.returnHour, 0, 0);
        NotificationCenter::getInstance()->postNotification("appdidbecomeactive");
        step(30);
        EXPECT_EQ(screen->getIsDayBackground(), startedByDay) << "not before a second";
        step(40);
        EXPECT_NE(screen->getIsDayBackground(), startedByDay);
        EXPECT_TRUE(GoldenDump::matches(screen->dump(), "home", c.golden));
        NotificationCenter::getInstance()->postNotification("appdidbecomeactive");
        step(70);
        const bool day = !startedByDay;
        int cloudLayers = 0;
        for (Node* child : screen->getChildren()) cloudLayers += child->getTag() == MainLayer::kTagCloudLayer ? 1 : 0;
        EXPECT_EQ(cloudLayers, day ? 1 : 0);
        EXPECT_EQ(screen->getStarArray()->count(), day ? 0u : 7u) << "no second set of stars";
        EXPECT_EQ(screen->getLightArray()->count(), day ? 3u : 0u) << "no second set of lights";
    }
}

TEST_F(MainLayerTest, TheSoundButtonFlipsTheSwitchTheMusicAndItsPicture) {
    MainLayer* screen = show(70);
    EXPECT_TRUE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(soundPicture(screen), "btn_sound01.png");
    press(screen, MainLayer::kTagSoundButton);
    EXPECT_FALSE(UserInfo::sharedInfo()->isBackgroundMusicPlaying());
    EXPECT_FALSE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(soundPicture(screen), "btn_sound02.png");
    EXPECT_TRUE(GoldenDump::matches(screen->getMenu()->dump(), "home", "landing_menu_sound_off"));

    // A new landing screen with the switch off starts no music and shows the off picture.
    MainLayer* again = show(70);
    EXPECT_FALSE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(soundPicture(again), "btn_sound02.png");
    press(again, MainLayer::kTagSoundButton);
    EXPECT_TRUE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(soundPicture(again), "btn_sound01.png");
}

TEST_F(MainLayerTest, TheSocialPageButtonAsksBeforeLeavingTheGame) {
    MainLayer* screen = show(70);
    press(screen, MainLayer::kTagSocialPageButton);
    auto* box = dynamic_cast<HorizontalButtonsAlert*>(screen->getChildByTag(MainLayer::kTagLeaveGameBox));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(screen->getMenu()->isEnabled());
    EXPECT_TRUE(GoldenDump::matches(box->dump(), "home", "landing_leave_game_box"));
    EXPECT_EQ(box->getZOrder(), 10000);
    Node* no = Node::create();
    no->setTag(MainLayer::kTagFirstChoice);
    screen->horizontalButtonsAlertDidClickButton(no, box);
    EXPECT_EQ(screen->getChildByTag(MainLayer::kTagLeaveGameBox), nullptr);
    EXPECT_TRUE(screen->getMenu()->isEnabled());
}

}  // namespace
