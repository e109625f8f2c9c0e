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
    static Recorder* create(float duration, std::vector<float>* seen) {
        auto* action = new Recorder();
        action->initWithDuration(duration);
        action->seen_ = seen;
        action->autorelease();
        return action;
    }
    void update(float progress) override {
        seen_->push_back(progress);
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
    step(1);
    EXPECT_EQ(b.size(), 1u);
}

TEST_F(ActionManagerTest, AnActionThatRemovesItsNodeIsSafe) {
    std::vector<float> seen;
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    Recorder* recorder = Recorder::create(1, &seen);
    recorder->onUpdate = [node] { node->removeFromParentAndCleanup(true); };
    node->runAction(recorder);
    Recorder* sibling = Recorder::create(1, &seen);
    node->runAction(sibling);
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
