/*
 * Checks that a batch node accepts sprites sharing its texture and turns other children away with
 * a log line each, and that no batch is made without a picture. The accepted children are added
 * first, so the later counts show that the rejected ones changed nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/pictures/Sprite.h"
#include "engine/pictures/SpriteBatchNode.h"
#include "engine/scene/Scene.h"
#include "support/PictureFixture.h"

using namespace engine;

namespace {

class SpriteBatchNodeTest : public testing_support::PictureFixture {};

TEST_F(SpriteBatchNodeTest, HoldsSpritesOfItsOwnTextureOnly) {
    std::string line = pngFile("line_ranking.png", 600, 2), other = pngFile("other.png", 2, 2);
    Scene* scene = runScene();
    SpriteBatchNode* batch = SpriteBatchNode::create(line);
    ASSERT_NE(batch, nullptr);
    scene->addChild(batch);
    for (int i = 0; i < 3; ++i) {
        Sprite* separator = Sprite::createWithTexture(batch->getTexture());
        separator->setPosition(300, 100.0f * i);
        batch->addChild(separator, i);
    }
    EXPECT_EQ(batch->getChildrenCount(), 3u);
    EXPECT_EQ(logLines().size(), 0u);

    // A sprite with another texture and a node that is no sprite are both refused: the count stays
    // at 3 and two log lines appear.
    batch->addChild(Sprite::create(other));
    batch->addChild(Node::create(), 0, 5);
    EXPECT_EQ(batch->getChildrenCount(), 3u);
    EXPECT_EQ(logLines().size(), 2u);
    // Compares the batch's own line, cutting the dump at its first line break.
    EXPECT_EQ(batch->dump().substr(0, batch->dump().find('\n')),
              "SpriteBatchNode z=0 pos=(0,0) picture=\"" + line + "\"");
}

TEST_F(SpriteBatchNodeTest, WithoutAPictureThereIsNoBatch) {
    EXPECT_EQ(SpriteBatchNode::create(dir.file("missing.png")), nullptr);
    EXPECT_EQ(SpriteBatchNode::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(logLines().size(), 2u);
}

}  // namespace
