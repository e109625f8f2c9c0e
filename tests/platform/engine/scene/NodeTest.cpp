/*
 * Checks the node tree: child order, lookup by tag, stage calls, coordinate conversion,
 * visibility, opacity, the text dump and the freeing of nodes. Probe nodes write their stage calls
 * to a shared log, and hooked nodes run a function inside a stage call to change the tree while
 * their parent is walking it. Nodes come from create() autoreleased, so one without a parent or a
 * RefPtr lives until the next step() drains the pool.
 */
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class NodeTest : public testing_support::EngineFixture {
protected:
    // The probes keep a plain pointer to this log, so it has to outlive them.
    std::vector<std::string> log;
};

class StageProbe : public Node {
public:
    static StageProbe* create(std::vector<std::string>* log, std::string name) {
        auto* node = new StageProbe(log, std::move(name));
        node->autorelease();
        return node;
    }
    // Logging after the base call puts a node's line behind those of its children; exit and
    // cleanup log before the base call and so put the parent first.
    void onEnter() override {
        Node::onEnter();
        log_->push_back("enter " + name_);
    }
    void onExit() override {
        log_->push_back("exit " + name_);
        Node::onExit();
    }
    void cleanup() override {
        log_->push_back("cleanup " + name_);
        Node::cleanup();
    }

private:
    StageProbe(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    std::vector<std::string>* log_;
    std::string name_;
};

// Gives the tags in the order in which getChildren() yields the children, so a test can compare
// the whole order at once.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

TEST_F(NodeTest, ChildrenSortByZAndStayStableForEqualZ) {
    Node* parent = Node::create();
    parent->addChild(Node::create(), 1, 10);
    parent->addChild(Node::create(), 0, 11);
    parent->addChild(Node::create(), 1, 12);
    parent->addChild(Node::create(), -1, 13);
    parent->addChild(Node::create(), 0, 14);
    // Sorted by z: 13 at -1, then 11 and 14 at 0, then 10 and 12 at 1, with equal z in the order
    // of adding.
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{13, 11, 14, 10, 12}));

    parent->reorderChild(parent->getChildByTag(10), 1);  // moves behind its equal-z sibling
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{13, 11, 14, 12, 10}));

    parent->getChildByTag(10)->setOrderOfArrival(2);  // an explicit arrival order wins the tie
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{13, 11, 14, 10, 12}));
}

TEST_F(NodeTest, GetChildByTagFindsTheFirstInDrawingOrder) {
    Node* parent = Node::create();
    Node* back = Node::create();
    Node* front = Node::create();
    // The child with the higher z is added first, so a search in order of adding would find the
    // wrong one.
    parent->addChild(front, 2, 7);
    parent->addChild(back, 1, 7);
    EXPECT_EQ(parent->getChildByTag(7), back);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    // Removes just the first match, the one at the back; the other child with the same tag stays
    // and is found next.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), front);
}

TEST_F(NodeTest, StageCallsFollowTheTree) {
    Scene* scene = runScene();
    Node* a = StageProbe::create(&log, "a");
    a->addChild(StageProbe::create(&log, "b"));
    scene->addChild(a);
    EXPECT_EQ(log, (std::vector<std::string>{"enter b", "enter a"}));
    log.clear();
    a->removeFromParentAndCleanup(true);
    // The whole subtree exits before any of it is cleaned up.
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "exit b", "cleanup a", "cleanup b"}));
    // No pass has run since the node was created, so the pool still holds it and it may be read
    // after its removal.
    EXPECT_FALSE(a->isRunning());
}

TEST_F(NodeTest, AddingTwiceOrToItselfIsRefused) {
    Node* parent = Node::create();
    Node* other = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // A child that has a parent stays where it is: the second addChild() is refused and does not
    // move it. Adding a node to itself is refused as well.
    other->addChild(child);
    parent->addChild(parent);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(NodeTest, CoordinateConversionFollowsPositionAnchorScaleAndRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    Node* child = Node::create();
    child->setContentSize({50, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    child->setScale(2);
    parent->addChild(child);

    Vec2 world = child->convertToWorldSpace({0, 0});
    // The anchor lies at (25, 10) in the child, or (50, 20) after scaling by 2. The child's origin
    // is that far left of and below its position, at (60, 190) in the world.
    EXPECT_FLOAT_EQ(world.x, 100 + 10 - 50);
    EXPECT_FLOAT_EQ(world.y, 200 + 10 - 20);
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    // The box is in the parent's coordinates, so the parent's (100, 200) does not enter: x is 10 -
    // 50 = -40, and the size is 50 by 20 doubled.
    Rect box = child->boundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, -40);
    EXPECT_FLOAT_EQ(box.size.width, 100);
    EXPECT_FLOAT_EQ(box.size.height, 40);

    child->setScale(1);
    child->setRotation(90);  // clockwise: the node's +x axis points down
    // The point lies 10 to the right of the anchor (25, 10). Turned clockwise by 90 degrees it
    // lies 10 below it, so the world point is (110, 210 - 10).
    Vec2 p = child->convertToWorldSpace({35, 10});
    EXPECT_NEAR(p.x, 110, 1e-4);
    EXPECT_NEAR(p.y, 200, 1e-4);
}

TEST_F(NodeTest, LayersPlaceByTheirLowerLeftCorner) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(640, 960));
    layer->setPosition(10, 20);
    // The layer's origin lands on its position. Placed by its middle, as the child above was, it
    // would start at x = 10 - 320 = -310.
    Vec2 origin = layer->convertToWorldSpace({0, 0});
    EXPECT_FLOAT_EQ(origin.x, 10);
    EXPECT_FLOAT_EQ(origin.y, 20);
}

