/*
 * Checks the pause board: its three buttons, the rules panel that takes its place, and the ways
 * back to the game. push() opens the board on the menu or directly on the rules, press() and
 * pressBack() tap a button and let one pass go by, and backOnGame() compares the running scene
 * with the one remembered in SetUp. Parts out of view stay in the tree with a scale or opacity of
 * 0, so the tests read those values after giving the animations time to run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayScreenFixture.h"
#include "core/CustomMenuItemSprite.h"
#include "core/Localization.h"
#include "core/UserInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "game/HowToPlayLayer.h"
#include "game/PauseLayer.h"
#include "support/TouchDriver.h"

namespace {

using game_testing::PlayScreenFixture;

// The board pushed over a stand-in game scene, as the top bar pushes it.
class PauseLayerTest : public PlayScreenFixture {
protected:
    void SetUp() override {
        PlayScreenFixture::SetUp();
        setLanguage(kLanguageEnglish);
        // Read after the base SetUp, which is what puts this scene on stage.
        gameScene = director()->getRunningScene();
    }

    PauseLayer* push(bool howToPlayFirst) {
        board = PauseLayer::create(howToPlayFirst);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(board);
        director()->pushScene(scene);
        step();
        return board;
    }
    // The buttons sit in a menu inside the board, so they shrink with it when the rules take over.
    engine::Node* button(int tag) const { return board->getBoard()->getChildByTag(PauseLayer::kMenuTag)->getChildByTag(tag); }
    void press(int tag) {
        testing_support::TouchDriver::tapCentreOf(button(tag));
        step();
    }
    void pressBack() {
        testing_support::TouchDriver::tapCentreOf(board->getBackButton());
        step();
    }
    // Panel, mascot and back menu hang on the layer itself, not on its inner board, and so can be
    // seen while that board is scaled to 0.
    engine::Node* panel() const { return board->getChildByTag(PauseLayer::kHowToPlayPanelTag); }
    engine::Node* mascot() const { return board->getChildByTag(PauseLayer::kMascotTag); }
    engine::Node* backMenu() const { return board->getChildByTag(PauseLayer::kTagBackMenu); }
    bool backOnGame() const { return director()->getRunningScene() == gameScene; }

    engine::Scene* gameScene = nullptr;
    PauseLayer* board = nullptr;
};

TEST_F(PauseLayerTest, ThePauseMenuShowsThreeButtonsAndItsMascotRises) {
    push(false);
    EXPECT_FALSE(board->getChildByTag(PauseLayer::kTagLeftMascot)->isVisible());
    EXPECT_FALSE(board->getChildByTag(PauseLayer::kTagRightMascot)->isVisible());
    EXPECT_EQ(backMenu()->getScale(), 0);
    const char* captions[] = {"RESUME", "END_GAME", "HOW_TO_PLAY"};
    for (int i = 0; i < 3; ++i) {
        // The loop relies on the three button tags being consecutive from kResumeTag, in the order
        // of the captions.
        engine::Node* item = button(PauseLayer::kResumeTag + i);
        ASSERT_NE(item, nullptr);
        const float h = item->getContentSize().height;
        // For a button 100 high the centres are at 960 - 50 - 360 = 550, then 435 and 320: each
        // one button height plus a gap of 15 below the last.
        EXPECT_FLOAT_EQ(item->getPositionY(), 960 - h / 2 - 360 - i * (h + 15));
        auto* caption = dynamic_cast<engine::Label*>(item->getChildren().back());
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getString(), getStringWithKey(captions[i]));
    }
    EXPECT_EQ(mascot()->getOpacity(), 0);
    // The looks at 0.6 s and 0.8 s enclose the moment at which the mascot appears.
    run(0.6f);
    EXPECT_EQ(mascot()->getOpacity(), 0);
    run(0.2f);
    EXPECT_EQ(mascot()->getOpacity(), 255) << "it rises 0.7 s after the board enters";
}

TEST_F(PauseLayerTest, ResumeReturnsToTheGameAndTouchesNothingElse) {
    push(false);
    run(0.5f);
    // Cleared here so that the loop below sees only the calls made by resuming.
    engine::AudioEngine::getInstance()->clearHistory();
    // Two taps before the pop takes effect.
    testing_support::TouchDriver::tapCentreOf(button(PauseLayer::kResumeTag));
    testing_support::TouchDriver::tapCentreOf(button(PauseLayer::kResumeTag));
    step(2);
    EXPECT_TRUE(backOnGame()) << "a second press before the pop does not pop the game";
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    for (const auto& call : engine::AudioEngine::getInstance()->history()) {
        EXPECT_EQ(call.operation.find("BackgroundMusic"), std::string::npos) << call.operation;
    }
    // The flag belongs to ending the game; resuming must leave it unset.
    EXPECT_FALSE(UserInfo::sharedInfo()->getRestarted());
}

TEST_F(PauseLayerTest, EndGameSetsTheRestartedFlagAndStartsTheMenuMusicOnlyWhenNoneIsPlaying) {
    struct Case {
        bool soundOn;
        bool musicPlaying;
        bool menuMusicStarts;
    };
    // The menu music starts only with the sound on and nothing playing. Music already running is
    // left alone, and with the sound off nothing starts.
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.soundOn << " music " << c.musicPlaying);
        UserInfo::sharedInfo()->setRestarted(false);
        // The setting can only be toggled through this call, so it is touched only when it differs
        // from what the case wants.
        if (UserInfo::sharedInfo()->isBackgroundMusicPlaying() != c.soundOn) UserInfo::sharedInfo()->triggerBackgroundMusicOnOff();
        engine::AudioEngine* audio = engine::AudioEngine::getInstance();
        audio->stopBackgroundMusic(true);
        // A file other than the menu music, so the file name read at the end tells whether the
        // menu music was started.
        if (c.musicPlaying) audio->playBackgroundMusic("sfx_timesup.m4a", false);
        push(false);
        run(0.5f);
        press(PauseLayer::kEndGameTag);
        // press() has already run one pass; this second one gives the pop time to take effect.
        step();
        EXPECT_TRUE(UserInfo::sharedInfo()->getRestarted());
        EXPECT_TRUE(backOnGame());
        EXPECT_EQ(audio->getBackgroundMusicFile() == "lumora_sfx_set3.m4a", c.menuMusicStarts);
    }
}

TEST_F(PauseLayerTest, HowToPlayTakesTheBoardsPlaceAndTheBackButtonBringsItBack) {
    push(false);
    run(1);
    press(PauseLayer::kHowToPlayTag);
    run(1);
    EXPECT_EQ(board->getBoard()->getScale(), 0);
    ASSERT_NE(dynamic_cast<HowToPlayLayer*>(panel()), nullptr);
    EXPECT_EQ(panel()->getZOrder(), 0);
    EXPECT_FLOAT_EQ(backMenu()->getScale(), 1);
    EXPECT_EQ(dynamic_cast<engine::Label*>(board->getBackButton()->getChildByTag(PauseLayer::kTagBackCaption))->getString(),
              getStringWithKey("BACK"));
    EXPECT_EQ(mascot()->getOpacity(), 0) << "the mascot sank out of view";

    // With the rules opened from the menu, the back button leads to the menu and the game stays
    // covered. Opened directly on the rules, as in the last test, it leads to the game.
    pressBack();
    run(1);
    EXPECT_EQ(panel()->getScale(), 0);
    EXPECT_FLOAT_EQ(board->getBoard()->getScale(), 1);
    EXPECT_EQ(backMenu()->getScale(), 0);
    EXPECT_EQ(mascot()->getOpacity(), 255);
    EXPECT_FALSE(backOnGame());

    engine::Node* first = panel();
    press(PauseLayer::kHowToPlayTag);
    run(1);
    // The same pointer on the second visit means that the panel was only scaled away and is shown
    // again, not built anew.
    EXPECT_EQ(panel(), first) << "the panel is made once";
    EXPECT_FLOAT_EQ(panel()->getScale(), 1);
}

TEST_F(PauseLayerTest, OpenedOnTheRulesItNeverShowsThePauseMenuAndItsBackButtonReturnsToTheGame) {
    push(true);
    EXPECT_NE(dynamic_cast<HowToPlayLayer*>(panel()), nullptr);
    // Looks at each of 90 frames, 1.5 s in all, because a menu that flashed up briefly would be
    // missed by a single look at the end.
    for (int frame = 0; frame < 90; ++frame) {
        ASSERT_EQ(board->getBoard()->getScale(), 0) << "frame " << frame;
        step();
    }
    EXPECT_FLOAT_EQ(backMenu()->getScale(), 1);
    EXPECT_EQ(mascot()->getOpacity(), 0);
    pressBack();
    step();
    EXPECT_TRUE(backOnGame());
}

}  // namespace
