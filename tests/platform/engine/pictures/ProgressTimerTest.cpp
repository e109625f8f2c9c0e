/*
 * Checks the progress timer's state, the bar area and sweep angle it derives from that state, and
 * the actions that animate its percentage. The fixture starts a scene, and timerOnStage() adds a
 * timer around a generated sprite to it, so that step() can advance actions by fixed amounts of
 * time. Geometry is read back as numbers from shownBarArea() and shownAngle(), without looking at
 * drawn pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/actions/ProgressActions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/pictures/ProgressTimer.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Scene.h"
#include "support/PictureFixture.h"

using namespace engine;

namespace {

class ProgressTimerTest : public testing_support::PictureFixture {
protected:
    void SetUp() override {
        // The base set-up comes first and the scene second; timerOnStage() depends on a running
        // scene to add its timer to.
        PictureFixture::SetUp();
        runScene();
    }
    ProgressTimer* timerOnStage(int width = 100, int height = 50) {
        ProgressTimer* timer = ProgressTimer::create(Sprite::create(pngFile("table.png", width, height)));
        director()->getRunningScene()->addChild(timer);
        return timer;
    }
};

TEST_F(ProgressTimerTest, StartsRadialAndEmptyAtTheSpritesSize) {
    ProgressTimer* timer = timerOnStage();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::Radial);
    EXPECT_EQ(timer->getPercentage(), 0);
    EXPECT_EQ(timer->getMidpoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->getContentSize(), Size(100, 50));
    EXPECT_EQ(timer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The timer holds the sprite without making it a child, so the sprite has no parent.
    EXPECT_EQ(timer->getSprite()->getParent(), nullptr);
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(ProgressTimerTest, PercentageMidpointAndRateStayInRange) {
    ProgressTimer* timer = timerOnStage();
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0);
    // The components are clamped separately: -1 rises to 0 while 2 falls to 1.
    timer->setMidpoint({-1, 2});
    EXPECT_EQ(timer->getMidpoint(), Vec2(0, 1));
    timer->setBarChangeRate({3, -1});
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(1, 0));
}

TEST_F(ProgressTimerTest, ABarShowsThePartItsMidpointAndRateGive) {
    // An axis with rate 0 keeps its full length, and one with rate 1 shrinks to the percentage.
    // The shown part is centred on the midpoint and then pushed back inside: at midpoint 0.9 and
    // 40%, a width of 40 around x = 90 would span 70 to 110, so it moves to 60 to 100.
    struct Case {
        Vec2 midpoint, rate;
        float percentage;
        Rect shown;  // of a 100 x 50 sprite, from its lower-left corner
    } cases[] = {
        {{0, 0}, {1, 0}, 50, {0, 0, 50, 50}},         // grows from the left
        {{1, 0}, {1, 0}, 25, {75, 0, 25, 50}},        // from the right
        {{0.5f, 0}, {0, 1}, 100, {0, 0, 100, 50}},    // the ranking table: whole
        {{0.5f, 0}, {0, 1}, 40, {0, 0, 100, 20}},     // from the bottom, full width
        {{0.5f, 0.5f}, {1, 1}, 50, {25, 12.5f, 50, 25}},
        {{0.5f, 0.5f}, {1, 0}, 0, {50, 0, 0, 50}},
        {{0.9f, 0}, {1, 0}, 40, {60, 0, 40, 50}},     // pushed back inside at the right
    };
    ProgressTimer* timer = timerOnStage();
    timer->setType(ProgressTimer::Type::Bar);
    for (const Case& c : cases) {
        // One timer serves all cases, so midpoint, rate and percentage are all set again each
        // time.
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        Rect shown = timer->shownBarArea();
        SCOPED_TRACE(std::to_string(c.percentage));
        EXPECT_NEAR(shown.origin.x, c.shown.origin.x, 1e-3);
        EXPECT_NEAR(shown.origin.y, c.shown.origin.y, 1e-3);
        EXPECT_NEAR(shown.size.width, c.shown.size.width, 1e-3);
        EXPECT_NEAR(shown.size.height, c.shown.size.height, 1e-3);
    }
}

TEST_F(ProgressTimerTest, ARadialTimerSweepsItsShareOfAFullTurn) {
    ProgressTimer* timer = timerOnStage();
    timer->setPercentage(100);
    EXPECT_FLOAT_EQ(timer->shownAngle(), 360);
    // The continue clock counts down one percent a tick.
    timer->setPercentage(static_cast<float>(static_cast<int>(timer->getPercentage()) - 1));
    // One percent is 3.6 degrees, so 99% sweeps 356.4.
    EXPECT_FLOAT_EQ(timer->shownAngle(), 99 * 3.6f);
    timer->setReverseDirection(true);
    EXPECT_TRUE(timer->isReverseDirection());
}

TEST_F(ProgressTimerTest, ProgressActionsMoveThePercentage) {
    ProgressTimer* timer = timerOnStage();
    timer->setPercentage(20);
    timer->runAction(ProgressTo::create(1, 70));
    // Two steps of 0.25 s are half of the one-second action, so the value is halfway from 20 to
    // 70: 20 + 50 * 0.5 = 45.
    step(2, 0.25f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 45);
    step(2, 0.25f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 70);

    timer->runAction(ProgressFromTo::create(1, 100, 0));
    // Checked before any step: the action sets its start value as soon as it is run, replacing the
    // 70 left by the previous one.
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);  // from its start
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 75);
    step(3, 0.25f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0);

    // A plain node has no percentage to move, yet both actions must run out their half second and
    // be removed.
    Node* other = Node::create();
    director()->getRunningScene()->addChild(other);
    other->runAction(ProgressTo::create(0.5f, 10));
    other->runAction(ProgressFromTo::create(0.5f, 0, 10));
    step(2, 0.25f);
    EXPECT_EQ(other->numberOfRunningActions(), 0u);
}

TEST_F(ProgressTimerTest, OpacityAndColourReachTheSpriteAndTheDumpShowsTheTimer) {
    ProgressTimer* timer = timerOnStage();
    timer->setOpacity(100);
    timer->setColor({1, 2, 3});
    EXPECT_EQ(timer->getSprite()->getOpacity(), 100);
    EXPECT_EQ(timer->getSprite()->getColor(), Color3B(1, 2, 3));
    timer->setOpacity(255);
    timer->setType(ProgressTimer::Type::Bar);
    timer->setPercentage(100);
    timer->setTag(1007);
    timer->setPosition(320, 500);
    EXPECT_EQ(timer->dump(), "ProgressTimer tag=1007 z=0 pos=(320,500) bar 100% picture=\"" +
                                 dir.file("table.png") + "\"\n");
    timer->setType(ProgressTimer::Type::Radial);
    timer->setReverseDirection(true);
    timer->setPercentage(12.5f);
    // A part of the line is enough here; the spaces around it make sure that the three words stand
    // together as whole fields.
    EXPECT_NE(timer->dump().find(" radial 12.5% reversed "), std::string::npos);
}

}  // namespace