TEST_F(NodeTest, VisibilityAndCascadedOpacity) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setVisible(false);
    // isVisible() reports the node's own flag, while isVisibleOnScreen() also takes the ancestors
    // into account.
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(child->isVisibleOnScreen());

    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // Without cascading the parent's opacity is ignored; with it the two multiply: 128 * 128 / 255
    // = 64.25, cut to 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

TEST_F(NodeTest, DumpShowsTheTreeInDrawingOrder) {
    Node* root = Node::create();
    root->addChild(LayerColor::create(Color4B(0, 0, 0, 140), 640, 960), 0, 1);
    Node* hidden = Node::create();
    hidden->setVisible(false);
    hidden->setPosition(12.5f, 3);
    root->addChild(hidden, -1, 2);
    // The hidden node was added last but has the lower z, so it is listed first. The root has no
    // tag set and shows none, and numbers appear without trailing zeros.
    EXPECT_EQ(root->dump(),
              "Node z=0 pos=(0,0)\n"
              "  Node tag=2 z=-1 pos=(12.5,3) hidden\n"
              "  LayerColor tag=1 z=0 pos=(0,0) opacity=140 color=(0,0,0) size=(640,960)\n");
}

TEST_F(NodeTest, NodesAreFreedWhenTheTreeGoes) {
    long before = Ref::liveCount();
    {
        Node* root = Node::create();
        for (int i = 0; i < 10; ++i) root->addChild(Node::create());
        // The pool holds the only reference to the root, so draining it frees the root and the ten
        // children with it.
        step();
    }
    EXPECT_EQ(Ref::liveCount(), before);
}

// Runs the given functions inside the stage calls. The enter hook comes after the base call, when
// the node itself has entered; the exit and cleanup hooks come before the base call does its work.
// Empty hooks are skipped.
class HookedNode : public Node {
public:
    static HookedNode* create() { return createAutoreleased<HookedNode>(); }
    void onEnter() override {
        Node::onEnter();
        if (enterHook) enterHook();
    }
    void onExit() override {
        if (exitHook) exitHook();
        Node::onExit();
    }
    void cleanup() override {
        if (cleanupHook) cleanupHook();
        Node::cleanup();
    }
    std::function<void()> enterHook, exitHook, cleanupHook;
};

// A sibling removed from inside a stage call is held by its parent alone, so it dies at once:
// the parent's walk over its children must neither touch it afterwards nor bring it back.
TEST_F(NodeTest, AStageCallMayRemoveASibling) {
    enum Hook { kEnter, kExit, kCleanup };
    for (Hook hook : {kEnter, kExit, kCleanup}) {
        SetUp();
        Scene* scene = runScene();
        // Counted after runScene(), so the scene is included and the final comparison covers just
        // the parent and its two children.
        long before = Ref::liveCount();
        RefPtr<Node> parent = Node::create();
        HookedNode* remover = HookedNode::create();
        Node* sibling = Node::create();
        // The lower z puts the remover first, so the parent's walk reaches it while the sibling is
        // still to come.
        parent->addChild(remover, 0);
        parent->addChild(sibling, 1);
        std::function<void()> removeSibling = [p = parent.get(), sibling] { p->removeChild(sibling); };
        if (hook == kEnter) remover->enterHook = removeSibling;
        if (hook == kExit) remover->exitHook = removeSibling;
        if (hook == kCleanup) remover->cleanupHook = removeSibling;
        scene->addChild(parent.get());
        step();  // drains the pool: the sibling now lives through its parent only
        parent->removeFromParentAndCleanup(true);
        // The remover is the one child left; a walk that put back a saved child list would give 2.
        EXPECT_EQ(parent->getChildrenCount(), 1u) << hook;
        parent.reset();
        step();
        EXPECT_EQ(Ref::liveCount(), before) << hook;
    }
}

TEST_F(NodeTest, ARemovedSiblingLeavesTheStageOnce) {
    Scene* scene = runScene();
    Node* parent = Node::create();
    HookedNode* remover = HookedNode::create();
    // This reference keeps the sibling readable after its removal, unlike in the test above, where
    // it is meant to die.
    RefPtr<StageProbe> sibling = StageProbe::create(&log, "sibling");
    parent->addChild(remover, 0);
    parent->addChild(sibling.get(), 1);
    remover->enterHook = [parent, &sibling] { parent->removeChild(sibling.get()); };
    scene->addChild(parent);
    EXPECT_FALSE(sibling->isRunning());
    EXPECT_EQ(sibling->getParent(), nullptr);
    // The removal still cleans the sibling up, but without an exit, since an exit must pair with
    // an enter.
    EXPECT_EQ(log, (std::vector<std::string>{"cleanup sibling"}));  // it never entered

    log.clear();
    remover->enterHook = nullptr;
    // The parent is on the stage now, so the sibling enters at once, inside addChild().
    parent->addChild(sibling.get(), 1);
    remover->exitHook = [parent, &sibling] { parent->removeChild(sibling.get()); };
    parent->removeFromParentAndCleanup(true);
    EXPECT_FALSE(sibling->isRunning());
    // The exit comes from the hook's removal. The parent's walk then goes on past the sibling and
    // must not make it exit or clean up a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"enter sibling", "exit sibling", "cleanup sibling"}));
}

}  // namespace
