/*
 * Checks that a parallax node places each child at its offset plus the node's own position times
 * the child's ratio. A small action moves the node over time, and the tests compare where the
 * children show in the parent's coordinates. Further checks cover children added without a ratio
 * and the dropping of a child's record when it is removed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/actions/Action.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Scene.h"
#include "support/PictureFixture.h"

using namespace engine;

namespace {

// Moves its node by a distance over its duration.
class Slide : public ActionInterval {
public:
    static Slide* create(float duration, Vec2 by) {
        auto* action = new Slide();
        action->initWithDuration(duration);
        action->by_ = by;
        action->autorelease();
        return action;
    }
    // The start is read here because the target is not known when the action is created.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = target->getPosition();
    }
    // Works from the start and not from the last position, so rounding does not add up: at
    // progress 0.5 a slide by (-1000, -100) stands at (-500, -50).
    void update(float progress) override { target_->setPosition(start_ + by_ * progress); }

private:
    Vec2 start_, by_;
};

class ParallaxNodeTest : public testing_support::PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        runScene();
    }
    // Where a child shows in the parallax node's parent's coordinates.
    static Vec2 shownAt(const ParallaxNode* parallax, const Node* child) {
        // A plain sum is enough as long as the parallax node is neither scaled nor rotated.
        return parallax->getPosition() + child->getPosition();
    }
};

TEST_F(ParallaxNodeTest, EachChildShowsAtItsOffsetPlusTheNodesPositionTimesItsRatio) {
    std::string cloud = pngFile("landing_cloud03.png", 40, 20);
    ParallaxNode* clouds = ParallaxNode::create();
    director()->getRunningScene()->addChild(clouds, 0, 1008);
    Sprite* near = Sprite::create(cloud);
    Sprite* far = Sprite::create(cloud);
    // With the anchor at (0, 0) a sprite's origin is its position, so the world check below needs
    // no correction for the picture's size.
    near->setAnchorPoint({0, 0});
    far->setAnchorPoint({0, 0});
    clouds->addChild(near, -1, Vec2(0.5f, 0.1f), Vec2(940, 830));
    clouds->addChild(far, -1, Vec2(0.2f, 0.1f), Vec2(740, 740));
    EXPECT_EQ(shownAt(clouds, near), Vec2(940, 830));

    clouds->runAction(Slide::create(1, {-1000, -100}));
    step(2, 0.25f);  // halfway: the node stands at (-500, -50)
    EXPECT_EQ(clouds->getPosition(), Vec2(-500, -50));
    // The node's movement counts by the ratio: -500 * 0.5 = -250 and -50 * 0.1 = -5. The child's
    // own position has to become (1190, 875) for this, so that adding the node's (-500, -50) gives
    // (690, 825).
    EXPECT_EQ(shownAt(clouds, near), Vec2(940 - 250, 830 - 5));
    EXPECT_EQ(shownAt(clouds, far), Vec2(740 - 100, 740 - 5));
    EXPECT_EQ(near->convertToWorldSpace({0, 0}), Vec2(690, 825));

    clouds->setPosition(0, 0);  // the jump back
    // No step lies between: setting the position places the children at once.
    EXPECT_EQ(shownAt(clouds, far), Vec2(740, 740));
    Vec2 ratio, offset;
    ASSERT_TRUE(clouds->getParallax(far, ratio, offset));
    EXPECT_EQ(ratio, Vec2(0.2f, 0.1f));
    EXPECT_EQ(offset, Vec2(740, 740));
}

TEST_F(ParallaxNodeTest, APlainChildMovesWithTheNodeAndARemovedOneIsLeftAlone) {
    ParallaxNode* layer = ParallaxNode::create();
    director()->getRunningScene()->addChild(layer, 0, 4);
    Node* plain = Node::create();
    plain->setPosition(10, 20);
    layer->addChild(plain);
    RefPtr<Node> removed = Node::create();
    layer->addChild(removed.get(), 0, Vec2(0.5f, 0.5f), Vec2(0, 0));
    // The layer count takes in the plain child as well as the one with a ratio.
    EXPECT_EQ(layer->dump().substr(0, layer->dump().find('\n')), "ParallaxNode tag=4 z=0 pos=(0,0) layers=2");
    layer->removeChild(removed.get());
    removed->setPosition(1, 1);
    layer->setPosition(100, 50);
    EXPECT_EQ(shownAt(layer, plain), Vec2(110, 70));
    // Had its record stayed, the move to (100, 50) would have placed it at (50 - 100, 25 - 50) =
    // (-50, -25).
    EXPECT_EQ(removed->getPosition(), Vec2(1, 1));  // no longer placed
    Vec2 ratio, offset;
    EXPECT_FALSE(layer->getParallax(removed.get(), ratio, offset));
    layer->removeAllChildren();
    EXPECT_FALSE(layer->getParallax(plain, ratio, offset));
    step();                    // the removed children are freed now
    layer->setPosition(0, 0);  // and no record is left to reach them (the sanitizers watch)
}

}  // namespace
