/*
 * Checks how long actions, their nodes and the objects they call stay alive, and what happens when
 * any of them ends early. A listener writes its calls and its own destruction into one log, so a
 * single comparison shows both what ran and when the object was freed. The tests step time by hand
 * and remove nodes or stop actions between steps or from inside a running action. Later ones
 * change the set of actions while a pass goes through it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A screen-like object the calls are made on; records its calls and its own end.
class Listener : public Node {
public:
    // The log belongs to the test and must outlive the listener, whose destructor still writes to
    // it.
    static Listener* create(std::vector<int>* log) {
        auto* listener = createAutoreleased<Listener>();
        listener->setLog(log);
        return listener;
    }
    void setLog(std::vector<int>* log) { log_ = log; }
    ~Listener() override {
        // The entry -1 marks the end of the object, apart from the tags the calls write.
        if (log_) log_->push_back(-1);
    }
    void plain() { log_->push_back(0); }
    void withNode(Node* node) { log_->push_back(node ? node->getTag() : -2); }
    // Adds the tag and the number behind the pointer, so one entry proves that both arrived: 7 +
    // 100 = 107.
    void withData(Node* node, void* data) { log_->push_back(node->getTag() + *static_cast<int*>(data)); }

private:
    std::vector<int>* log_ = nullptr;
};

// A subclass, so the calls go through member pointers of its base class.
class BusyListener : public Listener {};

class ActionLifetimeTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
        node = Node::create();
        node->setTag(7);
        scene->addChild(node);
    }

    Scene* scene = nullptr;
    Node* node = nullptr;
    std::vector<int> log;
    int count = 0;
};

TEST_F(ActionLifetimeTest, CallKeepsItsObjectAliveUntilTheActionEnds) {
    Listener* listener = Listener::create(&log);
    // Holds the listener as an owner would, until the release below leaves the action as its
    // holder.
    listener->retain();
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create(listener, &Listener::plain)}));
    listener->release();  // the screen goes away; only the call still holds it
    // Three frames are half of the 0.1 second delay, so nothing may be called yet.
    step(3);
    EXPECT_TRUE(log.empty());
    step(3);
    EXPECT_EQ(log, (std::vector<int>{0, -1}));  // called, then freed with the finished action
}

TEST_F(ActionLifetimeTest, CallsPassTheNodeAndTheData) {
    Listener* listener = Listener::create(&log);
    int extra = 100;
    // Only the address of the number is passed, so it must live until the step has run. The three
    // calls are instant and all run in that one step.
    node->runAction(Sequence::create({CallFuncN::create(listener, &Listener::withNode),
                                      CallFuncND::create(listener, &Listener::withData, &extra),
                                      CallFuncN::create([this](Node* n) { log.push_back(n->getTag() * 10); })}));
    step(1);
    EXPECT_EQ(log, (std::vector<int>{7, 107, 70, -1}));  // the last holder of the listener was the action
}

TEST_F(ActionLifetimeTest, CallsOnMembersOfABaseClassAndRefusedCalls) {
    auto* busy = createAutoreleased<BusyListener>();
    busy->setLog(&log);
    scene->addChild(busy);
    // The second call takes the listener out of the scene while the action still holds it. It is
    // freed only when the sequence ends, so -1 comes last.
    node->runAction(Sequence::create(
        {CallFuncN::create(busy, &Listener::withNode), CallFunc::create(busy, &Node::removeFromParent)}));
    const std::size_t children = scene->getChildrenCount();
    step(1);
    EXPECT_EQ(log, (std::vector<int>{7, -1}));
    EXPECT_EQ(scene->getChildrenCount(), children - 1);
    // A call without a target or function is refused with null. Sequence leaves such an entry out,
    // which is why one action is counted below.
    EXPECT_EQ(CallFunc::create(static_cast<Listener*>(nullptr), &Listener::plain), nullptr);
    EXPECT_EQ(CallFunc::create(std::function<void()>()), nullptr);
    EXPECT_EQ(Sequence::create({CallFunc::create(std::function<void()>()), DelayTime::create(1)})->getActionCount(),
              1u);
}

TEST_F(ActionLifetimeTest, CleanupOnRemovalStopsEveryActionOfTheNodeAndItsChildren) {
    Node* child = Node::create();
    node->addChild(child);
    auto tick = [this] { ++count; };
    node->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.05f), CallFunc::create(tick)})));
    child->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.05f), CallFunc::create(tick)})));
    Listener* listener = Listener::create(&log);
    child->runAction(Sequence::create({DelayTime::create(5), CallFunc::create(listener, &Listener::plain)}));
    // Six frames are 0.1 second, time for two rounds on each of the two nodes, hence 4.
    step(6);
    EXPECT_EQ(count, 4);
    RefPtr<Node> keep(node);  // only to look at it afterwards
    // Cleanup reaches the child as well, although only the parent is removed.
    node->removeFromParentAndCleanup(true);
    step(12);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_EQ(log, (std::vector<int>{-1})) << "the stopped call let go of its object without calling it";
}

TEST_F(ActionLifetimeTest, RemovalWithoutCleanupOnlyPausesUntilTheNodeIsBack) {
    node->runAction(MoveBy::create(0.5f, {60, 0}));
    step(10);
    // Without a parent the node has no other owner, so this keeps it alive until it is added back.
    node->retain();
    node->removeFromParentAndCleanup(false);
    step(10);
    // Ten of thirty frames make a third of the way, 20 of 60. The ten steps outside the scene add
    // nothing.
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
    scene->addChild(node);
    node->release();
    step(20);
    EXPECT_EQ(node->getPositionX(), 60);
}

TEST_F(ActionLifetimeTest, StopByTagStopsOnlyThatAction) {
    // Piece actions: 0 wobble, 1 landing bounce, 2 pop.
    for (int tag = 0; tag < 3; ++tag)
        node->runAction(RepeatForever::create(Sequence::create(
                            {DelayTime::create(0.1f), CallFuncN::create([this, tag](Node*) { log.push_back(tag); })})))
            ->setTag(tag);
    node->stopActionByTag(1);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    EXPECT_NE(node->getActionByTag(2), nullptr);
    // Enough for one round of each loop still running. The calls come in the order the actions
    // were started.
    step(6);
    EXPECT_EQ(log, (std::vector<int>{0, 2}));
}

TEST_F(ActionLifetimeTest, ActionThatRemovesItsOwnNodeStopsThere) {
    Node* other = Node::create();
    scene->addChild(other);
    // Taken with both nodes alive and before their actions exist, so losing the nodes and the
    // actions must give two less.
    const long live = Ref::liveCount();
    node->runAction(Sequence::create({MoveBy::create(0.1f, {10, 0}),
                                      CallFuncN::create([](Node* n) { n->removeFromParentAndCleanup(true); }),
                                      MoveBy::create(0.1f, {10, 0}), CallFunc::create([this] { ++count; })}));
    // Here the removal is the first thing in an endless loop, so neither the next call nor another
    // round may follow.
    other->runAction(
        RepeatForever::create(Sequence::create({RemoveSelf::create(), CallFunc::create([this] { ++count; })})));
    step(1, 1.0f);  // one long step covers the whole sequence
    EXPECT_EQ(count, 0) << "nothing after the removal runs";
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Only builds that count live objects can show the balance.
    if (Ref::countsLiveObjects()) {
        EXPECT_EQ(Ref::liveCount(), live - 2) << "both nodes and all their actions are gone";
    }
}

TEST_F(ActionLifetimeTest, RemoveSelfInTheMiddleOfAnEndlessLoopIsSafe) {
    node->runAction(
        RepeatForever::create(Sequence::create({MoveBy::create(0.05f, {1, 0}), CallFunc::create([this] { ++count; }),
                                                RemoveSelf::create(), CallFunc::create([this] { ++count; })})));
    // A step of one second would cover many rounds of this loop. The count of 1 shows that it
    // ended at the removal in the first one.
    step(10, 1.0f);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionLifetimeTest, OneActionRunAgainAfterItEndedStartsOver) {
    auto* bounce = Sequence::create({ScaleBy::create(0.1f, 1.1f, 0.9f), CallFunc::create([this] { ++count; })});
    // The finished action is let go by its node, so the test needs its own hold to run it twice.
    bounce->retain();
    node->runAction(bounce);
    step(6);
    node->runAction(bounce);
    step(3);
    // The second run starts from the 1.1 left by the first. Half way it multiplies by 1.05, and at
    // the end by 1.1, giving 1.21.
    EXPECT_NEAR(node->getScaleX(), 1.1f * 1.05f, 1e-5);
    step(3);
    EXPECT_NEAR(node->getScaleX(), 1.21f, 1e-5);
    EXPECT_EQ(count, 2);
    bounce->release();
}

TEST_F(ActionLifetimeTest, ActionsStartedDuringAPassOnManyNewNodesBeginOnTheNextPass) {
    std::vector<Node*> spawned;
    node->runAction(CallFunc::create([this, &spawned] {
        // Adds nodes and running actions in large numbers while the pass is still going through
        // the existing ones.
        for (int i = 0; i < 500; ++i) {
            Node* star = Node::create();
            scene->addChild(star);
            star->runAction(MoveBy::create(0.1f, {60, 0}));
            spawned.push_back(star);
        }
    }));
    node->runAction(MoveBy::create(0.1f, {60, 0}));  // stepped after the call, in the same pass
    step(1);
    // One of six frames has passed for this action, so it has moved 10 of 60. It was there before
    // the pass began, unlike those of the new nodes.
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_EQ(spawned.back()->getPositionX(), 0) << "not before the next pass";
    step(6);
    for (Node* star : spawned) ASSERT_EQ(star->getPositionX(), 60);
    EXPECT_EQ(node->getPositionX(), 60);
}

TEST_F(ActionLifetimeTest, ManyActionsEndingInOnePassReleaseTheirNodes) {
    const long live = Ref::liveCount();
    for (int i = 0; i < 300; ++i) {
        Node* piece = Node::create();
        scene->addChild(piece);
        // Odd pieces leave after three frames and even ones after six. The fixture's node stays,
        // so 151 children remain first and then 1.
        piece->runAction(Sequence::create({DelayTime::create(i % 2 ? 0.05f : 0.1f), RemoveSelf::create()}));
    }
    step(3);
    EXPECT_EQ(scene->getChildrenCount(), 151u);
    step(3);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // Back at the starting number, so the removed pieces and their actions have been freed too.
    EXPECT_EQ(Ref::liveCount(), live);
}

}  // namespace
