/*
 * Checks what a Sprite reports about itself after each way of making one: from a file, a texture
 * with a rectangle, a frame, a cached frame's name, or nothing at all. Size, texture rectangle,
 * anchor and picture name are read back, because the picture source decides them and later calls
 * such as setTexture or setDisplayFrame change only some of them. Textures and frames go through
 * the shared caches, so a test can compare pointers to prove that a picture is shared. The last
 * test builds a small scene and compares its whole text dump.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/pictures/Sprite.h"
#include "engine/pictures/SpriteFrame.h"
#include "engine/pictures/SpriteFrameCache.h"
#include "engine/pictures/TextureCache.h"
#include "engine/scene/Scene.h"
#include "support/PictureFixture.h"

using namespace engine;

namespace {

// Adds nothing to the fixture; the subclass gives these tests a suite name of their own.
class SpriteTest : public testing_support::PictureFixture {};

TEST_F(SpriteTest, AFileSpriteIsThePictureCentredOnItsPosition) {
    std::string path = pngFile("btn.png", 40, 30);
    Sprite* sprite = Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 40, 30));
    EXPECT_EQ(sprite->getTexture(), TextureCache::getInstance()->textureForKey(path));
    sprite->setPosition(100, 100);
    // The anchor is the middle, so the corner lies half the size below the position: 100 - 20 = 80
    // and 100 - 15 = 85.
    EXPECT_EQ(sprite->boundingBox(), Rect(80, 85, 40, 30));
    EXPECT_EQ(sprite->getPictureName(), path);
}

TEST_F(SpriteTest, AMissingPictureGivesNullWithOneLogLine) {
    EXPECT_EQ(Sprite::create(dir.file("missing.png")), nullptr);
    EXPECT_EQ(Sprite::create(dir.file("missing.png"), Rect(0, 0, 1, 1)), nullptr);
    // Two failed calls, one through each overload, leave one line each.
    EXPECT_EQ(logLines().size(), 2u);
}

TEST_F(SpriteTest, ATextureRectangleCountsFromTheTopLeftCornerAndSetsTheSize) {
    std::string path = pngFile("keyboard.png", 64, 30);
    // The picture is 30 high and the rectangle takes the 22 rows from the top; the sprite's size
    // follows the rectangle, not the picture.
    Sprite* base = Sprite::create(path, Rect(0, 0, 64, 22));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->getContentSize(), Size(64, 22));
    EXPECT_EQ(base->getTextureRect(), Rect(0, 0, 64, 22));
    Sprite* fill = Sprite::createWithTexture(base->getTexture(), Rect(0, 0, 8, 20));
    EXPECT_EQ(fill->getContentSize(), Size(8, 20));
    // At 134 the rectangle is wider than the 64-pixel texture, and it must be taken as given,
    // without clamping to the picture.
    fill->setTextureRect(Rect(0, 0, 134, 20));
    EXPECT_EQ(fill->getContentSize(), Size(134, 20));
}

TEST_F(SpriteTest, ASpriteWithoutAPictureTakesTheSizeItIsGiven) {
    Sprite* effect = Sprite::create();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getTexture(), nullptr);
    EXPECT_EQ(effect->getContentSize(), Size(0, 0));
    EXPECT_EQ(effect->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // With no picture to dictate a size, the one set by hand stays.
    effect->setContentSize({104, 104});
    EXPECT_EQ(effect->getContentSize(), Size(104, 104));
}

TEST_F(SpriteTest, ANewTextureKeepsSizeRectangleAnchorAndScale) {
    // The two pictures differ in both dimensions, so a size or rectangle taken from the new
    // texture would show.
    std::string day = pngFile("day.png", 32, 48), night = pngFile("night.png", 100, 100);
    Sprite* backdrop = Sprite::create(day);
    // Anchor and scale are moved off their defaults, or a reset during setTexture would go
    // unnoticed.
    backdrop->setAnchorPoint({0, 0});
    backdrop->setScale(2);
    Texture2D* nightTexture = TextureCache::getInstance()->addImage(night);
    backdrop->setTexture(nightTexture);
    EXPECT_EQ(backdrop->getTexture(), nightTexture);
    EXPECT_EQ(backdrop->getContentSize(), Size(32, 48));
    EXPECT_EQ(backdrop->getTextureRect(), Rect(0, 0, 32, 48));
    EXPECT_EQ(backdrop->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(backdrop->getScale(), 2);
    EXPECT_EQ(backdrop->getPictureName(), night);
    // The texture lives on through the sprite once the cache lets go of it.
    TextureCache::getInstance()->removeAllTextures();
    EXPECT_EQ(backdrop->getTexture()->getPixelsWide(), 100);
}

TEST_F(SpriteTest, AFrameShowsItsRectangleAtItsOriginalSize) {
    std::string sheet = pngFile("sheet.png", 64, 64);
    Texture2D* texture = TextureCache::getInstance()->addImage(sheet);
    // A 20 x 10 part trimmed out of a 24 x 16 picture.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(4, 4, 20, 10), false, {1, -1}, Size(24, 16));
    // Named frames lend their name to the sprite, which is why the picture name below is icon.png
    // and not the sheet's path.
    frame->setName("icon.png");
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(24, 16));
    EXPECT_EQ(sprite->getTextureRect(), Rect(4, 4, 20, 10));
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(1, -1));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    EXPECT_EQ(sprite->getPictureName(), "icon.png");

    // Without an original size the frame falls back to its rectangle, so the sprite shrinks from
    // 24 x 16 to 8 x 8.
    SpriteFrame* other = SpriteFrame::createWithTexture(texture, Rect(30, 0, 8, 8));
    sprite->setDisplayFrame(other);
    EXPECT_FALSE(sprite->isFrameDisplayed(frame));
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));

    // Compared by texture and rectangle only, since the frame handed back need not be the object
    // that was set.
    SpriteFrame* shown = sprite->displayFrame();
    EXPECT_EQ(shown->getTexture(), texture);
    EXPECT_EQ(shown->getRect(), Rect(30, 0, 8, 8));
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(SpriteTest, AFrameOfTheCacheByName) {
    std::string picture = pngFile("star.png", 10, 12);
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithFile(picture), "star");
    Sprite* sprite = Sprite::createWithSpriteFrameName("star");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 12));
    EXPECT_EQ(sprite->getPictureName(), picture);  // a frame of a whole file keeps the file's name
    // An unknown name gives null and accounts for the single log line.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing"), nullptr);
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(SpriteTest, FlipsOpacityAndColour) {
    Sprite* sprite = Sprite::create(pngFile("a.png", 2, 2));
    EXPECT_FALSE(sprite->isFlipX());
    sprite->setFlipX(true);
    sprite->setFlipY(true);
    sprite->setOpacity(128);
    sprite->setColor({160, 160, 160});
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_TRUE(sprite->isFlipY());
    EXPECT_EQ(sprite->getOpacity(), 128);
    EXPECT_EQ(sprite->getColor(), Color3B(160, 160, 160));
}

TEST_F(SpriteTest, TheDumpShowsWhatEachSpriteShows) {
    std::string path = dir.write("btn_back.png", testing_support::pngBytes(50, 40, testing_support::PngKind::Rgb,
                                                                          testing_support::solid({})));
    Scene* scene = runScene();
    Sprite* button = Sprite::create(path);
    button->setPosition(35, 920);
    button->setTag(1002);
    scene->addChild(button, 1);
    // Half the picture's height, so the dump has a rectangle to print; the button shows the whole
    // picture and gets none.
    Sprite* cut = Sprite::create(path, Rect(0, 0, 50, 20));
    cut->setFlipX(true);
    cut->setColor({150, 150, 150});
    button->addChild(cut);
    Sprite* effect = Sprite::create();
    effect->setContentSize({104, 104});
    scene->addChild(effect, 10);
    std::string dump = scene->dump();
    std::string picture = "picture=\"" + path + "\"";
    // Each level indents by two spaces. Tag, picture, rectangle, flip and colour appear just on
    // the sprites that have something to tell, so the effect's line ends after its position.
    EXPECT_EQ(dump, "Scene z=0 pos=(0,0)\n"
                    "  Sprite tag=1002 z=1 pos=(35,920) " + picture + "\n"
                    "    Sprite z=0 pos=(0,0) " + picture + " rect=(0,0,50,20) flipX color=(150,150,150)\n"
                    "  Sprite z=10 pos=(0,0)\n");
}

}  // namespace
