/*
 * Checks actions built from other actions: sequences, spawns, repeats and their reverses. The
 * fixture puts one node on a running scene, and marker calls log their name together with the
 * node's scale at that moment, so the tests can tell both the order of members and what state each
 * one found. Most expectations are counted in passes of 1/60 s, six of them to 0.1 s. Much of what
 * is checked concerns the borders between members: time left over by one goes to the next, and
 * members without length still run in their place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CompositeActionTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Scene* scene = runScene();
        // The scene keeps the node alive; the member is only a plain pointer to it.
        node = Node::create();
        scene->addChild(node);
    }

    // A call that writes its name into the log, with what the node looked like then.
    CallFunc* mark(const std::string& name) {
        // The name is copied into the call, but the fixture and its node are reached through this
        // when the call runs, so the scale is the one at that moment.
        return CallFunc::create([this, name] {
            calls.push_back(name);
            scalesSeen.push_back(node->getScaleX());
        });
    }

    Node* node = nullptr;
    std::vector<std::string> calls;
    std::vector<float> scalesSeen;
};

using Calls = std::vector<std::string>;

TEST_F(CompositeActionTest, SequenceRunsInstantAndZeroLengthMembersOnceEachInOrder) {
    node->runAction(Sequence::create({mark("a"), ScaleTo::create(0, 0.5f), mark("b"), MoveBy::create(0.1f, {60, 0}),
                                      mark("c"), DelayTime::create(0), mark("d"), ScaleTo::create(0, 2), mark("e")}));
    // The move covers 60 units in six passes, so it stands at 10 after the first. The members
    // ahead of it have no length and take none of that time.
    step(1);
    EXPECT_EQ(calls, (Calls{"a", "b"}));
    EXPECT_EQ(scalesSeen, (std::vector<float>{1, 0.5f}));  // the zero-length scale ran between them
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    // Five passes in, the move is still short of its end, so nothing behind it may have run.
    step(4);
    EXPECT_EQ(calls.size(), 2u);
    step(1);  // 0.1 s: the move ends and everything after it runs in the same step
    EXPECT_EQ(calls, (Calls{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(scalesSeen.back(), 2);
    EXPECT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // More passes after the end must not run any call a second time.
    step(10);
    EXPECT_EQ(calls.size(), 5u);
}

TEST_F(CompositeActionTest, OneLongStepRunsEveryMemberItCoversInOrder) {
    node->runAction(Sequence::create({MoveBy::create(0.1f, {10, 0}), mark("a"), MoveBy::create(0.2f, {0, 10}),
                                      mark("b"), DelayTime::create(0.3f), mark("c")}));
    // The first move uses 0.1 s and the remaining 0.05 s goes to the second, a quarter of its 0.2
    // s: 2.5 of 10 units.
    step(1, 0.15f);
    EXPECT_EQ(calls, (Calls{"a"}));
    EXPECT_NEAR(node->getPositionY(), 2.5f, 1e-3);
    step(1, 5);
    EXPECT_EQ(calls, (Calls{"a", "b", "c"}));
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

TEST_F(CompositeActionTest, SequenceOfNothingButCallsRunsThemAllOnTheFirstStep) {
    // A null member is skipped and does not end the list, and a nested sequence runs its calls in
    // its own place.
    node->runAction(Sequence::create({mark("a"), nullptr, Sequence::create({mark("b"), mark("c")}), mark("d")}));
    EXPECT_TRUE(calls.empty());
    step(1);
    EXPECT_EQ(calls, (Calls{"a", "b", "c", "d"}));
}

TEST_F(CompositeActionTest, SequenceMemberStartsFromTheStateItFindsWhenItsTurnComes) {
    // Breathing: the second scale starts where the first one left the node.
    node->runAction(Sequence::create({ScaleTo::create(0.5f, 1.2f), ScaleTo::create(0.5f, 0.8f)}));
    // 45 passes are 0.75 s: the first scale has reached 1.2, and the second is halfway from there
    // to 0.8, at 1.0. Had it taken its start from the beginning, at scale 1, it would show 0.9.
    step(45);
    EXPECT_NEAR(node->getScaleX(), 1.0f, 1e-4);
}

TEST_F(CompositeActionTest, SpawnLastsAsLongAsItsLongestMember) {
    node->runAction(Spawn::create({MoveBy::create(0.5f, {100, 0}), FadeTo::create(0.25f, 0), mark("a")}));
    step(1);
    EXPECT_EQ(calls, (Calls{"a"}));
    // Fifteen passes in all, 0.25 s: the fade is complete while the move is only halfway. The
    // spawn itself goes on until pass 30.
    step(14);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    step(14);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    step(1);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CompositeActionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    int count = 0;
    node->runAction(
        Repeat::create(Sequence::create({MoveBy::create(0.1f, {10, 0}), CallFunc::create([&count] { ++count; })}), 3));
    // Each round is six passes, so twelve finish two rounds and the next six the third and last.
    step(12);
    EXPECT_EQ(count, 2);
    step(6);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    step(12);
    EXPECT_EQ(count, 3);

    Node* other = Node::create();
    node->getParent()->addChild(other);
    // Rounds without length do not wait for the next pass: all four run in one step, taking the
    // count from 3 to 7.
    other->runAction(Repeat::create(CallFunc::create([&count] { ++count; }), 4));
    step(1);
    EXPECT_EQ(count, 7);
}

TEST_F(CompositeActionTest, EachRoundRestartsItsMembersFromScratch) {
    // Pop in from half size, twice: each round snaps back to 0.5 and grows again.
    node->runAction(Repeat::create(Sequence::create({ScaleTo::create(0, 0.5f), ScaleTo::create(0.2f, 1)}), 2));
    // Eleven of the twelve passes of the growing scale give 0.5 + 0.5 x 11/12, one twelfth of the
    // way short of full size.
    step(11);
    EXPECT_NEAR(node->getScaleX(), 1 - 0.5f / 12, 1e-4);
    step(1);  // the second round begins at this very moment, with its snap
    EXPECT_EQ(node->getScaleX(), 0.5f);
    step(6);
    EXPECT_NEAR(node->getScaleX(), 0.75f, 1e-4);
    step(6);
    EXPECT_EQ(node->getScaleX(), 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, RepeatForeverNeverFinishesAndKeepsItsRhythm) {
    int count = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.1f, {10, 0}), CallFunc::create([&count] { ++count; })})));
    // 600 passes are 10 s, or 100 rounds of 0.1 s. Any time lost at the border between rounds
    // would add up here and show in both count and position.
    step(600);
    EXPECT_EQ(count, 100);
    EXPECT_NEAR(node->getPositionX(), 1000, 1e-2);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    // Frame times that do not divide the round: the time left over carries into the next.
    step(4, 0.25f);
    // Each step of 0.25 s covers two and a half rounds, so the four together add exactly ten.
    EXPECT_EQ(count, 110);
    EXPECT_NEAR(node->getPositionX(), 1100, 1e-2);
}

TEST_F(CompositeActionTest, EndlessRoundOfNoLengthRunsOncePerPass) {
    int count = 0;
    // A round that uses up no time could repeat without end inside one step, so it is limited to
    // one round a pass.
    node->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&count] { ++count; })})));
    step(5);
    EXPECT_EQ(count, 5);
}

TEST_F(CompositeActionTest, ReverseUndoesTheMoveTurnScaleAndFade) {
    struct Case {
        const char* name;
        // A plain function pointer, which a lambda without captures converts to only if its return
        // type matches exactly. That is why each entry casts its action to FiniteTimeAction.
        FiniteTimeAction* (*make)();
    };
    const Case cases[] = {
        {"MoveBy",
         [] {
             return static_cast<FiniteTimeAction*>(MoveBy::create(0.2f, {30, -40}));
         }},
        {"ScaleBy", [] { return static_cast<FiniteTimeAction*>(ScaleBy::create(0.1f, 1.1f, 0.9f)); }},
        {"RotateBy", [] { return static_cast<FiniteTimeAction*>(RotateBy::create(0.2f, 90)); }},
        {"TintBy", [] { return static_cast<FiniteTimeAction*>(TintBy::create(0.2f, -50, -60, -70)); }},
        {"JumpBy",
         [] {
             return static_cast<FiniteTimeAction*>(JumpBy::create(0.2f, {40, 5}, 20, 2));
         }},
        {"BezierBy",
         [] {
             return static_cast<FiniteTimeAction*>(BezierBy::create(0.2f, {{5, 50}, {40, 60}, {30, 0}}));
         }},
        {"Sequence",
         [] {
             return static_cast<FiniteTimeAction*>(
                 Sequence::create({MoveBy::create(0.1f, {10, 0}), DelayTime::create(0.1f), ScaleBy::create(0.1f, 2)}));
         }},
        {"Spawn",
         [] {
             return static_cast<FiniteTimeAction*>(
                 Spawn::create({MoveBy::create(0.3f, {0, 30}), ScaleBy::create(0.1f, 3), FadeOut::create(0.2f)}));
         }},
        {"Repeat", [] { return static_cast<FiniteTimeAction*>(Repeat::create(RotateBy::create(0.1f, 45), 3)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The node is shared by all cases, so its state is set anew for each. Values such as
        // position 100 and rotation 10 make a reverse that returns to the defaults fail.
        node->setPosition(100, 100);
        node->setScale(1);
        node->setRotation(10);
        node->setColor({200, 200, 200});
        node->setOpacity(255);
        FiniteTimeAction* forward = c.make();
        FiniteTimeAction* back = forward->reverse();
        ASSERT_NE(back, nullptr);
        EXPECT_FLOAT_EQ(back->getDuration(), forward->getDuration());
        node->runAction(Sequence::create({forward, back}));
        // The longest entries last 0.3 s each way, 36 passes, so 40 are enough for every case.
        step(40);
        ASSERT_EQ(node->numberOfRunningActions(), 0u);
        EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
        EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
        EXPECT_NEAR(node->getScaleX(), 1, 1e-5);
        EXPECT_NEAR(node->getScaleY(), 1, 1e-5);
        EXPECT_NEAR(node->getRotation(), 10, 1e-3);
        EXPECT_EQ(node->getColor(), Color3B(200, 200, 200));
    }
}

TEST_F(CompositeActionTest, ReversedSequenceRunsItsMembersBackwards) {
    FiniteTimeAction* forward = Sequence::create({MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {0, 10})});
    node->runAction(forward->reverse());
    // Reversing turns round both the order of the members and the direction of each move.
    step(6);
    EXPECT_EQ(node->getPosition(), Vec2(0, -10));  // the vertical move came first
    step(6);
    EXPECT_EQ(node->getPosition(), Vec2(-10, -10));
}

TEST_F(CompositeActionTest, ReversedSpawnEndsItsShorterMembersTogether) {
    node->runAction(Spawn::create({MoveBy::create(0.5f, {0, 50}), ScaleBy::create(0.25f, 2)})->reverse());
    // After 0.25 of 0.5 s the move is halfway to -50. The 0.25 s scale is held back until now, so
    // that it ends with the move, as the mirror image of both starting together.
    step(15);
    EXPECT_NEAR(node->getScaleX(), 1, 1e-5) << "the shorter member waits for its turn";
    EXPECT_NEAR(node->getPositionY(), -25, 1e-3);
    step(15);
    EXPECT_NEAR(node->getScaleX(), 0.5f, 1e-5);
}

TEST_F(CompositeActionTest, FadesDelayAndCallsReverseToTheirCounterparts) {
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(0.3f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(0.3f)->reverse()), nullptr);
    EXPECT_FLOAT_EQ(DelayTime::create(0.7f)->reverse()->getDuration(), 0.7f);
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    // MoveTo knows where to go but not where it came from, so reverse() gives null. Callers have
    // to check for that before using the result.
    EXPECT_EQ(MoveTo::create(1, {})->reverse(), nullptr);
    EXPECT_EQ(Sequence::create({MoveBy::create(1, {}), MoveTo::create(1, {})})->reverse(), nullptr)
        << "a member without a reverse leaves the whole without one";

    node->runAction(Sequence::create({mark("a"), DelayTime::create(0.1f)})->reverse());
    // A call is its own counterpart and still runs when reversed. It now stands behind the delay,
    // so it comes on the sixth pass.
    step(6);
    EXPECT_EQ(calls, (Calls{"a"}));
}

}  // namespace
