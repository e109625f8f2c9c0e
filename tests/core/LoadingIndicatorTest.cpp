/*
 * Checks the spinning loading sign by advancing the engine's time in small steps and reading the
 * spinner's rotation, opacity and place. The indicator keeps an angle of its own, which starting
 * sets to zero and each step lowers by 22 degrees. The spinner takes it over only on a step, so
 * right after a restart the two may differ.
 */
#include <gtest/gtest.h>

#include "core/LMLoadingIndicator.h"
#include "core/UiKitFixture.h"
#include "engine/pictures/Sprite.h"
#include "support/EnginePrinters.h"

using namespace engine;

namespace {

// In these tests each step of this length brings exactly one turn.
constexpr float kStep = 0.03f;

class LoadingIndicatorTest : public uikit_testing::UiKitFixture {
protected:
    // The base set-up has to run first, since the screen is started on it.
    void SetUp() override {
        UiKitFixture::SetUp();
        screen = runScreen();
        indicator = LMLoadingIndicator::create();
        screen->addChild(indicator, 9999, 1011);
    }

    float spinnerRotation() const { return indicator->getSpinner()->getRotation(); }

    Layer* screen = nullptr;
    LMLoadingIndicator* indicator = nullptr;
};

TEST_F(LoadingIndicatorTest, IsBuiltHiddenInTheMiddleOfTheWindow) {
    // Hidden means opacity 0, not removed: the spinner is there from the start, at the middle of a
    // 640 by 960 window.
    EXPECT_EQ(indicator->dump(),
              "LMLoadingIndicator tag=1011 z=9999 pos=(0,0)\n"
              "  Sprite tag=1 z=0 pos=(320,480) scale=0.5 opacity=0 picture=\"loading_cicle_01.png\"\n");
    step(10, kStep);
    EXPECT_FALSE(indicator->isAnimating());
    EXPECT_EQ(spinnerRotation(), 0);
}

TEST_F(LoadingIndicatorTest, SpinsTwentyTwoDegreesAnticlockwiseEveryStepUntilStopped) {
    indicator->startAnimating();
    EXPECT_EQ(indicator->getSpinner()->getOpacity(), 255);
    EXPECT_EQ(spinnerRotation(), 0) << "the first turn comes with the first step";
    step(1, kStep);
    EXPECT_FLOAT_EQ(spinnerRotation(), -22);
    step(2, kStep);
    EXPECT_FLOAT_EQ(spinnerRotation(), -66);

    indicator->stopAnimating();
    step(5, kStep);
    EXPECT_EQ(indicator->getSpinner()->getOpacity(), 0);
    EXPECT_FALSE(indicator->isAnimating());
    EXPECT_FLOAT_EQ(spinnerRotation(), -66) << "keeps the turn it had";

    indicator->startAnimating();
    EXPECT_FLOAT_EQ(spinnerRotation(), -66) << "until the first step after a new start";
    step(1, kStep);
    // -22 and not -88: the new run counts from zero and does not go on from the turn left showing.
    EXPECT_FLOAT_EQ(spinnerRotation(), -22);
}

TEST_F(LoadingIndicatorTest, StartingAgainRestartsTheAngleWithStillOneStep) {
    indicator->startAnimating();
    step(3, kStep);
    indicator->startAnimating();
    EXPECT_EQ(indicator->getAngle(), 0);
    // Two steps give 2 * -22 = -44. A second timer running beside the first would double that.
    step(2, kStep);
    EXPECT_FLOAT_EQ(spinnerRotation(), -44);
}

TEST_F(LoadingIndicatorTest, StoppingRightAfterStartingLeavesItHidden) {
    indicator->startAnimating();
    indicator->stopAnimating();
    // The steps would turn the spinner if stopping had left the timer running.
    step(5, kStep);
    EXPECT_EQ(indicator->getSpinner()->getOpacity(), 0);
    EXPECT_EQ(spinnerRotation(), 0);
    // Stopping twice is allowed and changes nothing.
    indicator->stopAnimating();
    EXPECT_FALSE(indicator->isAnimating());
}

TEST_F(LoadingIndicatorTest, CentresItsSpinnerInItsParent) {
    Node* box = Node::create();
    box->setContentSize({300, 200});
    box->setPosition(40, 50);
    screen->addChild(box);
    LMLoadingIndicator* inBox = LMLoadingIndicator::create();
    inBox->centerIndicator();
    EXPECT_EQ(inBox->getSpinner()->getPosition(), Vec2(320, 480)) << "without a parent nothing moves";
    box->addChild(inBox);
    inBox->centerIndicator();
    EXPECT_EQ(inBox->getContentSize(), Size(300, 200));
    // Half the parent's size of 300 by 200. The parent's own position does not enter, as a child's
    // position is relative to it.
    EXPECT_EQ(inBox->getSpinner()->getPosition(), Vec2(150, 100));
}

}  // namespace
