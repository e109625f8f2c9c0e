#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/input/ScrollView.h"
#include "engine/pictures/ProgressTimer.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/SpriteBatchNode.h"
#include "engine/pictures/SpriteFrame.h"
#include "engine/pictures/TextureCache.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/text/Label.h"
#include "support/GoldenPicture.h"
#include "support/PictureFixture.h"

using namespace engine;
using testing_support::GoldenPicture;
using testing_support::Rgba;

namespace {

// The label tests read this font from the system, so they need it at this path, and their glyph
// shapes follow from it.
const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
// Also the colour expected wherever no node drew, since an empty part of the picture is black.
constexpr Rgba kBlack{0, 0, 0, 255};

// Whether a pixel shows the colour, give or take `slack` per channel (blending rounds).
::testing::AssertionResult shows(const Color4B& pixel, Rgba colour, int slack = 2) {
    // Alpha is left out of the comparison, so a test that cares about it must read it from the
    // pixel itself. The channels widen to int before the subtraction, so a darker pixel gives a
    // negative difference for std::abs and not a wrapped one.
    if (std::abs(pixel.r - colour.r) <= slack && std::abs(pixel.g - colour.g) <= slack &&
        std::abs(pixel.b - colour.b) <= slack)
        return ::testing::AssertionSuccess();
    // The casts make the channels print as numbers; a byte would go out as a character.
    return ::testing::AssertionFailure() << "the pixel is (" << int(pixel.r) << ',' << int(pixel.g) << ','
                                         << int(pixel.b) << "), not (" << int(colour.r) << ',' << int(colour.g)
                                         << ',' << int(colour.b) << ')';
}

// Design points (x, y up from the bottom) and the colour each must show.
struct Probe {
    float x;
    float y;
    Rgba colour;
};

// Shared helpers for making textures and probing pictures. Textures have to come from real files
// because the renderer reads a cached texture's pixels from its file, so the tests can't hand it
// pixels made in memory.
class SceneRendererTest : public testing_support::PictureFixture {
protected:
    // A picture in four quarters, as it lies in its file: red top left, green top right,
    // blue bottom left, white bottom right.
    Texture2D* quarters(int width = 40, int height = 40) {
        // The row y counts down from the top here, unlike in design points. With 40 x 40, columns
        // 0..19 are left and 20..39 right, rows 0..19 top and 20..39 bottom; with an odd size the
        // right and bottom halves get the extra pixel.
        return picture("quarters.png", width, height, [width, height](int x, int y) {
            bool right = x >= width / 2;
            bool bottom = y >= height / 2;
            return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
        });
    }

    // Writes the pixels as a PNG under `name` and loads that file through the cache. A second call
    // with the same name writes over the file, so two different pictures within a test need
    // different names.
    Texture2D* picture(const std::string& name, int width, int height, const testing_support::PixelAt& pixel) {
        dir.write(name, testing_support::pngBytes(width, height, testing_support::PngKind::Rgba, pixel));
        return TextureCache::getInstance()->addImage(dir.file(name));
    }

    Texture2D* flat(const std::string& name, int width, int height, Rgba colour) {
        return picture(name, width, height, testing_support::solid(colour));
    }

    // The pixel under the design point (x, y), y up from the bottom.
    static Color4B at(const Picture& picture, float x, float y) {
        // Row 0 is the top one, so the row is the height less one less y: in a picture 100 high, y
        // 65 lies in row 34 and y 0 in row 99. Flooring before the cast keeps a point just below
        // zero out of pixel 0, where plain truncation would put it.
        return picture.pixelAt(static_cast<int>(std::floor(x)),
                               picture.getHeight() - 1 - static_cast<int>(std::floor(y)));
    }

    // Uses EXPECT, not ASSERT, so one run reports all the probes that miss, with their design
    // points.
    static void expectShows(const Picture& picture, std::initializer_list<Probe> probes) {
        for (const Probe& probe : probes)
            EXPECT_TRUE(shows(at(picture, probe.x, probe.y), probe.colour))
                << "at (" << probe.x << ", " << probe.y << ')';
    }

    static ::testing::AssertionResult matchesGolden(const Picture& picture, const std::string& name) {
        return GoldenPicture::matches(picture, "platform/engine/render", name);
    }

