/*
 * Plays frame animations on sprites and checks which picture is shown after a given number of
 * passes, and what is left when the animation ends. The frames come from a generated strip, from
 * separate files or from an array, and an Animate action then drives the sprite through them. The
 * shown frame is read back by its picture name, so the names given to the frames are what the
 * checks rest on. The last case covers the cache that keeps animations by name.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/base/Array.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/TextureCache.h"
#include "engine/scene/Scene.h"
#include "support/PictureFixture.h"

using namespace engine;

namespace {

class AnimationTest : public testing_support::PictureFixture {
protected:
    // The scene runs first: its first pass drains the pool, which nodes made before would not survive.
    void SetUp() override {
        PictureFixture::SetUp();
        runScene();
    }

    // Frames "f0", "f1", ... : 2 x 2 squares side by side on one strip.
    Animation* strip(unsigned frames, float delay, unsigned loops = 1) {
        // The picture is 80 pixels wide, which leaves room for 40 frames. Frame i starts at x =
        // 2i, so "f14" begins at 28; asking for more than 40 would run past the edge.
        Texture2D* texture = TextureCache::getInstance()->addImage(pngFile("strip.png", 2 * 40, 2));
        Animation* animation = Animation::create();
        for (unsigned i = 0; i < frames; ++i) {
            SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(2.0f * i, 0, 2, 2));
            // The frames share one texture, so the name is what tells them apart in the checks.
            frame->setName("f" + std::to_string(i));
            animation->addSpriteFrame(frame);
        }
        animation->setDelayPerUnit(delay);
        animation->setLoops(loops);
        return animation;
    }

    // Needs a running scene, which SetUp provides. The same pointer is handed back so that
    // creation and adding fit in one expression.
    Sprite* spriteOnStage(Sprite* sprite) {
        director()->getRunningScene()->addChild(sprite);
        return sprite;
    }
};

TEST_F(AnimationTest, AnimateShowsEachFrameAtItsTimeAndEndsOnTheLast) {
    struct Case {
        unsigned frames;
        float delay;
        unsigned loops;
        float dt;
        std::map<int, int> frameAfterPasses;  // passes -> frame shown
        // The first pass by which the whole play time has gone by. Four frames of 0.067 s make
        // 0.268 s, or 16.08 passes at 60 a second, so the end falls on pass 17. Loops count too: 2
        // frames x 0.1 s x 2 loops at 0.05 s a pass is 8.
        int endsAfterPasses;
    } cases[] = {
        {3, 0.1f, 1, 0.1f, {{0, 0}, {1, 1}, {2, 2}, {3, 2}}, 3},
        // 0.067 s frames at 60 passes a second: a frame lasts four or five passes.
        {4, 0.067f, 1, 1.0f / 60, {{0, 0}, {4, 0}, {5, 1}, {8, 1}, {9, 2}, {12, 2}, {13, 3}, {16, 3}, {17, 3}}, 17},
        {2, 0.1f, 2, 0.05f, {{1, 0}, {2, 1}, {3, 1}, {4, 0}, {5, 0}, {6, 1}, {7, 1}, {8, 1}}, 8},
        // Fifteen frames of 0.03 s: 0.45 s.
        {15, 0.03f, 1, 1.0f / 60, {{1, 0}, {2, 1}, {26, 14}, {27, 14}}, 27},
        // Eleven one-second numbers, stepped by 0.1 s.
        {11, 1.0f, 1, 0.1f, {{9, 0}, {10, 1}, {99, 9}, {100, 10}, {110, 10}}, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames of " + std::to_string(c.delay) + " s x" +
                     std::to_string(c.loops));
        Sprite* sprite = spriteOnStage(Sprite::create());
        // The reference held here keeps the action readable after the sprite has dropped it, since
        // isDone() is still asked after the end.
        RefPtr<Animate> animate = Animate::create(strip(c.frames, c.delay, c.loops));
        sprite->runAction(animate.get());
        int passes = 0;
        for (const auto& [when, frame] : c.frameAfterPasses) {
            // The map is sorted by pass count, so each entry needs only the difference from the
            // one before: keys 0, 4 and 5 step 0, 4 and 1 passes. Key 0 checks the picture right
            // after runAction, before any time has passed.
            step(when - passes, c.dt);
            passes = when;
            EXPECT_EQ(sprite->getPictureName(), "f" + std::to_string(frame)) << "after " << when << " passes";
            EXPECT_EQ(animate->isDone(), when >= c.endsAfterPasses) << "after " << when << " passes";
        }
        if (passes < c.endsAfterPasses - 1) {
            step(c.endsAfterPasses - 1 - passes, c.dt);
            EXPECT_FALSE(animate->isDone()) << "one pass before the end";
            step(1, c.dt);
        }
        EXPECT_TRUE(animate->isDone());
        EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
        // Each case puts its own sprite on the shared scene, so the old one is taken off before
        // the next begins.
        sprite->removeFromParent();
    }
}

TEST_F(AnimationTest, ASpriteWithoutAPictureTakesTheFirstFrameAtOnce) {
    Sprite* effect = spriteOnStage(Sprite::create());
    // A size unlike the frame's 2 x 2 makes it visible that the first frame also sets the content
    // size. No step comes between runAction and the checks.
    effect->setContentSize({104, 104});
    effect->runAction(Animate::create(strip(3, 0.1f)));
    EXPECT_EQ(effect->getPictureName(), "f0");
    EXPECT_EQ(effect->getContentSize(), Size(2, 2));
}

TEST_F(AnimationTest, TheOriginalFrameComesBackWhenAsked) {
    // The still is 10 x 10 and the frames 2 x 2, so both name and size tell which picture is
    // showing. A sprite made from a file reports the file's path as its picture name.
    std::string still = pngFile("still.png", 10, 10);
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        Sprite* sprite = spriteOnStage(Sprite::create(still));
        Animation* animation = strip(2, 0.1f);
        animation->setRestoreOriginalFrame(restore);
        sprite->runAction(Animate::create(animation));
        // Two frames of 0.1 s: the first step reaches "f1", and the second ends the animation,
        // which is the moment the original is put back if asked.
        step(1, 0.1f);
        EXPECT_EQ(sprite->getPictureName(), "f1");
        step(1, 0.1f);
        EXPECT_EQ(sprite->getPictureName(), restore ? still : "f1");
        EXPECT_EQ(sprite->getContentSize(), restore ? Size(10, 10) : Size(2, 2));
        sprite->removeFromParent();
    }
    // An empty sprite gets its emptiness back, size included.
    Sprite* effect = spriteOnStage(Sprite::create());
    effect->setContentSize({104, 104});
    Animation* animation = strip(2, 0.1f);
    animation->setRestoreOriginalFrame(true);
    effect->runAction(Animate::create(animation));
    step(2, 0.1f);
    EXPECT_EQ(effect->getTexture(), nullptr);
    EXPECT_EQ(effect->getContentSize(), Size(104, 104));
}

TEST_F(AnimationTest, OnANodeThatIsNotASpriteAnimateOnlyTakesItsTime) {
    Node* node = Node::create();
    director()->getRunningScene()->addChild(node);
    RefPtr<Animate> animate = Animate::create(strip(2, 0.1f));
    node->runAction(animate.get());
    step(2, 0.1f);
    EXPECT_TRUE(animate->isDone());
    // Without an animation no action is made, so callers get null rather than an action that does
    // nothing.
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(AnimationTest, FramesFromSeparatePictureFiles) {
    Animation* animation = Animation::create();
    for (int i = 0; i < 3; ++i) {
        std::string name = "fx_bomb_0" + std::to_string(i) + ".png";
        // The widths are 4, 5 and 6, so a frame's size gives away which file it came from.
        EXPECT_TRUE(animation->addSpriteFrameWithFileName(pngFile(name, 4 + i, 4)));
    }
    // This file was never written, so the frame is refused with one log line and the frame count
    // stays at three.
    EXPECT_FALSE(animation->addSpriteFrameWithFileName(dir.file("fx_bomb_03.png")));
    EXPECT_EQ(logLines().size(), 1u);
    ASSERT_EQ(animation->getFrameCount(), 3u);
    EXPECT_EQ(animation->getFrame(2)->getRect(), Rect(0, 0, 6, 4));
    EXPECT_EQ(animation->getFrame(3), nullptr);
    animation->setDelayPerUnit(0.067f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 3 * 0.067f);

    Sprite* sprite = spriteOnStage(Sprite::create());
    sprite->runAction(Animate::create(animation));
    // Five passes are about 0.083 s, past the first frame's 0.067 s but short of 0.134 s, so the
    // second picture shows, 5 pixels wide.
    step(5, 1.0f / 60);
    EXPECT_EQ(sprite->getPictureName(), dir.file("fx_bomb_01.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(5, 4));
}

TEST_F(AnimationTest, AnAnimationFromAnArrayOfFrames) {
    Animation* source = strip(3, 0.1f);
    Array* frames = Array::create();
    for (std::size_t i = 0; i < source->getFrameCount(); ++i) frames->addObject(source->getFrame(i));
    frames->addObject(Node::create());  // not a frame: skipped
    // A loop count of 0 is raised to 1. The duration follows the delay passed here, 3 x 0.05 s,
    // and not the 0.1 s of the animation the frames were taken from.
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.05f, 0);
    EXPECT_EQ(animation->getFrameCount(), 3u);
    EXPECT_EQ(animation->getLoops(), 1u);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.15f);
}

TEST_F(AnimationTest, TheCacheKeepsAnimationsByName) {
    AnimationCache* cache = AnimationCache::getInstance();
    EXPECT_EQ(cache->animationByName("bombStarSeq"), nullptr);
    Animation* first = strip(2, 0.1f);
    cache->addAnimation(first, "bombStarSeq");
    step();  // the animation outlives its creation pass through the cache
    EXPECT_EQ(cache->animationByName("bombStarSeq"), first);
    // The pass has drained the pool, so the one reference left is the cache's own.
    EXPECT_EQ(first->referenceCount(), 1u);
    Animation* second = strip(3, 0.1f);
    // Adding under a name already in use replaces the entry, so the count stays at one. The cache
    // held the only reference to the first animation, so that pointer must not be used from here
    // on.
    cache->addAnimation(second, "bombStarSeq");
    EXPECT_EQ(cache->animationByName("bombStarSeq"), second);
    EXPECT_EQ(cache->count(), 1u);
    // A second name shows that removing one entry leaves the others in place.
    cache->addAnimation(strip(1, 0.1f), "202noramlSeq");
    cache->removeAnimation("bombStarSeq");
    EXPECT_EQ(cache->animationByName("bombStarSeq"), nullptr);
    EXPECT_NE(cache->animationByName("202noramlSeq"), nullptr);
    cache->removeAllAnimations();
    EXPECT_EQ(cache->count(), 0u);
}

}  // namespace
