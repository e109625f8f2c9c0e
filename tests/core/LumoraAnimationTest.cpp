/*
 * Runs LumoraAnimation's recipes in simulated frames of 0.01 s and compares the node's scale,
 * position, opacity and rotation with values worked out beforehand. A table describes the recipes,
 * one test plays each row on a fresh node, and the remaining tests look at random picks, at
 * recipes meeting on one node and at null nodes. Random recipes are predictable because the global
 * generator is seeded once for the prediction and again for the recipe. This holds only while both
 * draw the same numbers in the same order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/LumoraAnimation.h"
#include "core/UiKitFixture.h"
#include "engine/actions/Actions.h"
#include "support/EnginePrinters.h"

using namespace engine;

namespace {

constexpr float kDt = 0.01f;
constexpr int kMarkerTag = 77;
const Vec2 kStart(50, 60);
// Scale 0.2 and opacity 128 are unlike the values the recipes settle on, so a recipe that acts
// before its delay is over fails the untouched() checkpoint.
constexpr float kStartScale = 0.2f;
constexpr uint8_t kStartOpacity = 128;
const Size kNodeSize(100, 200);  // w and h of the recipes

// What a node shows at one moment; unset fields are not checked.
struct Expected {
    std::optional<float> scaleX;
    std::optional<float> scaleY;
    std::optional<Vec2> position;
    std::optional<int> opacity;
    std::optional<float> rotation;
};
// Times are seconds since the recipe was applied. They must ascend within a list, because the test
// clock cannot go back.
struct Checkpoint {
    float at;
    Expected state;
};

Expected scale(float s) { return {s, s, {}, {}, {}}; }
Expected scale(float sx, float sy) { return {sx, sy, {}, {}, {}}; }
Expected at(Vec2 p) { return {{}, {}, p, {}, {}}; }
// The x coordinate is pinned to the start, so a sideways drift fails the check too.
Expected atY(float y) { return {{}, {}, Vec2(kStart.x, y), {}, {}}; }
Expected opacity(int o) { return {{}, {}, {}, o, {}}; }
Expected rotation(float r) { return {{}, {}, {}, {}, r}; }
Expected untouched() { return {kStartScale, kStartScale, kStart, kStartOpacity, 0.0f}; }

struct Recipe {
    const char* name;
    // Applies the recipe with the given end callback (recipes without one ignore it).
    std::function<void(Node*, CallFuncN*)> apply;
    // The checkpoints; random recipes draw the picks the recipe will draw after srand(kSeed).
    std::function<std::vector<Checkpoint>()> checkpoints;
    // Whether the recipe removes actions already running on the node. The test finds out by
    // planting a marker action first.
    bool stopsFirst;
    // Left empty, it means the callback must not run at all.
    std::optional<float> callbackAt;
    // Last moment checked; an endless recipe still runs then, any other is over.
    float runsUntil;
    bool endless;
    // Where the node stands when the callback runs, when that matters.
    std::optional<Vec2> positionAtCallback = {};
};

// Constructing one restarts the global random sequence. All draws for a recipe must therefore come
// from one object, in the recipe's own order; a second object would repeat the first picks.
struct Picks {
    Picks() { std::srand(uikit_testing::UiKitFixture::kSeed); }
    int below(int count) { return std::rand() % count; }
    // The divisor is 2 to the power 31. With a RAND_MAX of 2147483647 the quotient stays just
    // under 1, so the result runs from 1 to 2.
    float oneToTwo() { return 1.0f + static_cast<float>(std::rand() / 2147483648.0); }
};

// The first draw picks the amplitude, the second which axis starts low; the axes then swap every
// half second. With low 0.95, high 1.05 and j = 0 the node is at (0.95, 1.05) after 0.5 s and at
// (1.05, 0.95) after 1 s.
std::vector<Checkpoint> breathing(const float (&low)[3], const float (&high)[3]) {
    Picks picks;
    int i = picks.below(3);
    int j = picks.below(2);
    float sx = j == 0 ? low[i] : high[i];
    float sy = j == 0 ? high[i] : low[i];
    return {{0.5f, scale(sx, sy)}, {1.0f, scale(sy, sx)}, {1.5f, scale(sx, sy)}, {2.0f, scale(sy, sx)}};
}

const float kPombleLow[3] = {0.95f, 0.96f, 0.97f};
const float kPombleHigh[3] = {1.05f, 1.04f, 1.03f};
const float kCgdLow[3] = {0.92f, 0.93f, 0.94f};
const float kCgdHigh[3] = {1.08f, 1.07f, 1.06f};

std::vector<Recipe> recipes() {
    using L = LumoraAnimation;
    return {
        {"pombleAnimationWithObject",
         [](Node* n, CallFuncN*) { L::pombleAnimationWithObject(n); },
         [] { return breathing(kPombleLow, kPombleHigh); },
         true,
         {},
         2.0f,
         true},
        {"cgdAnimationWithObject",
         [](Node* n, CallFuncN*) { L::cgdAnimationWithObject(n); },
         [] { return breathing(kCgdLow, kCgdHigh); },
         true,
         {},
         2.0f,
         true},
        {"pombleFloatAnimationWithObject",
         [](Node* n, CallFuncN*) { L::pombleFloatAnimationWithObject(n); },
         [] {
             // The two draws are the durations of the rise and the fall. With 1.5 and 1.2 the
             // checkpoints lie at 0.75, 1.5, 2.7 and 4.2 s. The last one reuses the first
             // duration, so the recipe has to draw once and repeat, not draw anew each round. The
             // latest possible checkpoint is 6 s, before the final look at 7 s.
             Picks picks;
             float up = picks.oneToTwo();
             float down = picks.oneToTwo();
             return std::vector<Checkpoint>{
                 {up / 2, atY(67.5f)}, {up, atY(75)}, {up + down, atY(60)}, {up + down + up, atY(75)}};
         },
         true,
         {},
         7.0f,
         true},
        {"pombleRotateAnimationWithObject",
         [](Node* n, CallFuncN*) { L::pombleRotateAnimationWithObject(n); },
         [] {
             // A full turn takes 30 s, so 45 s is one and a half turns, 540 or -540 degrees
             // depending on the pick.
             float turn = Picks().below(2) == 1 ? 360.0f : -360.0f;
             return std::vector<Checkpoint>{
                 {15, rotation(turn / 2)}, {30, rotation(turn)}, {45, rotation(turn * 1.5f)}};
         },
         false,
         {},
         45,
         true},
        {"clickAnimationWithObject",
         [](Node* n, CallFuncN* cb) { LumoraAnimation::createAnim()->clickAnimationWithObject(n, cb); },
         [] {
             // The press shrinks the node to 0.85 in 0.05 s, which is when the callback is due.
             // After that the scale swings between 0.87 and 0.83, 0.1 s each way, without end.
             return std::vector<Checkpoint>{
                 {0.05f, scale(0.85f)}, {0.15f, scale(0.87f)}, {0.25f, scale(0.83f)}, {0.35f, scale(0.87f)}};
         },
         true, 0.05f, 0.45f, true},
        {"scaleToZeroWithObject", [](Node* n, CallFuncN* cb) { L::scaleToZeroWithObject(n, cb, 0.1f); },
         [] {
             // After the 0.1 s delay the node swells to 1.05 within 0.04 s and then shrinks to 0
             // in another 0.1 s, so the callback comes at 0.1 + 0.04 + 0.1 = 0.24 s.
             return std::vector<Checkpoint>{{0.05f, untouched()}, {0.14f, scale(1.05f)}, {0.24f, scale(0)}};
         },
         true, 0.24f, 0.3f, false},
        {"scaleToOriginalWithObject", [](Node* n, CallFuncN* cb) { L::scaleToOriginalWithObject(n, cb, 0.1f); },
         [] {
             // 0.825 is one tenth of the way from 0.8 to 1.05, reached 0.01 s into a 0.1 s step.
             // The recipe thus replaces the node's own scale of 0.2 by 0.8 when the delay ends.
             // The swings around 1 then get smaller until it rests.
             return std::vector<Checkpoint>{{0.05f, untouched()}, {0.11f, scale(0.825f)}, {0.2f, scale(1.05f)},
                                            {0.3f, scale(0.95f)}, {0.4f, scale(1.03f)},   {0.5f, scale(0.97f)},
                                            {0.6f, scale(1.0f)}};
         },
         true, 0.6f, 0.7f, false},
        {"jellyAnimationWithObject", [](Node* n, CallFuncN* cb) { L::jellyAnimationWithObject(n, cb, 0.2f); },
         [] {
             // At 0.21 s a tenth of the first step is done from a scale of 0.5: x is 0.5 + 0.1 *
             // 0.6 = 0.56 and y is 0.5 + 0.1 * 0.4 = 0.54.
             return std::vector<Checkpoint>{{0.1f, untouched()},         {0.21f, scale(0.56f, 0.54f)},
                                            {0.3f, scale(1.1f, 0.9f)},   {0.4f, scale(0.9f, 1.1f)},
                                            {0.5f, scale(1.05f, 0.95f)}, {0.6f, scale(0.95f, 1.05f)},
                                            {0.7f, scale(1.0f, 1.0f)}};
         },
         true, 0.7f, 0.8f, false},
        {"moveToWithObject", [](Node* n, CallFuncN* cb) { L::moveToWithObject(n, cb, 0.5f, Vec2(300, 400), 0.1f); },
         [] {
             // At 0.35 s half of the 0.5 s move is over: x = 50 + 250 / 2 = 175 and y = 60 + 340 /
             // 2 = 230.
             return std::vector<Checkpoint>{
                 {0.1f, at(kStart)}, {0.35f, at(Vec2(175, 230))}, {0.6f, at(Vec2(300, 400))}};
         },
         true, 0.6f, 0.7f, false},
        {"fadeInWithObject", [](Node* n, CallFuncN* cb) { L::fadeInWithObject(n, cb, 0.4f, 0.1f); },
         [] {
             return std::vector<Checkpoint>{{0.1f, opacity(kStartOpacity)}, {0.5f, opacity(255)}};
         },
         false, 0.5f, 0.6f, false},
        {"jumpUpAnimatedWithObject", [](Node* n, CallFuncN* cb) { L::jumpUpAnimatedWithObject(n, cb, 0.1f); },
         [] {
             // A fast start: 5 % of the time covers t^0.1 of the way.
             float early = -140 + 200 * std::pow(0.05f, 0.1f);
             // The node starts one height below its place, at 60 - 200 = -140, and ends on it.
             // 0.05^0.1 is about 0.74, so y is already near 8 only 0.01 s after the delay.
             return std::vector<Checkpoint>{
                 {0.05f, untouched()}, {0.11f, {{}, {}, Vec2(50, early), 255, {}}}, {0.3f, {{}, {}, kStart, 255, {}}}};
         },
         false, 0.3f, 0.4f, false, kStart},
        {"moveDownAnimatedWithObject", [](Node* n, CallFuncN* cb) { L::moveDownAnimatedWithObject(n, cb, 0.1f); },
         [] {
             // A slow start: half the time covers 0.5^10 of the way.
             float half = 60 - 200 * std::pow(0.5f, 10.0f);
             // 0.5^10 is about 0.001, so halfway through the node has sunk by only 0.2 points. The
             // callback at 0.3 s still finds it at 60 - 200 = -140; by 0.31 s it is back at its
             // start with opacity 0. Code that needs the lowered position can read it in the
             // callback only.
             return std::vector<Checkpoint>{{0.05f, untouched()},
                                            {0.2f, {{}, {}, Vec2(50, half), kStartOpacity, {}}},
                                            {0.31f, {{}, {}, kStart, 0, {}}}};
         },
         false, 0.3f, 0.4f, false, Vec2(50, -140)},
        {"loginBonusLayerVozidPopoutWithObject",
         [](Node* n, CallFuncN* cb) { L::loginBonusLayerVozidPopoutWithObject(n, cb, 0.1f); },
         [] {
             // The slide comes from one width to the right, 50 + 100 = 150, with the same fast
             // start: x is about 76 after 5 % of the time.
             float early = 150 - 100 * std::pow(0.05f, 0.1f);
             return std::vector<Checkpoint>{
                 {0.05f, untouched()}, {0.11f, {{}, {}, Vec2(early, 60), 255, {}}}, {0.3f, {{}, {}, kStart, 255, {}}}};
         },
         false, 0.3f, 0.4f, false},
        {"showHeartAnimatedWithObject", [](Node* n, CallFuncN* cb) { L::showHeartAnimatedWithObject(n, cb, 0.1f); },
         [] {
             // 0.84 is one fifteenth of the way from 0.8 to 1.4, that is 0.01 s into a step of
             // 0.15 s.
             return std::vector<Checkpoint>{
                 {0.05f, untouched()}, {0.11f, scale(0.84f)}, {0.25f, scale(1.4f)}, {0.35f, scale(1.0f)}};
         },
         true, 0.35f, 0.4f, false},
        {"bubblePopoutWithObject", [](Node* n, CallFuncN* cb) { L::bubblePopoutWithObject(n, cb, 0.1f); },
         [] {
             // Growing and rising start together after the delay but last differently. The scale
             // goes from 0.2 to 1 in 0.2 s, and the callback comes then, at 0.3 s. The rise of 10
             // points per second goes on until 1.1 s, so the node still moves after the callback.
             return std::vector<Checkpoint>{{0.05f, untouched()},
                                            {0.2f, {0.6f, 0.6f, Vec2(50, 61), {}, {}}},
                                            {0.3f, {1.0f, 1.0f, Vec2(50, 62), {}, {}}},
                                            {1.1f, {1.0f, 1.0f, Vec2(50, 70), {}, {}}}};
         },
         true, 0.3f, 1.1f, false},
        {"fadeOutHeart", [](Node* n, CallFuncN* cb) { L::fadeOutHeart(n, cb, 0.1f); },
         [] {
             return std::vector<Checkpoint>{{0.05f, untouched()}, {0.6f, {1.4f, 1.4f, {}, 0, {}}}};
         },
         false, 0.6f, 0.7f, false},
        {"skyLightAnimationWithObject",
         [](Node* n, CallFuncN*) { L::skyLightAnimationWithObject(n, 0.5f); },
         [] {
             // One round is a 0.5 s pause, 1 s up to full opacity and 1 s down to 0. The pause
             // belongs to every round: the second rise begins at 3 s, not at 2.5 s.
             return std::vector<Checkpoint>{{0.5f, opacity(kStartOpacity)},
                                            {1.5f, opacity(255)},
                                            {2.5f, opacity(0)},
                                            {3.0f, opacity(0)},
                                            {4.0f, opacity(255)}};
         },
         false,
         {},
         4.0f,
         true},
        {"nightStarAnimationWithObject",
         [](Node* n, CallFuncN*) { L::nightStarAnimationWithObject(n, 7); },
         [] {
             // The first draw is the wait before the star appears, 0 to 2 s, the second the time
             // it stays lit, 0 to 4 s; each fade adds 1 s. The longest round is 2 + 1 + 4 + 1 = 8
             // s, which puts the last checkpoint at 11 s, ahead of the final look at 16 s.
             Picks picks;
             auto before = static_cast<float>(picks.below(3));
             auto shown = static_cast<float>(picks.below(5));
             float round = before + 1 + shown + 1;
             return std::vector<Checkpoint>{{before + 1, opacity(255)},
                                            {before + 1 + shown, opacity(255)},
                                            {round, opacity(0)},
                                            {round + before + 1, opacity(255)}};
         },
         false,
         {},
         16,
         true},
        {"shineAnimationWithObject",
         [](Node* n, CallFuncN*) { L::shineAnimationWithObject(n, 0.6f, 0.1f); },
         [] {
             // After the 0.1 s delay one turn of 20 s runs alongside the shorter fade and scale
             // steps, so it alone decides when the recipe is over, at 20.1 s.
             return std::vector<Checkpoint>{{0.05f, untouched()},   {0.2f, {{}, {}, {}, 255, {}}},
                                            {0.3f, scale(1.1f)},    {2.3f, scale(0.6f)},
                                            {10.1f, rotation(180)}, {20.1f, {0.6f, 0.6f, kStart, 255, 360.0f}}};
         },
         false,
         {},
         20.2f,
         false},
    };
}

class LumoraAnimationTest : public uikit_testing::UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        screen = runScreen();
    }

    Node* freshNode() {
        Node* node = Node::create();
        node->setContentSize(kNodeSize);
        node->setPosition(kStart);
        node->setScale(kStartScale);
        node->setOpacity(kStartOpacity);
        screen->addChild(node);
        return node;
    }

    // A callback that notes when it ran and where the node was then.
    CallFuncN* recordingCallback() {
        return CallFuncN::create([this](Node* node) {
            // The clock is set only after a frame has run, so a callback inside the frame that
            // ends at 0.24 s notes 0.23. The time check allows one frame of difference for this
            // reason.
            callbacks.push_back(clock);
            callbackPositions.push_back(node->getPosition());
        });
    }

    // Takes a time since the last reset, not a duration; a time already reached runs no frames.
    // Rounding keeps a quotient that lands just below a whole number from losing a frame.
    void advanceTo(float t) {
        int target = static_cast<int>(std::lround(t / kDt));
        for (; steps < target; ++steps) {
            step(1, kDt);
            // The time is computed from the frame count instead of being summed up, so float
            // errors do not pile up over 2000 frames. The + 1 is there because the loop raises the
            // count only after its body.
            clock = static_cast<float>(steps + 1) * kDt;
        }
    }

    // Only the test's own count restarts; the engine simply runs on. Each recipe thus sees its
    // times from 0.
    void resetClock() {
        steps = 0;
        clock = 0;
        callbacks.clear();
        callbackPositions.clear();
    }

    Layer* screen = nullptr;
    int steps = 0;
    float clock = 0;
    std::vector<float> callbacks;
    std::vector<Vec2> callbackPositions;
};

void expectState(const Node* node, const Expected& e, const std::string& where) {
    // The amplitudes in the breathing tables are 0.01 apart, so a tolerance of 0.005 still tells
    // neighbouring ones apart.
    constexpr float kScaleTolerance = 0.005f;
    constexpr float kPointTolerance = 0.2f;
    if (e.scaleX) {
        EXPECT_NEAR(node->getScaleX(), *e.scaleX, kScaleTolerance) << where;
    }
    if (e.scaleY) {
        EXPECT_NEAR(node->getScaleY(), *e.scaleY, kScaleTolerance) << where;
    }
    if (e.position) {
        EXPECT_NEAR(node->getPositionX(), e.position->x, kPointTolerance) << where;
        EXPECT_NEAR(node->getPositionY(), e.position->y, kPointTolerance) << where;
    }
    if (e.opacity) {
        EXPECT_NEAR(node->getOpacity(), *e.opacity, 1) << where;
    }
    if (e.rotation) {
        // Turns count modulo a full turn.
        float off = std::remainder(node->getRotation() - *e.rotation, 360.0f);
        // A reading of 359.8 against an expected 0 leaves off at -0.2 and passes, where a plain
        // difference would be 359.8.
        EXPECT_NEAR(off, 0, 0.5f) << where << ": rotation " << node->getRotation();
    }
}

TEST_F(LumoraAnimationTest, EveryRecipeRunsItsStepsOnTime) {
    for (const Recipe& recipe : recipes()) {
        SCOPED_TRACE(recipe.name);
        resetClock();
        Node* node = freshNode();
        // Something already running, to see whether the recipe stops it.
        node->runAction(DelayTime::create(1000))->setTag(kMarkerTag);
        // The prediction must come before the seeding below. It draws from the same global
        // generator, and after it the recipe would otherwise get later numbers than those
        // predicted.
        std::vector<Checkpoint> checkpoints = recipe.checkpoints();
        std::srand(kSeed);
        recipe.apply(node, recordingCallback());

        advanceTo(kDt);
        EXPECT_EQ(node->getActionByTag(kMarkerTag) == nullptr, recipe.stopsFirst) << "stops what runs";
        // The marker lasts 1000 s, so a recipe that leaves it running would never look finished in
        // the count of running actions further down.
        node->stopActionByTag(kMarkerTag);
        for (const Checkpoint& checkpoint : checkpoints) {
            advanceTo(checkpoint.at);
            expectState(node, checkpoint.state, "at " + std::to_string(checkpoint.at) + " s");
        }
        advanceTo(recipe.runsUntil);
        EXPECT_EQ(node->numberOfRunningActions() > 0, recipe.endless) << "still running at the end";
        if (recipe.callbackAt) {
            // The assertion has to stop the test here, since the next lines read the first entry
            // of both lists.
            ASSERT_EQ(callbacks.size(), 1u) << "callback runs once";
            EXPECT_NEAR(callbacks[0], *recipe.callbackAt, kDt + 0.001f) << "callback time";
            if (recipe.positionAtCallback) {
                EXPECT_EQ(callbackPositions[0], *recipe.positionAtCallback);
            }
        } else {
            EXPECT_TRUE(callbacks.empty());
        }
        node->removeFromParent();
    }
}

// Three amplitudes in two directions make six possible pairs, and sixty seeds are expected to show
// them all. After 50 frames, 0.5 s, a node is at its first extreme, where the pair is plain to
// read.
TEST_F(LumoraAnimationTest, BreathingPicksEveryAmplitudeAndDirection) {
    std::vector<std::pair<float, float>> seen;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Node* node = freshNode();
        std::srand(seed);
        LumoraAnimation::pombleAnimationWithObject(node);
        step(50, kDt);
        // Rounding to two decimals lets the pairs be compared exactly, both for spotting
        // duplicates and against the literals below.
        std::pair<float, float> pair(std::round(node->getScaleX() * 100) / 100,
                                     std::round(node->getScaleY() * 100) / 100);
        if (std::find(seen.begin(), seen.end(), pair) == seen.end()) seen.push_back(pair);
        node->removeFromParent();
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen,
              (std::vector<std::pair<float, float>>{
                  {0.95f, 1.05f}, {0.96f, 1.04f}, {0.97f, 1.03f}, {1.03f, 0.97f}, {1.04f, 0.96f}, {1.05f, 0.95f}}));
}

// The order of the calls matters. Floating stops what runs and turning does not, so float then
// turn leaves two actions, while turn then float removes the turning before its first frame and
// the rotation stays exactly 0.
TEST_F(LumoraAnimationTest, RecipesThatDoNotStopCombineWithWhatRuns) {
    Node* floatsAndTurns = freshNode();
    LumoraAnimation::pombleFloatAnimationWithObject(floatsAndTurns);
    LumoraAnimation::pombleRotateAnimationWithObject(floatsAndTurns);
    Node* onlyFloats = freshNode();
    LumoraAnimation::pombleRotateAnimationWithObject(onlyFloats);
    LumoraAnimation::pombleFloatAnimationWithObject(onlyFloats);
    step(100, kDt);
    EXPECT_EQ(floatsAndTurns->numberOfRunningActions(), 2u);
    EXPECT_NE(floatsAndTurns->getRotation(), 0);
    EXPECT_EQ(onlyFloats->numberOfRunningActions(), 1u);
    EXPECT_EQ(onlyFloats->getRotation(), 0);
    EXPECT_GT(onlyFloats->getPositionY(), kStart.y);
}

// Shrinking takes 0.14 s here. The long wait afterwards shows that no leftover breathing brings
// the scale back up, and that a null callback is accepted.
TEST_F(LumoraAnimationTest, ScaleToZeroEndsTheBreathingForGood) {
    Node* button = freshNode();
    LumoraAnimation::pombleAnimationWithObject(button);
    step(30, kDt);
    LumoraAnimation::scaleToZeroWithObject(button, nullptr, 0);
    step(100, kDt);
    EXPECT_EQ(button->getScale(), 0);
    EXPECT_EQ(button->numberOfRunningActions(), 0u);
}

TEST_F(LumoraAnimationTest, EndlessPulseOfAClickStopsOnlyWhenTheBreathingReplacesIt) {
    Node* button = freshNode();
    LumoraAnimation::createAnim()->clickAnimationWithObject(button, nullptr);
    step(300, kDt);
    EXPECT_EQ(button->numberOfRunningActions(), 1u);
    EXPECT_GE(button->getScale(), 0.83f - 0.001f);
    EXPECT_LE(button->getScale(), 0.87f + 0.001f);
    // The lowest breathing scale is 0.95 and the highest pulse scale 0.87, so the bounds below
    // cannot both hold for one animation.
    LumoraAnimation::pombleAnimationWithObject(button);
    step(100, kDt);
    EXPECT_EQ(button->numberOfRunningActions(), 1u);
    EXPECT_GE(button->getScale(), 0.95f - 0.001f);
}

TEST_F(LumoraAnimationTest, ANodeOfNoneIsIgnored) {
    LumoraAnimation::pombleAnimationWithObject(nullptr);
    LumoraAnimation::jellyAnimationWithObject(nullptr, nullptr, 0);
    LumoraAnimation::createAnim()->clickAnimationWithObject(nullptr, nullptr);
    // Two frames give anything wrongly started on a null node the chance to run; getting past them
    // is the whole check.
    step(2, kDt);
    SUCCEED();
}

}  // namespace