    // The sprite keeps its default anchor, its middle, so a 40 x 40 picture placed at (50, 50)
    // covers 30..70 each way.
    static Sprite* spriteAt(Texture2D* texture, float x, float y) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(x, y);
        return sprite;
    }
};

// --- sprites ---

TEST_F(SceneRendererTest, ASpriteShowsItsPictureUprightAroundItsPosition) {
    Node* root = Node::create();
    root->addChild(spriteAt(quarters(), 50, 50));
    Picture picture = SceneRenderer::render(*root, {100, 100});
    ASSERT_EQ(picture.getWidth(), 100);
    ASSERT_EQ(picture.getHeight(), 100);
    // The sprite covers 30..70 each way; the file's top rows show at the top.
    expectShows(picture, {{35, 65, kRed}, {65, 65, kGreen}, {35, 35, kBlue}, {65, 35, kWhite}, {29, 50, kBlack},
                          {71, 50, kBlack}, {50, 71, kBlack}});
    // Checked on its own because `shows` ignores alpha: a corner that no sprite covers must still
    // be opaque.
    EXPECT_EQ(picture.pixelAt(0, 0).a, 255);
}

TEST_F(SceneRendererTest, ASpriteTurnsClockwiseAboutItsAnchor) {
    Node* root = Node::create();
    Sprite* bar = spriteAt(flat("bar.png", 40, 10, kWhite), 50, 50);
    // With this anchor the corner stays at (50, 50) while the bar turns. Its far end, 40 to the
    // right, goes to 40 below, and its top edge, 10 up, goes to 10 right, so the bar covers 50..60
    // across and 10..50 up.
    bar->setAnchorPoint({0, 0});
    bar->setRotation(90);
    root->addChild(bar);
    Picture picture = SceneRenderer::render(*root, {100, 100});
    // Turned a quarter clockwise about its lower-left corner, the bar hangs down from it,
    // its height now running to the right.
    expectShows(picture, {{55, 30, kWhite}, {55, 12, kWhite}, {45, 30, kBlack}, {55, 60, kBlack}});
}

TEST_F(SceneRendererTest, TextureRectanglesFlipsAndSheetFramesShowTheRightPixels) {
    Texture2D* texture = quarters();
    Node* root = Node::create();
    // The top right quarter only.
    root->addChild(Sprite::createWithTexture(texture, {20, 0, 20, 20}));
    // The child just added is the last in the list, so this places the new sprite. It covers
    // 10..30 across and 70..90 up. The texture rectangle counts y down from the picture's top,
    // which is why y 0 picks an upper quarter.
    root->getChildren().back()->setPosition(20, 80);
    // Mirrored both ways: the bottom right quarter comes to the top left.
    Sprite* flipped = spriteAt(texture, 80, 80);
    // The flips mirror the picture within the sprite's own rectangle, 60..100 each way, and do not
    // move it. White goes from bottom right to top left, and red from top left to bottom right.
    flipped->setFlipX(true);
    flipped->setFlipY(true);
    root->addChild(flipped);
    Picture picture = SceneRenderer::render(*root, {100, 100});
    expectShows(picture, {{15, 85, kGreen}, {25, 75, kGreen}, {32, 80, kBlack}, {65, 95, kWhite}, {95, 95, kBlue},
                          {65, 65, kGreen}, {95, 65, kRed}});
}

