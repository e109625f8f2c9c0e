/*
 * Writes sheet lists as property-list text into the fixture's directory, loads them through the
 * shared SpriteFrameCache and checks which frames come out. The helpers build the text from the
 * inside out: frameEntry makes the entry of one frame, metadata the block that names the picture,
 * and sheet wraps both and returns the path of the written list. Outside the failure cases, the
 * loading tests write the picture first, since a list whose picture is missing adds nothing. The
 * last test fills the cache by hand and follows the references that decide when a frame counts as
 * unused.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/pictures/Sprite.h"
#include "engine/pictures/SpriteFrame.h"
#include "engine/pictures/SpriteFrameCache.h"
#include "engine/pictures/TextureCache.h"
#include "support/PictureFixture.h"

using namespace engine;

namespace {

// The values go in unescaped and unchecked, so a test can pass a malformed rectangle such as
// {{0,0},{8}}, but a name must not contain characters that XML reserves.
std::string frameEntry(const std::string& name, const std::string& frame, const std::string& offset, bool rotated,
                       const std::string& sourceSize) {
    return "<key>" + name + "</key><dict>" + "<key>frame</key><string>" + frame + "</string>" +
           "<key>offset</key><string>" + offset + "</string>" + "<key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>sourceColorRect</key><string>{{0,0},{1,1}}</string>" +
           "<key>sourceSize</key><string>" + sourceSize + "</string></dict>";
}

// cache() hands out one shared instance, so the exact frame counts below hold only while each test
// starts with an empty cache.
class SpriteFrameCacheTest : public testing_support::PictureFixture {
protected:
    SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }

    // A sheet list named `name` with the given frame entries and metadata.
    std::string sheet(const std::string& name, const std::string& frames, const std::string& metadata) {
        return dir.writeText(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                   "<key>frames</key><dict>" +
                                       frames + "</dict>" + metadata + "</dict></plist>");
    }
    // The picture is named without a directory, and the tests expect the one beside the list to be
    // found.
    static std::string metadata(const std::string& picture, int format = 2) {
        return "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
               "</integer><key>textureFileName</key><string>" + picture +
               "</string><key>size</key><string>{64,64}</string></dict>";
    }
};

TEST_F(SpriteFrameCacheTest, ASheetAddsItsFramesOnItsPicture) {
    std::string picture = pngFile("pieces.png", 64, 64);
    // The second entry has spaces inside its rectangle and the first has none, so both spellings
    // must parse.
    std::string frames = frameEntry("brick_1_1.png", "{{0,0},{30,20}}", "{0,0}", false, "{30,20}") +
                         frameEntry("brick_1_2.png", "{{30, 0}, {10, 16}}", "{-1,2}", true, "{14,20}");
    ASSERT_TRUE(cache()->addSpriteFramesWithFile(sheet("pieces.plist", frames, metadata("pieces.png"))));
    EXPECT_EQ(cache()->frameCount(), 2u);
    Texture2D* texture = TextureCache::getInstance()->textureForKey(picture);
    ASSERT_NE(texture, nullptr);

    SpriteFrame* plain = cache()->spriteFrameByName("brick_1_1.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTexture(), texture);
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 30, 20));
    EXPECT_FALSE(plain->isRotated());
    EXPECT_EQ(plain->getName(), "brick_1_1.png");

    SpriteFrame* turned = cache()->spriteFrameByName("brick_1_2.png");
    ASSERT_NE(turned, nullptr);
    // Width and height stay as the list gives them, 10 x 16, although the frame is turned.
    EXPECT_EQ(turned->getRect(), Rect(30, 0, 10, 16));
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getOffset(), Vec2(-1, 2));
    EXPECT_EQ(turned->getOriginalSize(), Size(14, 20));

    Sprite* sprite = Sprite::createWithSpriteFrameName("brick_1_2.png");
    ASSERT_NE(sprite, nullptr);
    // The sprite takes the untrimmed 14 x 20 from sourceSize, not the 10 x 16 of the rectangle.
    EXPECT_EQ(sprite->getContentSize(), Size(14, 20));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getPictureName(), "brick_1_2.png");
}

TEST_F(SpriteFrameCacheTest, WithoutMetadataThePictureIsTheListsNameAsPng) {
    pngFile("fx.png", 16, 16);
    // Empty metadata leaves no textureFileName, so the loader has to derive fx.png from fx.plist.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile(
        sheet("fx.plist", frameEntry("fx_00.png", "{{0,0},{8,8}}", "{0,0}", false, "{8,8}"), "")));
    EXPECT_NE(cache()->spriteFrameByName("fx_00.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, FormatThreeKeysAndAliases) {
    pngFile("v3.png", 32, 32);
    std::string frames =
        "<key>a.png</key><dict><key>textureRect</key><string>{{2,3},{4,5}}</string>"
        "<key>spriteOffset</key><string>{0,0}</string><key>spriteSourceSize</key><string>{6,7}</string>"
        "<key>textureRotated</key><false/><key>aliases</key><array><string>b.png</string></array></dict>";
    ASSERT_TRUE(cache()->addSpriteFramesWithFile(sheet("v3.plist", frames, metadata("v3.png", 3))));
    SpriteFrame* a = cache()->spriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getRect(), Rect(2, 3, 4, 5));
    EXPECT_EQ(a->getOriginalSize(), Size(6, 7));
    // An alias leads to the very same frame object, not to a copy.
    EXPECT_EQ(cache()->spriteFrameByName("b.png"), a);
}

TEST_F(SpriteFrameCacheTest, AMalformedFrameIsSkippedAndTheOthersStay) {
    pngFile("s.png", 16, 16);
    // One good entry is followed by four bad ones: a size with one number, a negative width, an
    // offset that is no number, and a string where a dictionary belongs.
    std::string frames = frameEntry("good.png", "{{0,0},{8,8}}", "{0,0}", false, "{8,8}") +
                         frameEntry("bad rect.png", "{{0,0},{8}}", "{0,0}", false, "{8,8}") +
                         frameEntry("bad size.png", "{{0,0},{8,8}}", "{0,0}", false, "{-8,8}") +
                         frameEntry("bad offset.png", "{{0,0},{8,8}}", "{x,0}", false, "{8,8}") +
                         "<key>not a dict.png</key><string>{{0,0},{8,8}}</string>";
    ASSERT_TRUE(cache()->addSpriteFramesWithFile(sheet("s.plist", frames, metadata("s.png"))));
    EXPECT_EQ(cache()->frameCount(), 1u);
    EXPECT_TRUE(cache()->hasSpriteFrame("good.png"));
    EXPECT_EQ(logLines().size(), 4u);
}

TEST_F(SpriteFrameCacheTest, AListOrPictureThatCannotBeReadAddsNothing) {
    std::string noPicture = sheet("lost.plist", frameEntry("x.png", "{{0,0},{8,8}}", "{0,0}", false, "{8,8}"),
                                  metadata("lost.png"));
    // f.png exists, so the unknown format can't be refused merely for want of its picture.
    pngFile("f.png", 8, 8);
    struct Case {
        const char* what;
        std::string plist;
    } cases[] = {
        {"missing list", dir.file("missing.plist")},
        {"missing picture", noPicture},
        {"no frames", dir.writeText("empty.plist", "<plist><dict/></plist>")},
        {"unknown format", sheet("f.plist", "", metadata("f.png", 7))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(cache()->addSpriteFramesWithFile(c.plist));
    }
    EXPECT_EQ(cache()->frameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, FramesCanBeRemovedByNameAllOrWhenUnused) {
    std::string a = pngFile("a.png", 4, 4), b = pngFile("b.png", 4, 4);
    cache()->addSpriteFrame(SpriteFrame::createWithFile(a), "a");
    cache()->addSpriteFrame(SpriteFrame::createWithFile(b), "b");
    // The same frame now sits under two names. Removing unused frames must drop both, although
    // neither entry is the only one that refers to it.
    cache()->addSpriteFrame(cache()->spriteFrameByName("b"), "b again");
    step();  // lets the frames' creation references go
    Sprite* user = Sprite::createWithSpriteFrameName("a");
    ASSERT_NE(user, nullptr);
    // This reference from outside the cache is what makes "a" count as used in the removal that
    // follows.
    RefPtr<SpriteFrame> held = cache()->spriteFrameByName("a");
    cache()->removeUnusedSpriteFrames();
    EXPECT_TRUE(cache()->hasSpriteFrame("a"));
    EXPECT_FALSE(cache()->hasSpriteFrame("b"));
    EXPECT_FALSE(cache()->hasSpriteFrame("b again"));
    cache()->removeSpriteFrameByName("a");
    EXPECT_EQ(cache()->frameCount(), 0u);
    // Only held is left: the cache gave up its reference, and the sprite made from the frame keeps
    // none on it.
    EXPECT_EQ(held->referenceCount(), 1u);
    cache()->addSpriteFrame(held.get(), "a");
    cache()->removeSpriteFrames();
    EXPECT_EQ(cache()->frameCount(), 0u);
}

}  // namespace
