/*
 * Checks the mascot and speech bubble pop-up: its layout when built, the timing of its entry, and
 * how its two buttons report. The entry is a chain in which the mascot rises, the bubble grows,
 * then the confirm button and the cross appear, so tests step a known time before they read or
 * tap. Taps go to fixed screen points derived from the layout, shifted by the bubble's final
 * drift. A press only tells the delegate; the bubble stays on screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BaseBubbleLayer.h"
#include "core/BaseBubbleLayerDelegate.h"
#include "core/UiKitFixture.h"
#include "engine/text/Label.h"
#include "engine/pictures/Sprite.h"
#include "support/EnginePrinters.h"
#include "support/TouchDriver.h"

using namespace engine;
using testing_support::TouchDriver;

namespace {

using Log = std::vector<std::string>;

// The 520 x 300 bubble is anchored at a quarter of its width, at (130, 280): its lower
// left corner lies at (0, 280).
const Vec2 kBubbleOrigin(0, 280);
// Screen points are the bubble's corner plus the button's place inside it: the cross is at (465,
// 525) and the confirm button at (380, 360), before the bubble drifts.
const Vec2 kCross = kBubbleOrigin + Vec2(465, 245);
const Vec2 kConfirm = kBubbleOrigin + Vec2(380, 80);

class RecordingOwner : public BaseBubbleLayerDelegate {
public:
    void baseBubbleLayerDidClickClose(BaseBubbleLayer* bubble) override {
        log.push_back("close");
        bubbles.push_back(bubble);
    }
    void baseBubbleLayerDidClickConfirmBtn(BaseBubbleLayer* bubble) override {
        log.push_back("confirm");
        bubbles.push_back(bubble);
    }
    Log log;
    std::vector<BaseBubbleLayer*> bubbles;
};

class SpeechBubbleTest : public uikit_testing::UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        screen = runScreen();
    }

    // The layer is placed at the origin so that its own coordinates equal screen coordinates,
    // which the tap points rely on.
    BaseBubbleLayer* showBubble() {
        BaseBubbleLayer* bubble = BaseBubbleLayer::create(kBubbleSizeNormal, "Do you like the game?", "Rate");
        bubble->setDelegate(&owner);
        bubble->setPosition(0, 0);
        screen->addChild(bubble, 10000);
        return bubble;
    }

    Layer* screen = nullptr;
    RecordingOwner owner;
};

// Everything that enters later is present from the start but can't be seen: the mascot by opacity
// 0, the bubble and both buttons by scale 0. Only the dark backdrop shows at once.
TEST_F(SpeechBubbleTest, TheMascotAndTheBubbleAreBuiltHiddenInPlace) {
    BaseBubbleLayer* bubble = BaseBubbleLayer::create(kBubbleSizeNormal, "Do you like the game?", "Rate");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->dump(),
              "BaseBubbleLayer z=0 pos=(0,0)\n"
              "  LayerColor z=0 pos=(0,0) opacity=140 color=(0,0,0) size=(640,960)\n"
              "  Sprite z=0 pos=(150,200) opacity=0 picture=\"character01.png\"\n"
              "  Sprite tag=1 z=0 pos=(130,280) scale=0 picture=\"popmsg_03.png\"\n"
              "    Label z=0 pos=(260,180) text=\"Do you like the game?\" color=(100,50,0)\n"
              "    Menu tag=5 z=0 pos=(0,0)\n"
              "      CustomMenuItemSprite tag=4 z=0 pos=(465,245) scale=0\n"
              "        Sprite z=0 pos=(0,0) picture=\"btn_cross.png\"\n"
              "      CustomMenuItemSprite tag=3 z=0 pos=(380,80) scale=0\n"
              "        Sprite z=0 pos=(0,0) picture=\"btn_04.png\"\n"
              "        Label z=0 pos=(90,40) text=\"Rate\"\n");
    EXPECT_EQ(bubble->getMascot()->getAnchorPoint(), Vec2(0.5f, 0.61f));
    EXPECT_EQ(bubble->getBubble()->getAnchorPoint(), Vec2(0.25f, 0));
    auto* message = static_cast<Label*>(bubble->getBubble()->getChildren().front());
    // The text area is smaller than the picture, 390 by 250 points inside 520 by 300, which leaves
    // a margin around the centred text.
    EXPECT_EQ(message->getDimensions(), Size(520 - 130, 300 - 50));
    EXPECT_EQ(message->getFontName(), "DOVarav_o.ttf");
    EXPECT_EQ(message->getFontSize(), 32);
    EXPECT_EQ(message->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(message->getVerticalAlignment(), TextVAlignment::Center);
    auto* caption = static_cast<Label*>(bubble->getConfirmButton()->getChildren().back());
    EXPECT_EQ(caption->getFontName(), "DOVarav_o.ttf");
    EXPECT_EQ(caption->getFontSize(), 45);
    EXPECT_EQ(caption->getColor(), Color3B::white());
}

TEST_F(SpeechBubbleTest, TheMascotRisesThenTheBubbleAndItsButtonsEnter) {
    BaseBubbleLayer* bubble = showBubble();
    Sprite* mascot = bubble->getMascot();
    step(1, 0.01f);
    EXPECT_EQ(mascot->getOpacity(), 255) << "shown from the first step";
    EXPECT_LT(mascot->getPositionY(), 200);
    step(19, 0.01f);
    EXPECT_EQ(mascot->getPosition(), Vec2(150, 200)) << "in place after 0.2 s";
    EXPECT_EQ(bubble->getBubble()->getScale(), 0);

    // The growth starts at 0.2 s, so at 0.31 s an even growth has reached 0.11 / 0.2 = 0.55,
    // inside the tolerance of 0.06 around one half.
    step(11, 0.01f);  // 0.31 s
    EXPECT_NEAR(bubble->getBubble()->getScale(), 0.5f, 0.06f) << "the bubble grows over 0.2 s";
    // Counted from the mascot's arrival at 0.2 s, the confirm button starts at 0.4 s and the cross
    // at 0.5 s. At 0.41 s only the first has begun.
    step(10, 0.01f);  // 0.41 s
    EXPECT_FLOAT_EQ(bubble->getBubble()->getScale(), 1);
    EXPECT_GT(bubble->getConfirmButton()->getScale(), 0) << "the confirm button enters 0.2 s after the mascot";
    EXPECT_EQ(bubble->getCloseButton()->getScale(), 0) << "the cross 0.3 s after";
    step(10, 0.01f);
    EXPECT_GT(bubble->getCloseButton()->getScale(), 0);
    step(100, 0.01f);
    EXPECT_EQ(bubble->getBubble()->getPosition(), Vec2(130, 290)) << "drifted 10 points up";
    EXPECT_EQ(bubble->getConfirmButton()->numberOfRunningActions(), 1u) << "breathing";
    EXPECT_EQ(bubble->getCloseButton()->numberOfRunningActions(), 1u) << "breathing";
}

TEST_F(SpeechBubbleTest, ButtonsCannotBeHitBeforeTheirEntryAndReportEveryPress) {
    showBubble();
    // At 0.3 s both buttons still have scale 0 and so offer no area to hit, although the bubble is
    // already growing.
    step(30, 0.01f);
    TouchDriver::tap(kConfirm);
    TouchDriver::tap(kCross);
    EXPECT_TRUE(owner.log.empty());

    step(200, 0.01f);
    // The bubble drifted up 10 points; the buttons move with it.
    TouchDriver::tap(kConfirm + Vec2(0, 10));
    // The second press is reported like the first: the button doesn't lock itself, so an owner
    // that must act once has to guard against repeats.
    TouchDriver::tap(kConfirm + Vec2(0, 10));
    TouchDriver::tap(kCross + Vec2(0, 10));
    EXPECT_EQ(owner.log, (Log{"confirm", "confirm", "close"}));
}

TEST_F(SpeechBubbleTest, PressesWithoutADelegateDoNothing) {
    BaseBubbleLayer* bubble = showBubble();
    bubble->setDelegate(nullptr);
    step(200, 0.01f);
    TouchDriver::tap(kConfirm + Vec2(0, 10));
    TouchDriver::tap(kCross + Vec2(0, 10));
    EXPECT_TRUE(owner.log.empty());
    // The bubble is still attached after both presses, so closing it is left to the delegate.
    EXPECT_EQ(bubble->getParent(), screen);
}

// Null is accepted for both the message and the caption, and the message label then holds an empty
// string.
TEST_F(SpeechBubbleTest, MissingTextsGiveEmptyLabels) {
    BaseBubbleLayer* bubble = BaseBubbleLayer::create(kBubbleSizeNormal, nullptr, nullptr);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(static_cast<Label*>(bubble->getBubble()->getChildren().front())->getString(), "");
}

}  // namespace