TEST_F(SceneRendererTest, ATurnedAndTrimmedSheetFrameShowsUprightInItsUntrimmedPlace) {
    // A 40 x 20 frame (red left half, green right half) packed turned a quarter clockwise:
    // in the sheet it lies 20 wide and 40 high, its left half on top.
    Texture2D* sheet = picture("sheet.png", 30, 50, [](int x, int y) {
        // The packed frame takes columns 0..19 and rows 0..39. The blue around it would show up in
        // the sprite if the renderer read the rectangle without turning it.
        if (x >= 20 || y >= 40) return kBlue;  // the rest of the sheet
        return y < 20 ? kRed : kGreen;
    });
    // The rectangle gives the frame's size as it stands upright, 40 x 20, although with the turned
    // flag set it takes 20 x 40 pixels of the sheet. The last two arguments are the trim offset,
    // none here, and the untrimmed size.
    SpriteFrame* turned = SpriteFrame::createWithTexture(sheet, {0, 0, 40, 20}, true, {}, {40, 20});
    Node* root = Node::create();
    Sprite* upright = Sprite::createWithSpriteFrame(turned);
    upright->setPosition(50, 80);
    root->addChild(upright);
    // A 10 x 10 part of a 30 x 30 picture, its centre 5 right of and 5 above the picture's.
    SpriteFrame* trimmed = SpriteFrame::createWithTexture(sheet, {20, 40, 10, 10}, false, {5, 5}, {30, 30});
    Sprite* inPlace = Sprite::createWithSpriteFrame(trimmed);
    // The position is the middle of the untrimmed 30 x 30 picture. The offset of (5, 5) puts the
    // part's own middle at (55, 35), so it covers 50..60 across and 30..40 up.
    inPlace->setPosition(50, 30);
    root->addChild(inPlace);
    Picture picture = SceneRenderer::render(*root, {100, 100});
    // The frame upright, 40 x 20 about (50, 80); the trimmed part covers 50..60 each way.
    expectShows(picture, {{35, 80, kRed}, {65, 80, kGreen}, {50, 91, kBlack}, {55, 35, kBlue}, {45, 35, kBlack},
                          {55, 25, kBlack}});
}

TEST_F(SceneRendererTest, ARectanglePastItsPictureShowsWhatThereIs) {
    Node* root = Node::create();
    // From (20, 20) the 40 x 40 rectangle finds just 20 x 20 pixels in the picture, all of them
    // white. They keep their place in the rectangle's upper left, 30..50 across and 50..70 up, and
    // are not stretched over the sprite's full 30..70.
    root->addChild(Sprite::createWithTexture(quarters(), {20, 20, 40, 40}));
    root->getChildren().back()->setPosition(50, 50);
    Picture picture = SceneRenderer::render(*root, {100, 100});
    expectShows(picture, {{35, 65, kWhite}, {65, 65, kBlack}, {35, 35, kBlack}});
    // A rectangle that runs past its picture is drawn as far as it goes and is not logged as an
    // error.
    EXPECT_TRUE(logLines().empty());
}

// --- order, visibility, colour and opacity ---

TEST_F(SceneRendererTest, ChildrenOfNegativeZDrawBeforeTheirParentAndTheRestAfter) {
    Node* root = Node::create();
    Sprite* parent = spriteAt(flat("red.png", 40, 40, kRed), 50, 50);
    root->addChild(parent);
    LayerColor* under = LayerColor::create({0, 0, 255, 255}, 100, 100);
    // A child's position counts from its parent's lower-left corner, here (30, 30), so this layer
    // covers -20..80 each way and reaches out from under the parent on all sides.
    under->setPosition(-50, -50);
    parent->addChild(under, -1);
    LayerColor* over = LayerColor::create({0, 255, 0, 255}, 10, 10);
    parent->addChild(over, 1);
    LayerColor* lowest = LayerColor::create({255, 255, 255, 255}, 100, 100);
    lowest->setPosition(-50, -50);
    // Same place as the blue layer but added last, so an order that went by adding alone would
    // leave white on top at (5, 5).
    parent->addChild(lowest, -2);
    Picture picture = SceneRenderer::render(*root, {100, 100});
    // The z -1 layer covers the z -2 one, the parent both, and the z 1 child the parent.
    expectShows(picture, {{5, 5, kBlue}, {60, 60, kRed}, {35, 35, kGreen}});
}

TEST_F(SceneRendererTest, HiddenNodesShowNothingChildrenIncluded) {
    Node* root = Node::create();
    Node* hidden = Node::create();
    hidden->setVisible(false);
    hidden->addChild(LayerColor::create({255, 0, 0, 255}, 100, 100));
    root->addChild(hidden);
    // Covers just the left half. On the right a hidden layer that was drawn would show at (75,
    // 50); on the left the blue one, added later, would cover the green.
    LayerColor* shown = LayerColor::create({0, 255, 0, 255}, 50, 100);
    root->addChild(shown);
    LayerColor* hiddenLayer = LayerColor::create({0, 0, 255, 255}, 100, 100);
    hiddenLayer->setVisible(false);
    root->addChild(hiddenLayer);
    Picture picture = SceneRenderer::render(*root, {100, 100});
    expectShows(picture, {{25, 50, kGreen}, {75, 50, kBlack}});
}

