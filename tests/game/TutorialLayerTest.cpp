/*
 * Exercises the tutorial guide without a play screen, so the tests make the calls a game would.
 * Tests of movement and taps put the guide on a running screen through showGuide and then step
 * frames, because entering and hiding are animated. Tests of construction and shading use a guide
 * on no screen and read the result right after the call. Presses on NEXT reach the fixture's
 * counting owner, which never changes the stage itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UiKitFixture.h"
#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "game/TutorialLayer.h"
#include "game/TutorialLayerDelegate.h"
#include "support/GoldenDump.h"
#include "support/TouchDriver.h"

using namespace engine;
using testing_support::GoldenDump;
using testing_support::TouchDriver;

namespace {

class CountingOwner : public TutorialLayerDelegate {
public:
    void TutorialLayerDidClickConfirmBtn() override { ++presses; }
    int presses = 0;
};

Array* texts(std::initializer_list<const char*> items) {
    Array* array = Array::create();
    for (const char* item : items) array->addObject(String::create(item));
    return array;
}

class TutorialLayerTest : public uikit_testing::UiKitFixture {
protected:
    TutorialLayer* showGuide(std::initializer_list<const char*> items = {"one", "two", "three"}) {
        Layer* screen = runScreen();
        TutorialLayer* guide = TutorialLayer::create(texts(items));
        guide->setDelegate(&owner);
        guide->setPosition(0, 0);
        screen->addChild(guide, 9999, 7);
        return guide;
    }

    // Both helpers use the child without a null check, so call them only while a shaded area
    // exists.
    static Size shadeSize(TutorialLayer* guide, int tag) { return guide->getChildByTag(tag)->getContentSize(); }
    static Vec2 shadeAt(TutorialLayer* guide, int tag) { return guide->getChildByTag(tag)->getPosition(); }

    CountingOwner owner;
};

TEST_F(TutorialLayerTest, TheGuideIsBuiltWithItsFirstText) {
    TutorialLayer* guide = TutorialLayer::create(texts({"Welcome!", "Next"}));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(GoldenDump::matches(guide->dump(), "game", "tutorial_guide"));
    EXPECT_EQ(guide->getStage(), 0);
}

TEST_F(TutorialLayerTest, NoTextsMakeNoGuide) {
    EXPECT_EQ(TutorialLayer::create(nullptr), nullptr);
    EXPECT_EQ(TutorialLayer::create(Array::create()), nullptr);
    // The text list is valid here, so a null result can come only from the missing pictures.
    FileUtils::getInstance()->setSearchPaths({});
    EXPECT_EQ(TutorialLayer::create(texts({"t"})), nullptr) << "no pictures, no guide";
}

TEST_F(TutorialLayerTest, TheMascotRisesThenTheBubbleAndNextEnterAndNextReportsEachPress) {
    TutorialLayer* guide = showGuide();
    // Frames last 0.01 s, so the checks fall at 0.01, 0.21, 0.31, 0.51 and 2.51 s. The bubble
    // starts near 0.2 s and NEXT near 0.4 s: at 0.31 s only the bubble has a scale, at 0.51 s both
    // do.
    step(1, 0.01f);
    EXPECT_EQ(guide->getMascot()->getOpacity(), 255);
    step(20, 0.01f);
    EXPECT_EQ(guide->getMascot()->getPosition(), Vec2(10, 0)) << "in place after 0.2 s";
    EXPECT_LT(guide->getBubble()->getScale(), 0.5f) << "the bubble grows once the mascot stands";
    step(10, 0.01f);
    EXPECT_GT(guide->getBubble()->getScale(), 0);
    EXPECT_EQ(guide->getNextButton()->getScale(), 0) << "NEXT 0.2 s after the bubble starts";
    step(20, 0.01f);
    EXPECT_GT(guide->getNextButton()->getScale(), 0);
    step(200, 0.01f);
    EXPECT_FLOAT_EQ(guide->getBubble()->getScale(), 1);
    EXPECT_EQ(guide->getNextButton()->numberOfRunningActions(), 1u) << "breathing";

    TouchDriver::tapCentreOf(guide->getNextButton());
    TouchDriver::tapCentreOf(guide->getNextButton());
    EXPECT_EQ(owner.presses, 2);
    EXPECT_EQ(guide->getStage(), 0) << "the owner advances, not the guide";
    guide->hideConfirmBtn();
    TouchDriver::tapCentreOf(guide->getNextButton());
    EXPECT_EQ(owner.presses, 2);
    guide->showConfirmBtn();
    guide->setDelegate(nullptr);
    TouchDriver::tapCentreOf(guide->getNextButton());
    EXPECT_EQ(owner.presses, 2);
}

TEST_F(TutorialLayerTest, EveryShowPopsTheBubbleFromItsOwnPlace) {
    TutorialLayer* guide = showGuide();
    step(200, 0.01f);
    // Taken after 2 s, when the entry is over. If a show moved the bubble relative to where the
    // last one left it, the shift would add up over the three rounds.
    const Vec2 shown = guide->getBubble()->getPosition();
    for (int show = 0; show < 3; ++show) {
        guide->hideBubble();
        step(50, 0.01f);
        guide->showBubble();
        step(200, 0.01f);
        EXPECT_EQ(guide->getBubble()->getPosition(), shown) << "show " << show;
    }
}

TEST_F(TutorialLayerTest, StagesShowTheirTextsAndAWrongInputComesBack) {
    TutorialLayer* guide = showGuide();
    struct Step {
        const char* action;
        int stage;
        const char* text;
    };
    // The rows share one guide, so each starts where the one before ended. An error leaves stage 1
    // for -1; going back restores 1 but keeps the correction's text. Stage 3 has no text of its
    // own, so "three" stays. Setting a stage changes only the number, setting content only the
    // text. The final "next" counts from -1 to 0 instead of returning to stage 1.
    const Step steps[] = {
        {"next", 1, "two"},         {"error", -1, "Tap left!"}, {"back", 1, "Tap left!"},
        {"next", 2, "three"},       {"next", 3, "three"},        {"set 1", 1, "three"},
        {"content", 1, "free text"}, {"error", -1, "Tap up!"},    {"next", 0, "one"},
    };
    for (const Step& s : steps) {
        const std::string action = s.action;
        if (action == "next") guide->nextStage();
        if (action == "back") guide->backToPreviousStage();
        if (action == "error") guide->onInputError(s.text);
        if (action == "set 1") guide->setStage(1);
        if (action == "content") guide->setContent(s.text);
        EXPECT_EQ(guide->getStage(), s.stage) << action;
        EXPECT_STREQ(guide->getShownText(), s.text) << action;
    }
}

TEST_F(TutorialLayerTest, HidingAHiddenGuideOnlySwitchesNextOff) {
    TutorialLayer* guide = showGuide();
    step(100, 0.01f);
    guide->hideBubble();
    // Touch goes off at once, before a frame runs, so NEXT cannot be pressed while the guide
    // shrinks.
    EXPECT_FALSE(guide->getNextMenu()->isTouchEnabled());
    step(50, 0.01f);
    EXPECT_EQ(guide->getMascot()->getScale(), 0);
    EXPECT_EQ(guide->getBubble()->getScale(), 0);
    // Both parts already have scale 0, so a second hide must start no action on them.
    guide->hideBubble();
    EXPECT_EQ(guide->getMascot()->numberOfRunningActions(), 0u);
    EXPECT_EQ(guide->getBubble()->numberOfRunningActions(), 0u);

    guide->showBubble();
    EXPECT_TRUE(guide->getNextMenu()->isTouchEnabled());
    step(100, 0.01f);
    EXPECT_FLOAT_EQ(guide->getMascot()->getScale(), 1);
    EXPECT_FLOAT_EQ(guide->getBubble()->getScale(), 1);
}

TEST_F(TutorialLayerTest, TheShadeLeavesExactlyTheHoleClear) {
    struct Case {
        int x, y, w, h;
        Size above, left, below, right;
    };
    // The first hole ends at x 300 and y 450, which leaves 640 - 300 = 340 points to the right and
    // 960 - 450 = 510 above. The last ends at (700, 1000), so its remainders of -60 and -40 become
    // 0.
    const Case cases[] = {
        {100, 300, 200, 150, Size(640, 510), Size(100, 150), Size(640, 300), Size(340, 150)},
        {0, 0, 0, 0, Size(640, 960), Size(0, 0), Size(640, 0), Size(640, 0)},
        {0, 200, 640, 760, Size(640, 0), Size(0, 760), Size(640, 200), Size(0, 760)},
        // A hole reaching past the window leaves pieces of no size, never negative ones.
        {600, 900, 100, 100, Size(640, 0), Size(600, 100), Size(640, 900), Size(0, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        TutorialLayer* guide = TutorialLayer::create(texts({"t"}));
        guide->addShadedArea(c.x, c.y, c.w, c.h);
        EXPECT_EQ(shadeSize(guide, TutorialLayer::kTagShadeAbove), c.above);
        EXPECT_EQ(shadeSize(guide, TutorialLayer::kTagShadeLeft), c.left);
        EXPECT_EQ(shadeSize(guide, TutorialLayer::kTagShadeBelow), c.below);
        EXPECT_EQ(shadeSize(guide, TutorialLayer::kTagShadeRight), c.right);
        // Above and below span the window while left and right have only the hole's height, so
        // pieces do not overlap and darken twice. Positions are not limited to the window: the
        // last case expects y 1000 here.
        EXPECT_EQ(shadeAt(guide, TutorialLayer::kTagShadeAbove), Vec2(0, c.y + c.h));
        EXPECT_EQ(shadeAt(guide, TutorialLayer::kTagShadeLeft), Vec2(0, c.y));
        EXPECT_EQ(shadeAt(guide, TutorialLayer::kTagShadeBelow), Vec2(0, 0));
        EXPECT_EQ(shadeAt(guide, TutorialLayer::kTagShadeRight), Vec2(c.x + c.w, c.y));
        EXPECT_EQ(guide->getChildByTag(TutorialLayer::kTagShadeAbove)->getOpacity(), 150);
        guide->deleteShadedArea();
        for (int tag = 7; tag <= 10; ++tag) EXPECT_EQ(guide->getChildByTag(tag), nullptr) << tag;
    }
}

TEST_F(TutorialLayerTest, TheKeyboardBandIsClearedOutOfTheShadeBelow) {
    TutorialLayer* guide = TutorialLayer::create(texts({"t"}));
    guide->unShadeKeyBoard();
    EXPECT_EQ(guide->getChildByTag(TutorialLayer::kTagShadeBelow), nullptr) << "no shade, nothing to do";

    guide->addShadedArea(20, 500, 600, 300);
    guide->unShadeKeyBoard();
    // The band is the lowest 200 points: this piece covered y 0 to 500 and now covers 200 to 500.
    EXPECT_EQ(shadeSize(guide, TutorialLayer::kTagShadeBelow), Size(640, 300));
    EXPECT_EQ(shadeAt(guide, TutorialLayer::kTagShadeBelow), Vec2(0, 200));
    EXPECT_EQ(guide->getChildrenCount(), 2u + 4u);

    guide->deleteShadedArea();
    guide->addShadedArea(20, 100, 600, 300);  // a hole inside the band: no negative piece
    guide->unShadeKeyBoard();
    // The hole starts at y 100, under the band's top, so 100 - 200 is held at 0.
    EXPECT_EQ(shadeSize(guide, TutorialLayer::kTagShadeBelow), Size(640, 0));
}

}  // namespace
