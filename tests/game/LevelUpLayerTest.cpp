/*
 * Checks the board shown on reaching a new level: its number, title and texts, the gem's place in
 * each language and the closing cross. push() puts a new board in a scene of its own on top of the
 * fixture's running scene, and the lookups then read the board it stored, so they need a push
 * first. Pictures are found by name, but the level number only by being the last child of the
 * content layer, so the order of children matters. Tests that push several boards in a loop pop
 * each one before the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlayScreenFixture.h"
#include "core/Localization.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "game/LevelUpLayer.h"
#include "support/GoldenDump.h"
#include "support/TouchDriver.h"

namespace {

using game_testing::PlayScreenFixture;

class LevelUpLayerTest : public PlayScreenFixture {
protected:
    LevelUpLayer* push(int level) {
        board = LevelUpLayer::create(level);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(board);
        director()->pushScene(scene);
        step();
        return board;
    }
    // The content layer's node showing a picture, or null.
    engine::Node* picture(const std::string& name) const {
        // The first sprite with the name wins. Labels and other nodes fail the cast and are passed
        // over.
        for (engine::Node* child : board->getContentLayer()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getPictureName() == name) return sprite;
        }
        return nullptr;
    }
    // A last child that is not a label gives null here, which the first test asserts against
    // before reading the number.
    engine::Label* levelNumber() const { return dynamic_cast<engine::Label*>(board->getContentLayer()->getChildren().back()); }

    LevelUpLayer* board = nullptr;
};

TEST_F(LevelUpLayerTest, ShowsTheNewLevelCentredOnItsBadgeWhateverItsDigits) {
    setLanguage(kLanguageEnglish);
    // One, two and three digits: with the anchor in the middle, a wider number still grows evenly
    // around the badge's position.
    for (int level : {7, 42, 105}) {
        push(level);
        ASSERT_NE(levelNumber(), nullptr);
        EXPECT_EQ(levelNumber()->getString(), std::to_string(level));
        engine::Node* badge = picture("icn_level.png");
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(levelNumber()->getPosition(), badge->getPosition());
        EXPECT_EQ(levelNumber()->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_EQ(picture("login_gift_fx.png")->getPosition(), badge->getPosition());
        director()->popScene();
        step();
    }
}

TEST_F(LevelUpLayerTest, HasNoBackButtonNoMascotsAndTitleAndTexts) {
    setLanguage(kLanguageEnglish);
    push(4);
    // The back menu is still in the tree but scaled to 0, while the mascots are switched
    // invisible, hence the two kinds of check.
    EXPECT_EQ(board->getChildByTag(LevelUpLayer::kTagBackMenu)->getScale(), 0);
    EXPECT_FALSE(board->getChildByTag(LevelUpLayer::kTagLeftMascot)->isVisible());
    EXPECT_FALSE(board->getChildByTag(LevelUpLayer::kTagRightMascot)->isVisible());
    auto* title = dynamic_cast<engine::Label*>(board->getBoard()->getChildByTag(LevelUpLayer::kTagTitle));
    EXPECT_EQ(title->getString(), getStringWithKey("LEVEL_UP"));
    std::vector<std::string> texts;
    for (engine::Node* child : board->getContentLayer()->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    }
    // The comparison covers order as well as wording, and the number has to come last for
    // levelNumber() to find it.
    EXPECT_EQ(texts, (std::vector<std::string>{getStringWithKey("CONGRATULATIONS"), getStringWithKey("REWARD_2"), "4"}));
    EXPECT_TRUE(testing_support::GoldenDump::matches(board->dump(), "game", "level_up_board"));
}

TEST_F(LevelUpLayerTest, TheGemStandsAfterTheRewardTextOfEachLanguage) {
    struct Case {
        _Language language;
        float dx;
    };
    for (const Case& c : {Case{kLanguageEnglish, 42}, Case{kLanguageJapanese, 15}, Case{kLanguageKorean, 10}}) {
        setLanguage(c.language);
        push(2);
        const engine::Size size = board->getContentLayer()->getContentSize();
        // Measured from the middle of the content layer: in English the gem is 42 to the right and
        // 170 down, in Japanese 15 to the right at the same height.
        EXPECT_EQ(picture("icn_diamond.png")->getPosition(), engine::Vec2(size.width / 2 + c.dx, size.height / 2 - 170));
        director()->popScene();
        step();
    }
}

TEST_F(LevelUpLayerTest, TheCloseCrossPopsBackToTheScreenBelowOnce) {
    engine::Scene* below = director()->getRunningScene();
    push(3);
    run(0.5f);
    engine::Node* cross = board->getBoard()->getChildByTag(LevelUpLayer::kCloseMenuTag)->getChildren().front();
    // Both taps come before the next step, so the second arrives while the first pop is still
    // pending. A stack of one scene afterwards shows that only the board was popped.
    testing_support::TouchDriver::tapCentreOf(cross);
    testing_support::TouchDriver::tapCentreOf(cross);
    step(2);
    EXPECT_EQ(director()->getRunningScene(), below);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

}  // namespace