TEST_F(SceneRendererTest, TintAndOpacityMultiplyThePicture) {
    Node* root = Node::create();
    Sprite* tinted = spriteAt(flat("grey.png", 20, 20, {200, 100, 50, 255}), 20, 50);
    // The tint multiplies channel by channel: 200 x 128 / 255 is about 100, 100 x 255 / 255 stays
    // 100, and 50 x 0 is 0.
    tinted->setColor({128, 255, 0});
    root->addChild(tinted);
    Sprite* faint = spriteAt(flat("white.png", 20, 20, kWhite), 50, 50);
    // White at opacity 64 over the black background gives 255 x 64 / 255 = 64 in each channel.
    faint->setOpacity(64);
    root->addChild(faint);
    // Here the alpha comes from the picture's own pixels and not from the node: red at 128 over
    // black gives 128.
    Sprite* halfClear = spriteAt(flat("clear.png", 20, 20, {255, 0, 0, 128}), 80, 50);
    root->addChild(halfClear);
    Picture picture = SceneRenderer::render(*root, {100, 100});
    expectShows(picture, {{20, 50, {100, 100, 0, 255}}, {50, 50, {64, 64, 64, 255}}, {80, 50, {128, 0, 0, 255}}});
}

TEST_F(SceneRendererTest, ABatchNodeShowsItsSprites) {
    Texture2D* texture = quarters();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture);
    batch->addChild(Sprite::createWithTexture(texture, {0, 0, 20, 20}));
    batch->getChildren().back()->setPosition(20, 20);
    batch->addChild(Sprite::createWithTexture(texture, {20, 20, 20, 20}));
    batch->getChildren().back()->setPosition(80, 80);
    // The batch node is itself the root of the drawing, so its sprites must show without a plain
    // node above them.
    Picture picture = SceneRenderer::render(*batch, {100, 100});
    expectShows(picture, {{20, 20, kRed}, {80, 80, kWhite}});
}

TEST_F(SceneRendererTest, ANodeThatCannotBePlacedShowsNothingAndSparesTheOthers) {
    Node* root = Node::create();
    LayerColor* squashed = LayerColor::create({255, 0, 0, 255}, 100, 100);
    // A scale of zero leaves the layer no width to draw.
    squashed->setScaleX(0);
    root->addChild(squashed);
    LayerColor* lost = LayerColor::create({255, 0, 0, 255}, 100, 100);
    lost->setPosition(std::numeric_limits<float>::quiet_NaN(), 0);
    root->addChild(lost);
    Sprite* far = spriteAt(quarters(), std::numeric_limits<float>::infinity(), 0);
    // The child's own values are sound; it must vanish because its place follows from a parent
    // that has none.
    far->addChild(LayerColor::create({255, 0, 0, 255}, 100, 100));
    root->addChild(far);
    LayerColor* unsized = LayerColor::create({255, 0, 0, 255}, std::numeric_limits<float>::quiet_NaN(), 100);
    unsized->ignoreAnchorPointForPosition(true);
    root->addChild(unsized);
    Sprite* badRect = spriteAt(quarters(), 50, 50);
    badRect->setTextureRect({std::numeric_limits<float>::quiet_NaN(), 0, 40, 40});
    root->addChild(badRect);
    Sprite* badOffset = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(
        quarters(), {0, 0, 40, 40}, false, {std::numeric_limits<float>::infinity(), 0}, {40, 40}));
    badOffset->setPosition(50, 50);
    root->addChild(badOffset);
    // Added last, so it shows only if drawing went on past all the bad nodes. The black probe at
    // (50, 50) lies where the red layers and the two bad sprites would show if any of those values
    // were taken as an ordinary number.
    root->addChild(LayerColor::create({0, 255, 0, 255}, 10, 10));
    Picture picture = SceneRenderer::render(*root, {100, 100});
    expectShows(picture, {{5, 5, kGreen}, {50, 50, kBlack}});
    EXPECT_TRUE(logLines().empty());
    // A picture needs room for a pixel at least.
    EXPECT_TRUE(SceneRenderer::render(*root, {100, 0.5f}).isEmpty());
    EXPECT_TRUE(SceneRenderer::render(*root, {std::numeric_limits<float>::quiet_NaN(), 100}).isEmpty());
    // One line for each refused size. The log was empty up to here, so the nodes that could not be
    // placed were skipped without a message.
    EXPECT_EQ(logLines().size(), 2u);
}

