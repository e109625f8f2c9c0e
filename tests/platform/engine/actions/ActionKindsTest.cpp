/*
 * Checks what actions do to a node over time, in steps of 1/60 s unless a test gives another. A
 * table holds, for each kind, a starting state, the action, its length in frames and the changes
 * expected half way and at the end. One test walks the table and compares full snapshots of the
 * node, so a property changed without being listed fails too. The other tests cover exact end
 * values, moves that add up, a blink stopped early and an endless turn.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Everything an action may change on a node, so a case also proves what it leaves alone.
struct NodeState {
    float x, y, scaleX, scaleY, rotation;
    int opacity, r, g, b;
    bool visible;

    // Copies the values, so a snapshot taken before the action stays as it was while the node
    // changes.
    static NodeState of(const Node* node) {
        return {node->getPositionX(), node->getPositionY(), node->getScaleX(),  node->getScaleY(),  node->getRotation(),
                node->getOpacity(),   node->getColor().r,   node->getColor().g, node->getColor().b, node->isVisible()};
    }
};

// Positions and angles may differ by 1e-3 and scales by 1e-5, because they add up in floats.
// Opacity and colour are whole numbers and must match exactly.
void expectState(const NodeState& actual, const NodeState& expected, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.scaleX, expected.scaleX, 1e-5);
    EXPECT_NEAR(actual.scaleY, expected.scaleY, 1e-5);
    EXPECT_NEAR(actual.rotation, expected.rotation, 1e-3);
    EXPECT_EQ(actual.opacity, expected.opacity);
    EXPECT_EQ(actual.r, expected.r);
    EXPECT_EQ(actual.g, expected.g);
    EXPECT_EQ(actual.b, expected.b);
    EXPECT_EQ(actual.visible, expected.visible);
}

using Change = std::function<void(NodeState&)>;

// The expected states are given as changes to the state before the action. A null change means the
// node must look as it did at the start, as for DelayTime.
struct KindCase {
    const char* name;
    std::function<void(Node*)> prepare;  // the node's state before the action
    std::function<Action*()> make;
    int frames;     // whole length in 1/60 s steps (0: instant)
    Change atHalf;  // expected change after frames / 2 steps
    Change atEnd;   // expected change once finished
};

void none(Node*) {}

// Durations are whole numbers of frames; the first step already counts, so after half the
// frames the progress is exactly one half.
const std::vector<KindCase>& kindCases() {
    // Some rows rest on a rule. Turning from 350 to 10 goes 20 degrees forward, so half way is
    // 360, yet the end reads 10. A fade between 0 and 255 passes 127.5, expected as 128. ScaleBy
    // multiplies, so a scale of 2 doubled goes through 3 to 4.
    static const std::vector<KindCase> cases = {
        {"MoveBy", [](Node* n) { n->setPosition(10, 20); },
         [] {
             // Half of the offset is (50, -20), which takes the node from (10, 20) to (60, 0).
             return MoveBy::create(0.5f, {100, -40});
         },
         30, [](NodeState& s) { s.x = 60, s.y = 0; }, [](NodeState& s) { s.x = 110, s.y = -20; }},
        {"MoveTo", [](Node* n) { n->setPosition(0.1f, 0); },
         [] {
             // The target is absolute, so x runs from 0.1 to 0.3 and is 0.2 half way.
             return MoveTo::create(0.5f, {0.3f, 100});
         },
         30, [](NodeState& s) { s.x = 0.2f, s.y = 50; }, [](NodeState& s) { s.x = 0.3f, s.y = 100; }},
        {"ScaleTo uniform", none, [] { return ScaleTo::create(0.5f, 2); }, 30,
         [](NodeState& s) { s.scaleX = s.scaleY = 1.5f; }, [](NodeState& s) { s.scaleX = s.scaleY = 2; }},
        {"ScaleTo x and y", none, [] { return ScaleTo::create(0.1f, 1.1f, 0.9f); }, 6,
         [](NodeState& s) { s.scaleX = 1.05f, s.scaleY = 0.95f; },
         [](NodeState& s) { s.scaleX = 1.1f, s.scaleY = 0.9f; }},
        {"ScaleTo at once", none, [] { return ScaleTo::create(0, 0.8f); }, 0, nullptr,
         [](NodeState& s) { s.scaleX = s.scaleY = 0.8f; }},
        {"ScaleBy", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(0.5f, 2, 0.5f); }, 30,
         [](NodeState& s) { s.scaleX = 3, s.scaleY = 1.5f; }, [](NodeState& s) { s.scaleX = 4, s.scaleY = 1; }},
        {"RotateTo", none, [] { return RotateTo::create(0.5f, 90); }, 30, [](NodeState& s) { s.rotation = 45; },
         [](NodeState& s) { s.rotation = 90; }},
        {"RotateTo the short way", [](Node* n) { n->setRotation(350); }, [] { return RotateTo::create(0.5f, 10); }, 30,
         [](NodeState& s) { s.rotation = 360; }, [](NodeState& s) { s.rotation = 10; }},
        {"RotateBy", [](Node* n) { n->setRotation(30); }, [] { return RotateBy::create(0.5f, 360); }, 30,
         [](NodeState& s) { s.rotation = 210; }, [](NodeState& s) { s.rotation = 390; }},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.5f); }, 30,
         [](NodeState& s) { s.opacity = 128; }, [](NodeState& s) { s.opacity = 255; }},
        {"FadeOut", none, [] { return FadeOut::create(0.5f); }, 30, [](NodeState& s) { s.opacity = 128; },
         [](NodeState& s) { s.opacity = 0; }},
        {"FadeTo", [](Node* n) { n->setOpacity(50); }, [] { return FadeTo::create(0.7f, 150); }, 42,
         [](NodeState& s) { s.opacity = 100; }, [](NodeState& s) { s.opacity = 150; }},
        {"TintTo", none, [] { return TintTo::create(0.5f, 155, 155, 155); }, 30,
         [](NodeState& s) { s.r = s.g = s.b = 205; }, [](NodeState& s) { s.r = s.g = s.b = 155; }},
        {"TintBy stops at the channel's ends",
         [](Node* n) {
             // Green would reach 300 and stops at 255. Half way it is 250, still below the limit,
             // so the midpoint shows the plain sum.
             n->setColor({200, 200, 200});
         },
         [] { return TintBy::create(0.5f, -100, 100, 0); }, 30, [](NodeState& s) { s.r = 150, s.g = 250; },
         [](NodeState& s) { s.r = 100, s.g = 255; }},
        {"Blink ends as visible as it began", none, [] { return Blink::create(1, 2); }, 60,
         [](NodeState& s) { s.visible = false; }, nullptr},
        {"DelayTime", none, [] { return DelayTime::create(0.5f); }, 30, nullptr, nullptr},
        {"JumpBy", none,
         [] {
             // A single jump is at its full height of 50 half way and back on the ground at the
             // end.
             return JumpBy::create(0.5f, {100, 0}, 50, 1);
         },
         30, [](NodeState& s) { s.x = 50, s.y = 50; }, [](NodeState& s) { s.x = 100; }},
        {"JumpTo", [](Node* n) { n->setPosition(20, 0); },
         [] {
             // With two jumps the midpoint is the landing between them. Only the straight way
             // counts there, half of it from (20, 0) to (120, 20), which is (70, 10).
             return JumpTo::create(0.5f, {120, 20}, 50, 2);
         },
         30, [](NodeState& s) { s.x = 70, s.y = 10; }, [](NodeState& s) { s.x = 120, s.y = 20; }},
        {"BezierBy", [](Node* n) { n->setPosition(10, 10); },
         [] {
             // The points are offsets from the start. At one half a cubic curve weighs its four
             // points 1/8, 3/8, 3/8 and 1/8, giving an offset of (50, 75) and so (60, 85).
             return BezierBy::create(0.5f, {{0, 100}, {100, 100}, {100, 0}});
         },
         30, [](NodeState& s) { s.x = 60, s.y = 85; }, [](NodeState& s) { s.x = 110, s.y = 10; }},
        {"BezierTo", [](Node* n) { n->setPosition(100, 0); },
         [] {
             // These points are absolute. From (100, 0) the same weights give x = 12.5 + 37.5 + 75
             // + 25 = 150 and y = 75.
             return BezierTo::create(0.5f, {{100, 100}, {200, 100}, {200, 0}});
         },
         30, [](NodeState& s) { s.x = 150, s.y = 75; }, [](NodeState& s) { s.x = 200, s.y = 0; }},
        {"Show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); }, 0, nullptr,
         [](NodeState& s) { s.visible = true; }},
        {"Hide", none, [] { return Hide::create(); }, 0, nullptr, [](NodeState& s) { s.visible = false; }},
        {"ToggleVisibility", none, [] { return ToggleVisibility::create(); }, 0, nullptr,
         [](NodeState& s) { s.visible = false; }},
        {"Place", none,
         [] {
             return Place::create({-12, 34});
         },
         0, nullptr, [](NodeState& s) { s.x = -12, s.y = 34; }},
        {"Speed doubles the pace", none,
         [] {
             // One second at double speed takes half a second, hence 30 frames and not 60.
             return Speed::create(MoveBy::create(1, {60, 0}), 2);
         },
         30, [](NodeState& s) { s.x = 30; }, [](NodeState& s) { s.x = 60; }},
    };
    return cases;
}

class ActionKindsTest : public testing_support::EngineFixture {};

TEST_F(ActionKindsTest, EachKindPassesItsMidPointAndEndsOnItsEndState) {
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.name);
        // A new scene and node for each row keep one kind's result out of the next.
        Scene* scene = runScene();
        Node* node = Node::create();
        scene->addChild(node);
        c.prepare(node);
        // Taken after prepare and before the action starts, since the expected states are built
        // from it.
        const NodeState before = NodeState::of(node);
        node->runAction(c.make());

        // For 30 frames this steps 15, then 14, and the action must still be running. The last
        // step below is the 30th and must finish it, so a length wrong by one frame in either
        // direction is caught.
        const int half = c.frames / 2;
        if (c.frames > 0) {
            step(half);
            NodeState expected = before;
            if (c.atHalf) c.atHalf(expected);
            expectState(NodeState::of(node), expected, "half way");
            step(c.frames - half - 1);
            EXPECT_EQ(node->numberOfRunningActions(), 1u) << "finished a frame early";
        }
        // An instant kind gets just this one step.
        step(1);
        NodeState expected = before;
        if (c.atEnd) c.atEnd(expected);
        expectState(NodeState::of(node), expected, "at the end");
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        node->removeFromParent();
    }
}

TEST_F(ActionKindsTest, TimedKindsLandExactlyOnTheirTargets) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    // Pairs where start + (end - start) * 1 misses the end by a float step.
    node->setPosition(0.3f, 1.1f);
    node->setScale(1.1f);
    node->runAction(Spawn::create({MoveTo::create(0.35f, {0.1f, 3.3f}), ScaleTo::create(0.35f, 0.35f)}));
    // The actions last 21 frames. The steps left over show that the end values also stay put.
    step(30);
    // Compared without a tolerance, because landing close to the target is not enough here.
    EXPECT_EQ(node->getPosition(), Vec2(0.1f, 3.3f));
    EXPECT_EQ(node->getScaleX(), 0.35f);
    EXPECT_EQ(node->getScaleY(), 0.35f);
}

TEST_F(ActionKindsTest, MovesAddUpWithOtherMovesOfTheSameNode) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(0.5f, {100, 0}));
    node->runAction(MoveBy::create(0.5f, {0, 40}));
    step(15);
    // Pushes the node aside in the middle of both moves. Each move adds its own share per step, so
    // the push survives: 50 + 1000 + 50 = 1100.
    node->setPosition(node->getPositionX() + 1000, node->getPositionY());
    step(15);
    EXPECT_NEAR(node->getPositionX(), 1100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 40, 1e-3);
}

TEST_F(ActionKindsTest, BlinkStoppedEarlyPutsTheVisibilityBack) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    // Four blinks in one second take a quarter second each, so three frames later the first has
    // the node hidden. The tag is set on the action that runAction() hands back.
    node->runAction(Blink::create(1, 4))->setTag(5);
    step(3);
    ASSERT_FALSE(node->isVisible());
    node->stopActionByTag(5);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionKindsTest, EndlessSpinKeepsItsAngleSmall) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(RepeatForever::create(RotateBy::create(4, 360)));
    // These are 3600 seconds, or 900 turns of four seconds. Without wrapping, the angle would have
    // grown to 324000 degrees, where a float is much coarser.
    step(60 * 60 * 10, 0.1f);  // an hour of turns in coarse steps
    EXPECT_GE(node->getRotation(), 0);
    EXPECT_LE(node->getRotation(), 360);
}

}  // namespace
