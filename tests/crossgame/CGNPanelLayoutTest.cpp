/*
 * These tests pin the panel's geometry and picture names as pure arithmetic on an orientation, a
 * window size and a number of games. No engine fixture or server is needed, since each layout is
 * built from its constructor arguments and then only queried. Portrait rows are stacked downwards
 * from the top of the container, landscape rows run from left to right.
 */
#include <gtest/gtest.h>

#include <vector>

#include "crossgame/CGNPanelLayout.h"

namespace {

TEST(CGNPanelLayoutTest, PortraitViewFollowsTheWindowHeight) {
    struct Case {
        float windowHeight;
        float viewHeight;
    };
    // The view is the window height less 302: 960 gives 658 and 1136 gives 834. With three rows
    // the container is 1062 high, so the top offset is 658 - 1062 = -404 in the shorter window.
    for (const Case& c : std::vector<Case>{{960, 658}, {1136, 834}}) {
        CGNPanelLayout layout(CGNOrientationPortrait, {640, c.windowHeight}, 3);
        EXPECT_EQ(layout.viewSize(), engine::Size(640, c.viewHeight)) << c.windowHeight;
        EXPECT_EQ(layout.viewPosition(), engine::Vec2(0, 208));
        EXPECT_EQ(layout.topOffset().y, c.viewHeight - layout.containerSize().height);
    }
}

// Every row lies whole inside the container, however many there are, so scrolling
// reaches each of them.
TEST(CGNPanelLayoutTest, ContainerHoldsEveryRow) {
    for (int games : {0, 1, 2, 5, 6, 7, 12}) {
        SCOPED_TRACE(games);
        CGNPanelLayout layout(CGNOrientationPortrait, {640, 960}, games);
        float height = layout.containerSize().height;
        EXPECT_EQ(layout.containerSize().width, 640);
        for (int row = 0; row < games; ++row) {
            engine::Vec2 centre = layout.rowCentre(row);
            EXPECT_EQ(centre.x, 320);
            // Rows are 344 apart and y grows upwards, so row 0 has the largest y. For two games
            // the container is 344 * 2 + 30 = 718 high, the centres are 551 and 207, and the last
            // row's lower edge is 207 - 167 = 40.
            EXPECT_EQ(centre.y, height - 167 - 344 * static_cast<float>(row));
            EXPECT_GE(centre.y - 167, 40) << "row " << row << " reaches below the container";
        }
        if (games > 0) {
            EXPECT_EQ(layout.rowCentre(games - 1).y - 167, 40);
        }
    }
}

TEST(CGNPanelLayoutTest, RowPicturesAlternate) {
    CGNPanelLayout portrait(CGNOrientationPortrait, {640, 960}, 3);
    EXPECT_EQ(portrait.rowPicture(0), "cgn_img_content_bg01.png");
    EXPECT_EQ(portrait.rowPicture(1), "cgn_img_content_bg02.png");
    EXPECT_EQ(portrait.rowPicture(2), "cgn_img_content_bg01.png");
    CGNPanelLayout landscape(CGNOrientationLandscape, {960, 640}, 3);
    EXPECT_EQ(landscape.rowPicture(1), "cgn_land_img_content_bg02.png");
}

TEST(CGNPanelLayoutTest, LandscapeRowsStandSideBySide) {
    struct Case {
        int games;
        float containerWidth;
    };
    // Each row is 556 wide, but the container is never narrower than the window: one game needs
    // 556 and gets 960, two need 1112 and get it.
    for (const Case& c : std::vector<Case>{{0, 960}, {1, 960}, {2, 1112}, {5, 2780}}) {
        CGNPanelLayout layout(CGNOrientationLandscape, {960, 640}, c.games);
        EXPECT_EQ(layout.containerSize(), engine::Size(c.containerWidth, 448)) << c.games;
    }
    CGNPanelLayout layout(CGNOrientationLandscape, {960, 640}, 3);
    // Two full rows of 556 plus half a row, 278, gives x = 1390; y is half of the 448 height.
    EXPECT_EQ(layout.rowCentre(2), engine::Vec2(556 * 2 + 278, 224));
    EXPECT_EQ(layout.viewSize(), engine::Size(960, 448));
    EXPECT_EQ(layout.viewPosition(), engine::Vec2(0, 107));
    EXPECT_EQ(layout.openTabY(), 88);
    EXPECT_EQ(layout.barY(), 87);
    EXPECT_EQ(layout.buttonPosition(), engine::Vec2(360, 296));
}

TEST(CGNPanelLayoutTest, AnyOrientationButOneIsPortrait) {
    // A value outside the named orientations must fall back to portrait.
    CGNPanelLayout layout(static_cast<CGNOrientation>(7), {640, 960}, 1);
    EXPECT_FALSE(layout.isLandscape());
    EXPECT_EQ(layout.openTabY(), 188);
    EXPECT_STREQ(layout.shieldPicture(), "cgn_img_bg02.png");
}

}  // namespace