// The renderer reads a cached texture's pixels from its file, once for all its sprites.
TEST_F(SceneRendererTest, ASpriteWhosePictureFileWentAwayShowsNothingAndSparesTheOthers) {
    Node* root = Node::create();
    Texture2D* texture = quarters();
    root->addChild(spriteAt(texture, 25, 50));
    root->addChild(spriteAt(texture, 75, 50));
    Picture before = SceneRenderer::render(*root, {100, 100});
    expectShows(before, {{10, 65, kRed}, {60, 65, kRed}, {90, 35, kWhite}});
    root->addChild(spriteAt(flat("kept.png", 10, 10, kGreen), 50, 5));
    // The picture was already drawn once from this file. Both its sprites must be black in the
    // next render, which shows that its pixels are read anew for a render and not kept from the
    // one before.
    std::filesystem::remove(texture->getPictureFile());
    Picture after = SceneRenderer::render(*root, {100, 100});
    expectShows(after, {{10, 65, kBlack}, {60, 65, kBlack}, {50, 5, kGreen}});
    EXPECT_EQ(logLines().size(), 1u);  // one failed read for both sprites
}

// --- progress timers, clipping, transitions ---

TEST_F(SceneRendererTest, AProgressTimerShowsItsBarOrItsSweep) {
    Texture2D* texture = flat("fill.png", 40, 40, kWhite);
    Node* root = Node::create();
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(texture));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 0});
    // The bar grows in width alone and keeps its full height, which the probe at (13, 90) near its
    // top checks. With the midpoint at the left edge, 25 percent of 40 points covers 5..15 across.
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(25);
    bar->setPosition(25, 75);
    root->addChild(bar);
    ProgressTimer* sweep = ProgressTimer::create(Sprite::createWithTexture(texture));
    // No type is set, so this relies on the sweep being a timer's default.
    sweep->setPercentage(25);
    sweep->setPosition(75, 75);
    root->addChild(sweep);
    ProgressTimer* reversed = ProgressTimer::create(Sprite::createWithTexture(texture));
    reversed->setReverseDirection(true);
    reversed->setPercentage(25);
    reversed->setPosition(25, 25);
    reversed->setColor({0, 0, 255});
    root->addChild(reversed);
    ProgressTimer* empty = ProgressTimer::create(Sprite::createWithTexture(texture));
    // No percentage is set: a new timer stands at nothing and must draw nothing.
    empty->setPosition(75, 25);
    root->addChild(empty);
    Picture picture = SceneRenderer::render(*root, {100, 100});
    // The bar grows from the left edge (at 5): its first 10 points show.
    expectShows(picture, {{8, 75, kWhite}, {13, 90, kWhite}, {17, 75, kBlack}});
    // The sweep runs clockwise from twelve o'clock: a quarter is the top right quarter.
    expectShows(picture, {{85, 85, kWhite}, {65, 85, kBlack}, {85, 65, kBlack}});
    // Reversed, it runs counter-clockwise: the top left quarter, in the timer's colour.
    expectShows(picture, {{15, 35, kBlue}, {35, 35, kBlack}, {75, 25, kBlack}});
}

TEST_F(SceneRendererTest, AScrollViewCutsItsContentToItsView) {
    Node* root = Node::create();
    ScrollView* view = ScrollView::create({50, 50});
    view->setPosition(10, 10);
    // Twice as wide and high as the view, so uncut it would show at (30, 65) and (65, 30), which
    // must stay black.
    LayerColor* content = LayerColor::create({255, 0, 0, 255}, 100, 100);
    view->setContainer(content);
    root->addChild(view);
    ScrollView* open = ScrollView::create({10, 10});
    // The content is 20 x 80 in a 10 x 10 view, so the probe at (85, 80) is green only if no cut
    // is made.
    open->setClippingToBounds(false);
    open->setPosition(70, 10);
    open->setContainer(LayerColor::create({0, 255, 0, 255}, 20, 80));
    root->addChild(open);
    Picture picture = SceneRenderer::render(*root, {100, 100});
    // The view spans 10..60 each way.
    expectShows(picture, {{30, 30, kRed}, {30, 65, kBlack}, {65, 30, kBlack}, {5, 30, kBlack}});
    // Without clipping the content shows past the view: 70..90 across, 10..90 up.
    EXPECT_TRUE(shows(at(picture, 85, 80), kGreen));
}

