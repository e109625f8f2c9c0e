/*
 * Checks the easing curves that wrap another action and bend its progress. One table lists the
 * curves with a way to build each and some reference points; it serves both a direct check of the
 * curve values and a run on a real node, which must land exactly on its target. The remaining
 * cases look at what a curve does to the action inside it, such as overshooting or jumping across
 * several members of a sequence, and at arguments that yield no action.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The builder takes the inner action as its argument, so the same entry can wrap a delay to read
// the bare curve or a move to drive a node.
struct CurveCase {
    const char* name;
    std::function<EaseAction*(ActionInterval*)> make;
    std::vector<std::pair<float, float>> points;  // progress -> eased progress
};

// Reference values worked out by hand from each curve's definition.
const std::vector<CurveCase>& curveCases() {
    // Built once and shared by the tests. EaseIn raises progress to the rate and EaseOut to its
    // inverse, so a rate below 1 swaps their usual characters: at 0.5 with rate 0.1, EaseIn gives
    // 0.5^0.1 = 0.933 and EaseOut 0.5^10 = 0.00098.
    static const std::vector<CurveCase> cases = {
        {"EaseIn 0.1: a fast start",
         [](ActionInterval* a) { return EaseIn::create(a, 0.1f); },
         {{0, 0}, {0.5f, 0.933033f}, {0.1f, 0.794328f}}},
        {"EaseOut 0.1: a slow start",
         [](ActionInterval* a) { return EaseOut::create(a, 0.1f); },
         {{0, 0}, {0.5f, 0.000976563f}, {0.9f, 0.348678f}}},
        {"EaseOut 0.35", [](ActionInterval* a) { return EaseOut::create(a, 0.35f); }, {{0.5f, 0.138011f}}},
        {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, {{0.5f, 0.25f}}},
        {"EaseInOut 2",
         [](ActionInterval* a) { return EaseInOut::create(a, 2); },
         {{0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}}},
        {"EaseExponentialIn",
         [](ActionInterval* a) { return EaseExponentialIn::create(a); },
         {{0, 0}, {0.5f, 0.03125f}, {0.9f, 0.5f}}},
        {"EaseExponentialOut",
         [](ActionInterval* a) { return EaseExponentialOut::create(a); },
         {{0, 0}, {0.1f, 0.5f}, {0.5f, 0.96875f}}},
        {"EaseExponentialInOut",
         [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
         {{0, 0}, {0.25f, 0.015625f}, {0.5f, 0.5f}, {0.75f, 0.984375f}}},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, {{0, 0}, {0.5f, 0.292893f}}},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, {{0, 0}, {0.5f, 0.707107f}}},
        {"EaseBackIn dips below the start",
         [](ActionInterval* a) { return EaseBackIn::create(a); },
         {{0, 0}, {0.5f, -0.0876975f}}},
        {"EaseBackOut goes past the end",
         [](ActionInterval* a) { return EaseBackOut::create(a); },
         {{0, 0}, {0.5f, 1.0876975f}}},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, {{0, 0}, {0.5f, 1.015625f}}},
        {"EaseBounceOut",
         [](ActionInterval* a) { return EaseBounceOut::create(a); },
         {{0, 0}, {0.2f, 0.3025f}, {0.5f, 0.765625f}, {0.8f, 0.94f}}},
    };
    return cases;
}

class EaseTest : public testing_support::EngineFixture {};

TEST_F(EaseTest, CurvesPassThroughTheirReferencePoints) {
    for (const CurveCase& c : curveCases()) {
        SCOPED_TRACE(c.name);
        // The delay only fills the place of the inner action. The curve is asked directly, so no
        // node or pass is involved.
        EaseAction* ease = c.make(DelayTime::create(1));
        for (auto [t, expected] : c.points) EXPECT_NEAR(ease->ease(t), expected, 1e-5) << "at " << t;
    }
}

TEST_F(EaseTest, EveryCurveDrivesItsActionExactlyToTheEnd) {
    for (const CurveCase& c : curveCases()) {
        SCOPED_TRACE(c.name);
        Scene* scene = runScene();
        Node* node = Node::create();
        scene->addChild(node);
        // None of these start and target coordinates has an exact binary form, so start plus
        // distance could miss the target by a rounding error. The comparison after the last pass
        // is exact and allows no such miss.
        node->setPosition(0.3f, 1.1f);
        node->runAction(c.make(MoveTo::create(0.2f, {0.1f, 3.3f})));
        step(12);
        EXPECT_EQ(node->getPosition(), Vec2(0.1f, 3.3f));
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        node->removeFromParent();
    }
}

TEST_F(EaseTest, EasedRiseFollowsTheCurveOverTheFrames) {
    // The "jump up" recipe: a rise of one height in 0.2 s with a fast start.
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(EaseIn::create(MoveBy::create(0.2f, {0, 100}), 0.1f));
    // Halfway through the 0.2 s, the rise stands at 100 x 0.5^0.1 = 93.3.
    step(6);
    EXPECT_NEAR(node->getPositionY(), 93.3033f, 1e-3);
    step(6);
    EXPECT_EQ(node->getPositionY(), 100);
}

TEST_F(EaseTest, OvershootingCurveCarriesTheNodePastTheEndAndBack) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->setScale(0);
    node->runAction(EaseBackOut::create(ScaleTo::create(0.2f, 1)));
    // At half time the curve is at about 1.088, and starting from scale 0 that is the scale
    // itself, so a value above 1.05 shows the overshoot.
    step(6);
    EXPECT_GT(node->getScaleX(), 1.05f);
    step(6);
    EXPECT_EQ(node->getScaleX(), 1);
}

TEST_F(EaseTest, EaseAroundASequenceRunsEachMemberOnce) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    auto count = [&calls] { ++calls; };
    // The curve creeps and then rushes: it reaches 0.5, where the middle call sits, only at
    // progress 0.9. The second half of the sequence is therefore crossed in the last two of twelve
    // passes, and each call must still run exactly once.
    node->runAction(EaseExponentialIn::create(
        Sequence::create({CallFunc::create(count), MoveBy::create(0.1f, {10, 0}), CallFunc::create(count),
                          MoveBy::create(0.1f, {10, 0}), CallFunc::create(count)})));
    step(12);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getPositionX(), 20);
}

TEST_F(EaseTest, CurvesThatCannotBeBuiltAreRefused) {
    // A missing inner action, or a zero as the second argument, gives null instead of an action,
    // so the result has to be checked before it is run.
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseOut::create(DelayTime::create(1), 0), nullptr);
    EXPECT_EQ(EaseElasticOut::create(DelayTime::create(1), 0), nullptr);
}

}  // namespace
