/*
 * Checks how running actions are stepped along with their nodes: the progress they report, when
 * they finish, and what stops or holds them back. The probe actions write each update into a
 * vector owned by the test, so the length and order of that vector show which actions ran in which
 * pass. Nothing is recorded by runAction itself; entries appear once the fixture's step() drives a
 * pass. The cases cover pausing, nodes off stage, removal in the middle of an update and the order
 * between nodes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Records the progress it was updated with.
class Recorder : public ActionInterval {
public:
    // The vector is held by plain pointer, so it has to outlive the action. The action is
    // autoreleased, so the caller has nothing to release.
    static Recorder* create(float duration, std::vector<float>* seen) {
        auto* action = new Recorder();
        action->initWithDuration(duration);
        action->seen_ = seen;
        action->autorelease();
        return action;
    }
    void update(float progress) override {
        seen_->push_back(progress);
        // The callback runs after the progress is stored, so a pass is recorded even when the
        // callback tears the node down.
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;

private:
    std::vector<float>* seen_ = nullptr;
};

class ActionManagerTest : public testing_support::EngineFixture {};

TEST_F(ActionManagerTest, ProgressAddsUpFromTheFirstStepAndEndsAtOne) {
    std::vector<float> seen;
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(Recorder::create(0.05f, &seen));
    // A default step is 1/60 s, so 0.05 s takes three passes. The fourth shows that a finished
    // action gets no further update.
    step(4);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 1.0f / 3, 1e-4);
    EXPECT_NEAR(seen[1], 2.0f / 3, 1e-4);
    EXPECT_FLOAT_EQ(seen[2], 1.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ZeroDurationCompletesOnTheNextPass) {
    std::vector<float> seen;
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(Recorder::create(0, &seen));
    EXPECT_TRUE(seen.empty());
    // With no length to divide by, the single update goes straight to 1.
    step();
    EXPECT_EQ(seen, (std::vector<float>{1.0f}));
}

TEST_F(ActionManagerTest, StopByTagAndPauseWithTheNode) {
    std::vector<float> a, b;
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    Action* tagged = node->runAction(Recorder::create(1, &a));
    tagged->setTag(3);
    node->runAction(Recorder::create(1, &b));
    EXPECT_EQ(node->getActionByTag(3), tagged);
    node->stopActionByTag(3);
    node->pauseSchedulerAndActions();
    step(3);
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(b.empty());
    node->resumeSchedulerAndActions();
    // The three paused passes are not caught up: one pass after resuming gives exactly one entry.
    step(1);
    EXPECT_EQ(b.size(), 1u);
}

TEST_F(ActionManagerTest, AnActionThatRemovesItsNodeIsSafe) {
    std::vector<float> seen;
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    Recorder* recorder = Recorder::create(1, &seen);
    // The removal happens while the action's own update is on the stack, so the stepping code must
    // cope with its list changing and the action must stay valid until update returns.
    recorder->onUpdate = [node] { node->removeFromParentAndCleanup(true); };
    node->runAction(recorder);
    Recorder* sibling = Recorder::create(1, &seen);
    node->runAction(sibling);
    // Taken once both actions exist, so a lower count later means that objects were let go during
    // the passes.
    long live = Ref::liveCount();
    step(3);
    EXPECT_EQ(seen.size(), 1u);  // the second action was stopped by the clean-up
    // Only builds that count live objects can show the balance.
    if (Ref::countsLiveObjects()) {
        EXPECT_LT(Ref::liveCount(), live);
    }
}

TEST_F(ActionManagerTest, ActionsOfANodeOffStageWaitUntilItEnters) {
    std::vector<float> seen;
    Node* node = Node::create();
    node->runAction(Recorder::create(1, &seen));
    step(2);
    EXPECT_TRUE(seen.empty());
    runScene()->addChild(node);
    step(1);
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace

namespace {

// Each node's action records the node's tag when it steps.
class TagRecorder : public ActionInterval {
public:
    static TagRecorder* create(std::vector<int>* order) {
        auto* action = new TagRecorder();
        // At 100 s no action can finish during the test, so a tag drops out only because its node
        // left or was stopped.
        action->initWithDuration(100);
        action->order_ = order;
        action->autorelease();
        return action;
    }
    void update(float) override { order_->push_back(getTarget()->getTag()); }

private:
    std::vector<int>* order_ = nullptr;
};

TEST_F(ActionManagerTest, NodesStepInTheOrderTheyGotActionsWhileManyLeaveOneByOne) {
    std::vector<int> order;
    Scene* scene = runScene();
    std::vector<Node*> nodes;
    for (int i = 0; i < 10; ++i) {
        Node* node = Node::create();
        scene->addChild(node, 0, i);
        node->runAction(TagRecorder::create(&order));
        nodes.push_back(node);
    }
    step();
    // Most leave one at a time, as the rows of a list torn down do; two more come.
    for (int i : {0, 2, 3, 5, 6, 8}) scene->removeChild(nodes[static_cast<std::size_t>(i)], true);
    for (int tag : {10, 11}) {
        Node* node = Node::create();
        scene->addChild(node, 0, tag);
        node->runAction(TagRecorder::create(&order));
    }
    // This removal comes after the two arrivals, so slots are given up both before and after new
    // ones are added. Of tags 0 to 9, only 4, 7 and 9 remain, followed by 10 and 11.
    scene->removeChild(nodes[1], true);
    order.clear();
    step();
    EXPECT_EQ(order, (std::vector<int>{4, 7, 9, 10, 11}));
    // A node that comes back gets one slot, at the end.
    nodes[4]->stopAllActions();
    nodes[4]->runAction(TagRecorder::create(&order));
    order.clear();
    step();
    EXPECT_EQ(order, (std::vector<int>{7, 9, 10, 11, 4}));
}

}  // namespace