TEST_F(SceneRendererTest, TheRunningSceneIsDrawnAtTheDesignSizeAndATransitionShowsBothScenes) {
    // With no scene running the picture still has the full design size and is black, so callers
    // get a picture and not an empty one.
    Picture none = SceneRenderer::renderRunningScene();
    EXPECT_EQ(none.getWidth(), 640);
    EXPECT_EQ(none.getHeight(), 960);
    EXPECT_TRUE(shows(none.pixelAt(320, 480), kBlack));

    Scene* first = runScene();
    // Given no size, the layer fills the whole design area; the probes take two opposite corner
    // pixels to make sure.
    first->addChild(LayerColor::create({255, 0, 0, 255}));
    Picture running = SceneRenderer::renderRunningScene();
    EXPECT_TRUE(shows(running.pixelAt(0, 0), kRed));
    EXPECT_TRUE(shows(running.pixelAt(639, 959), kRed));

    Scene* second = Scene::create();
    second->addChild(LayerColor::create({0, 0, 255, 255}));
    director()->replaceScene(TransitionFade::create(1, second, Color3B::white()));
    // The fade lasts 1 and the steps bring it to 0.25, 0.75 and 1.25. It covers the old scene with
    // white in the first half and uncovers the new one in the second. At 0.25 the curtain is half
    // opaque, so red turns to (255, 128, 128); at 0.75 it is half opaque again, over blue; at 1.25
    // the fade is over and the new scene runs alone.
    step(1, 0.25f);
    // A quarter of the way: the scene it leaves, half covered by the white curtain.
    EXPECT_TRUE(shows(SceneRenderer::renderRunningScene().pixelAt(320, 480), {255, 128, 128, 255}));
    step(1, 0.5f);
    EXPECT_TRUE(shows(SceneRenderer::renderRunningScene().pixelAt(320, 480), {128, 128, 255, 255}));
    step(1, 0.5f);
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_TRUE(shows(SceneRenderer::renderRunningScene().pixelAt(320, 480), kBlue));
}

// --- labels ---

TEST_F(SceneRendererTest, ALabelsGlyphsFillItsLinesInItsColour) {
    Node* root = Node::create();
    Label* label = Label::create("MMMM", kSans, 40);
    label->setColor({0, 255, 0});
    label->setPosition(100, 50);
    root->addChild(label);
    Picture picture = SceneRenderer::render(*root, {200, 100});
    // Every lit pixel is green, and they lie within the label's rectangle.
    const Rect box = label->boundingBox();
    // Counts the lit pixels so that a label that draws nothing can't pass: the loop's checks alone
    // would hold for an all-black picture.
    int lit = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            Color4B p = picture.pixelAt(x, y);
            if (p.g == 0) continue;
            ++lit;
            // Compared without slack: a glyph's soft edge blends green with black, which changes
            // the green channel alone.
            EXPECT_EQ(p.r, 0);
            EXPECT_EQ(p.b, 0);
            // The middle of the pixel row in design points: row 0 lies at 99.5 and row 99 at 0.5.
            float designY = 99.5f - static_cast<float>(y);
            EXPECT_TRUE(box.containsPoint({x + 0.5f, designY})) << x << ',' << y;
        }
    }
    // M is a wide, dense letter: a good part of the line is ink.
    EXPECT_GT(lit, static_cast<int>(box.size.width * box.size.height / 5));
}

// Characters the label's font lacks are drawn from the Japanese fallback font, inside the box
// the layout gave them; without that font they stay the missing-glyph boxes.
TEST_F(SceneRendererTest, CharactersTheFontLacksDrawFromTheJapaneseFallbackInsideTheLabel) {
    if (!std::filesystem::exists("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"))
        GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
    auto litPixels = [](const std::string& text) {
        Node* root = Node::create();
        Label* label = Label::create(text, kSans, 40);
        label->setPosition(100, 50);
        root->addChild(label);
        Picture picture = SceneRenderer::render(*root, {200, 100});
        const Rect box = label->boundingBox();
        std::string lit;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                const bool ink = picture.pixelAt(x, y).r > 128;
                lit += ink ? '#' : '.';
                if (ink) {
                    EXPECT_TRUE(box.containsPoint({x + 0.5f, 99.5f - static_cast<float>(y)})) << x << ',' << y;
                }
            }
        }
        return lit;
    };
    // U+E000 is in neither font: the box, three times.
    const std::string boxes = litPixels("\xee\x80\x80\xee\x80\x80\xee\x80\x80");
    const std::string japanese = litPixels("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e");  // 日本語
    EXPECT_NE(boxes, japanese);
    EXPECT_NE(japanese.find('#'), std::string::npos);
    EXPECT_NE(japanese, litPixels("\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5"));  // each glyph its own
}

