/*
 * Builds a DayNightBackdrop on a bare layer, with a clock the tests set and frames they step by
 * hand. build() fills the layer by the time of day, with a drifting cloud node or with stars, and
 * switchBackground() looks at the time again and swaps one set for the other. The outcome is read
 * from the layer's children and from the star list, which have to agree. The clock is set before
 * either call, because the time counts at the moment of the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CustomUtilities.h"
#include "core/DayNightBackdrop.h"
#include "core/UiKitFixture.h"
#include "engine/base/Array.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/pictures/Sprite.h"
#include "support/EnginePrinters.h"

using namespace engine;

namespace {

// These have to match the tags in boardScreenSettings(), or the lookups by tag below find nothing.
constexpr int kBackdropTag = 1009;
constexpr int kCloudTag = 1008;

class DayNightBackdropTest : public uikit_testing::UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        screen = runScreen();
    }

    Node* clouds() const { return screen->getChildByTag(kCloudTag); }
    // Needs a built backdrop: the lookup result is used without a null check.
    std::string backdropPicture() const {
        return static_cast<Sprite*>(screen->getChildByTag(kBackdropTag))->getPictureName();
    }
    // Sprites on the screen other than the backdrop: the stars.
    std::size_t starsOnScreen() const {
        std::size_t count = 0;
        for (Node* child : screen->getChildren()) {
            // The cloud node is a child of the screen too but no Sprite, so the cast gives null
            // and it is passed over.
            auto* sprite = dynamic_cast<Sprite*>(child);
            if (sprite && sprite->getPictureName() == "landing_star.png") ++count;
        }
        return count;
    }

    Layer* screen = nullptr;
    DayNightBackdrop sky{DayNightBackdrop::boardScreenSettings()};
};

TEST_F(DayNightBackdropTest, ByDayTheBackdropHasSixDriftingClouds) {
    setClock(10, 0, 0);
    ASSERT_TRUE(sky.build(screen));
    EXPECT_TRUE(sky.isDay());
    EXPECT_EQ(sky.getStarList()->count(), 0u);
    EXPECT_EQ(screen->dump(),
              "Layer z=0 pos=(0,0)\n"
              "  Sprite tag=1009 z=0 pos=(0,0) scale=2 picture=\"landing_bg01_android.png\"\n"
              "  ParallaxNode tag=1008 z=0 pos=(0,0) layers=6\n"
              "    Sprite z=-1 pos=(940,800) picture=\"landing_cloud03.png\"\n"
              "    Sprite z=-1 pos=(740,710) picture=\"landing_cloud02.png\"\n"
              "    Sprite z=-1 pos=(640,600) picture=\"landing_cloud01.png\"\n"
              "    Sprite z=-1 pos=(1190,710) picture=\"landing_cloud03.png\"\n"
              "    Sprite z=-1 pos=(1390,600) picture=\"landing_cloud02.png\"\n"
              "    Sprite z=-1 pos=(640,860) picture=\"landing_cloud01.png\"\n");
    EXPECT_EQ(screen->getChildByTag(kBackdropTag)->getAnchorPoint(), Vec2(0, 0));

    Vec2 ratio, offset;
    auto* node = static_cast<ParallaxNode*>(clouds());
    ASSERT_TRUE(node->getParallax(node->getChildren()[0], ratio, offset));
    EXPECT_EQ(ratio, Vec2(0.3f, 0.1f));

    // 650 steps of 0.1 s make 65 s of a 130 s drift that covers 12 window widths, hence 6 * 640 =
    // 3840 to the left.
    step(650, 0.1f);  // half the drift: the node stands 6 window widths to the left
    EXPECT_NEAR(node->getPositionX(), -6 * 640, 0.5f);
    Node* first = node->getChildren()[0];
    // The parallax ratio slows the cloud: 940 - 0.3 * 3840 = -212 in world space, while the node
    // itself has moved the full 3840.
    EXPECT_NEAR(node->convertToWorldSpace(first->getPosition()).x, 940 - 0.3f * 6 * 640, 0.5f)
        << "a cloud of ratio 0.3 covers 0.3 of the way";
    // The total is now 130.1 s, so the drift has started over and stands 0.1 s in, at 0.1 / 130 *
    // 7680, about 5.9 to the left.
    step(651, 0.1f);  // past the end of the drift: every cloud is back where it began
    EXPECT_NEAR(node->getPositionX(), -0.1f / 130 * 12 * 640, 0.5f);
}

TEST_F(DayNightBackdropTest, ByNightTheBackdropHasSevenTwinklingStars) {
    setClock(22, 0, 0);
    ASSERT_TRUE(sky.build(screen));
    EXPECT_FALSE(sky.isDay());
    EXPECT_EQ(clouds(), nullptr);
    // No frame has been stepped yet, so the stars still show their starting opacity of 0.
    EXPECT_EQ(screen->dump(),
              "Layer z=0 pos=(0,0)\n"
              "  Sprite tag=1009 z=0 pos=(0,0) scale=2 picture=\"landing_bg02_android.png\"\n"
              "  Sprite z=0 pos=(550,780) opacity=0 picture=\"landing_star.png\"\n"
              "  Sprite z=0 pos=(140,760) opacity=0 picture=\"landing_star.png\"\n"
              "  Sprite z=0 pos=(610,130) opacity=0 picture=\"landing_star.png\"\n"
              "  Sprite z=0 pos=(40,380) opacity=0 picture=\"landing_star.png\"\n"
              "  Sprite z=0 pos=(390,880) opacity=0 picture=\"landing_star.png\"\n"
              "  Sprite z=0 pos=(585,600) opacity=0 picture=\"landing_star.png\"\n"
              "  Sprite z=0 pos=(80,560) opacity=0 picture=\"landing_star.png\"\n");
    ASSERT_EQ(sky.getStarList()->count(), 7u);
    for (Node* child : screen->getChildren()) {
        if (child->getTag() == kBackdropTag) continue;
        EXPECT_EQ(child->numberOfRunningActions(), 1u) << "twinkling";
    }
}

TEST_F(DayNightBackdropTest, TwoReturnsAtNightSwitchADayScreenToNightOnce) {
    setClock(17, 59, 59);
    sky.build(screen);
    // One second later it is night, so the first call switches. The second finds night already
    // showing and must not add another seven stars.
    setClock(18, 0, 0);
    sky.switchBackground();
    sky.switchBackground();
    EXPECT_FALSE(sky.isDay());
    EXPECT_EQ(backdropPicture(), "landing_bg02_android.png");
    EXPECT_EQ(clouds(), nullptr);
    EXPECT_EQ(starsOnScreen(), 7u);
    EXPECT_EQ(sky.getStarList()->count(), 7u);
}

TEST_F(DayNightBackdropTest, AReturnByDayReplacesTheStarsWithFreshClouds) {
    setClock(5, 59, 59);
    sky.build(screen);
    ASSERT_EQ(starsOnScreen(), 7u);
    setClock(6, 0, 0);
    sky.switchBackground();
    EXPECT_TRUE(sky.isDay());
    EXPECT_EQ(backdropPicture(), "landing_bg01_android.png");
    // The scale of 2 was set by build() at night and has to survive the change of picture.
    EXPECT_EQ(screen->getChildByTag(kBackdropTag)->getScale(), 2) << "the same sprite, another picture";
    EXPECT_EQ(starsOnScreen(), 0u);
    // The list has to be emptied along with the screen, or it would still name stars that are no
    // longer shown.
    EXPECT_EQ(sky.getStarList()->count(), 0u);
    ASSERT_NE(clouds(), nullptr);
    EXPECT_EQ(clouds()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(clouds()->getChildrenCount(), 6u);
}

TEST_F(DayNightBackdropTest, AReturnAtTheSameTimeOfDayChangesNothing) {
    setClock(9, 0, 0);
    sky.build(screen);
    // Ten seconds of drift move the node well away from 0, so a restarted drift would show in its
    // position.
    step(100, 0.1f);
    Node* drifting = clouds();
    Vec2 where = drifting->getPosition();
    setClock(16, 0, 0);
    sky.switchBackground();
    // Comparing the pointer tells a kept node from a rebuilt one that happens to look alike.
    EXPECT_EQ(clouds(), drifting);
    EXPECT_EQ(clouds()->getPosition(), where);
    step(1, 0.1f);
    EXPECT_LT(clouds()->getPositionX(), where.x) << "and the clouds drift on";
}

TEST_F(DayNightBackdropTest, AMissingPictureLeavesTheSkyOut) {
    DayNightBackdrop::Settings settings = DayNightBackdrop::boardScreenSettings();
    settings.dayPicture = "no_such_backdrop.png";
    DayNightBackdrop broken(settings);
    setClock(12, 0, 0);
    // A failed build() must leave the screen empty, and a later switchBackground() must not add
    // anything to it either.
    EXPECT_FALSE(broken.build(screen));
    EXPECT_EQ(screen->getChildrenCount(), 0u);
    broken.switchBackground();
    EXPECT_EQ(screen->getChildrenCount(), 0u);
}

TEST_F(DayNightBackdropTest, ThePlayScreenShowsOtherPicturesWhenItSwitches) {
    // Three different pictures tell the cases apart: built at 3:00 it shows landing_bg02.png,
    // switched to day at 7:00 game_bg01.png, and switched to night at 20:00
    // landing_bg02_android.png. The night picture thus depends on whether it comes from build() or
    // from a switch.
    DayNightBackdrop::Settings settings{
        5, 6, "game_bg01.png", "landing_bg02.png", "", "landing_bg02_android.png", Vec2(0.5f, 0), Vec2(320, 50), 1};
    DayNightBackdrop playSky(settings);
    setClock(3, 0, 0);
    playSky.build(screen);
    EXPECT_EQ(static_cast<Sprite*>(screen->getChildByTag(5))->getPictureName(), "landing_bg02.png");
    setClock(7, 0, 0);
    playSky.switchBackground();
    EXPECT_EQ(static_cast<Sprite*>(screen->getChildByTag(5))->getPictureName(), "game_bg01.png");
    setClock(20, 0, 0);
    playSky.switchBackground();
    EXPECT_EQ(static_cast<Sprite*>(screen->getChildByTag(5))->getPictureName(), "landing_bg02_android.png");
}

}  // namespace