// --- golden pictures ---

TEST_F(SceneRendererTest, GoldenRotationAboutAnAnchor) {
    Texture2D* texture = quarters(60, 40);
    Node* root = Node::create();
    root->addChild(LayerColor::create({40, 40, 40, 255}, 200, 200));
    for (Vec2 anchor : {Vec2(0, 0), Vec2(0.5f, 0.5f), Vec2(1, 1)}) {
        // The anchors give the places (40, 40), (100, 100) and (160, 160), so the three sprites
        // run up the diagonal, each turned about a different point of its picture.
        Sprite* sprite = spriteAt(texture, 40 + anchor.x * 120, 40 + anchor.y * 120);
        sprite->setAnchorPoint(anchor);
        sprite->setRotation(30);
        root->addChild(sprite);
        LayerColor* mark = LayerColor::create({255, 255, 0, 255}, 4, 4);
        // Moves the 4 x 4 mark back by half its size so that its middle lies on the point the
        // sprite turns about. Its z of 1 keeps it above sprites added later in the loop.
        mark->setPosition(sprite->getPosition() - Vec2(2, 2));
        root->addChild(mark, 1);
    }
    // A turned and scaled parent carries its child along.
    Node* arm = Node::create();
    arm->setPosition(150, 50);
    arm->setRotation(-45);
    arm->setScale(0.5f);
    // The child lies 60 along the arm. Halved and turned 45 degrees counter-clockwise, that
    // becomes 30 up and to the right, so its middle comes to about (171, 71), itself turned and at
    // half size.
    Sprite* child = spriteAt(texture, 60, 0);
    arm->addChild(child);
    root->addChild(arm);
    EXPECT_TRUE(matchesGolden(SceneRenderer::render(*root, {200, 200}), "rotation_about_anchor"));
}

TEST_F(SceneRendererTest, GoldenTint) {
    Texture2D* texture = quarters();
    Node* root = Node::create();
    const struct {
        Vec2 at;
        Color3B tint;
    } sprites[] = {{{30, 30}, {255, 255, 255}}, {{80, 30}, {255, 128, 0}}, {{30, 80}, {0, 128, 255}},
                   {{80, 80}, {128, 128, 128}}};
    // The white tint leaves the picture as it is, for comparison. With (255, 128, 0) the red
    // quarter stays red, the green one halves, the blue one turns black and the white one shows
    // the tint itself.
    for (const auto& s : sprites) {
        Sprite* sprite = spriteAt(texture, s.at.x, s.at.y);
        sprite->setColor(s.tint);
        root->addChild(sprite);
    }
    // A tinted parent that cascades its colour tints a child layer too.
    LayerColor* parent = LayerColor::create({255, 255, 0, 255}, 30, 30);
    parent->setPosition(120, 10);
    parent->setCascadeColorEnabled(true);
    LayerColor* child = LayerColor::create({255, 255, 255, 255}, 20, 20);
    // The child covers 135..155 across and 25..45 up, so it reaches 5 points past the parent.
    // White times the parent's yellow is yellow, and that strip is where the cascade can be seen,
    // since the rest lies on the same yellow.
    child->setPosition(15, 15);
    parent->addChild(child);
    root->addChild(parent);
    EXPECT_TRUE(matchesGolden(SceneRenderer::render(*root, {160, 120}), "tint"));
}

TEST_F(SceneRendererTest, GoldenOpacityCascade) {
    Texture2D* texture = flat("white.png", 30, 30, kWhite);
    Node* root = Node::create();
    root->addChild(LayerColor::create({0, 0, 120, 255}, 200, 100));
    // Draws the same group twice, with the cascade above and without it below. With it, the three
    // sprites come to opacities of 128, 128 x 128 / 255 = 64, and 64; without it they keep their
    // own 255, 128 and 255.
    for (bool cascade : {true, false}) {
        LayerColor* parent = LayerColor::create({255, 0, 0, 128}, 90, 40);
        parent->setPosition(5, cascade ? 55 : 5);
        parent->setCascadeOpacityEnabled(cascade);
        // The sprites lie past the parent's width of 90, over the dark blue ground, so their
        // opacity shows without the parent's red behind them.
        Sprite* opaque = spriteAt(texture, 110, 20);
        parent->addChild(opaque);
        Sprite* halfway = spriteAt(texture, 150, 20);
        halfway->setOpacity(128);
        halfway->setCascadeOpacityEnabled(cascade);
        // A grandchild: the cascade goes on only where each parent passes it on.
        Sprite* grandchild = spriteAt(texture, 15, -5);
        grandchild->setScale(0.5f);
        halfway->addChild(grandchild);
        parent->addChild(halfway);
        root->addChild(parent);
    }
    EXPECT_TRUE(matchesGolden(SceneRenderer::render(*root, {200, 100}), "opacity_cascade"));
}

TEST_F(SceneRendererTest, GoldenLabelBox) {
    Node* root = Node::create();
    root->addChild(LayerColor::create({30, 30, 30, 255}, 240, 360));
    struct Box {
        TextHAlignment h;
        TextVAlignment v;
        float y;
    };
    // Three boxes are enough to use each horizontal and each vertical alignment once.
    const Box boxes[] = {{TextHAlignment::Left, TextVAlignment::Top, 300},
                         {TextHAlignment::Center, TextVAlignment::Center, 180},
                         {TextHAlignment::Right, TextVAlignment::Bottom, 60}};
    for (const Box& b : boxes) {
        LayerColor* frame = LayerColor::create({60, 60, 110, 255}, 200, 100);
        // The layer is placed by its lower-left corner and the label by its middle, so taking off
        // 50 puts both on the same 200 x 100 box, and the picture shows how the text lies against
        // its edges.
        frame->setPosition(20, b.y - 50);
        root->addChild(frame);
        Label* label = Label::create("A box of text that wraps", kSans, 20, {200, 100}, b.h, b.v);
        label->setPosition(120, b.y);
        label->setColor({255, 220, 120});
        root->addChild(label);
    }
    // A box lower than its text shows only what fits in it.
    Label* cut = Label::create("cut off\nbelow", kSans, 20, {100, 20}, TextHAlignment::Left);
    // Anchored at its lower-left corner, the box covers 20..120 across and 5..25 up, which leaves
    // no room for the second line.
    cut->setAnchorPoint({0, 0});
    cut->setPosition(20, 5);
    root->addChild(cut);
    EXPECT_TRUE(matchesGolden(SceneRenderer::render(*root, {240, 360}), "label_box"));
}

// --- files ---

TEST_F(SceneRendererTest, APictureIsWrittenAsAPngThatReadsBackTheSame) {
    Node* root = Node::create();
    root->addChild(spriteAt(quarters(), 30, 20));
    // Width and height differ, so mixing them up on the way out or back would fail the size
    // checks.
    Picture picture = SceneRenderer::render(*root, {64, 48});
    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(picture.writePng(path));
    // The temporary name used for writing must not stay behind once the picture is in place.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    RefPtr<Image> back(Image::createWithFile(path));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getWidth(), 64);
    EXPECT_EQ(back->getHeight(), 48);
    // PNG loses nothing, so all four channels must come back exactly, with no tolerance.
    EXPECT_EQ(back->getData(), picture.getPixels());
}

TEST_F(SceneRendererTest, AnUnwritablePathFailsAndLeavesNoFile) {
    // The picture has pixels, so the missing folder is what makes this write fail.
    Picture picture(8, 8);
    const std::string path = dir.file("no/such/folder/shot.png");
    EXPECT_FALSE(picture.writePng(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(logLines().empty());
    // Without this the message from the first failure would satisfy the log check for the second.
    clearLog();
    // A picture without pixels is refused even though its folder can be written to, and no empty
    // file is left behind.
    EXPECT_FALSE(Picture().writePng(dir.file("empty.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
    EXPECT_FALSE(logLines().empty());
}

}  // namespace
