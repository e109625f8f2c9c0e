/*
 * Checks how a tap position becomes a cell and how the curved path of a score star is laid out,
 * both mainly on one shared 7 by 7 board. Positions grow upwards while rows count from the top, so
 * a low position means a high row number.
 */
#include "game/BoardLayout.h"

#include <gtest/gtest.h>

namespace {

// Drawn at 600/700, the board spans 20 to 620 across and 200 to 800 up. A cell is 100 before
// scaling and about 85.7 after.
BoardLayout sevenBySeven() {
    BoardLayout layout;
    layout.position = {20, 200};
    layout.size = {700, 700};
    layout.scale = 600.0f / 700;
    layout.n = 7;
    return layout;
}

TEST(BoardLayout, TapToCell) {
    const BoardLayout layout = sevenBySeven();
    const float cell = 600.0f / 7;
    struct Case {
        float x, y;
        float column, row;
    };
    const Case cases[] = {
        {20, 200, 0, 6},                             // lower left corner: bottom row
        {20 + cell * 0.5f, 200 + cell * 6.5f, 0, 0},  // top left cell
        {619.9f, 799.9f, 6, 0},                      // just inside the top right corner
        {620, 500, -1, -1},                          // the right edge belongs to no cell
        {300, 800, -1, -1},                          // nor does the top edge
        {19.9f, 500, -1, -1},
        {300, 199.9f, -1, -1},
        {20 + cell * 3.5f, 200 + cell * 3.5f, 3, 3},
    };
    for (const Case& c : cases) {
        const engine::Vec2 tile = layout.tileCoordinateFromPos({c.x, c.y});
        EXPECT_EQ(tile.x, c.column) << c.x << "," << c.y;
        EXPECT_EQ(tile.y, c.row) << c.x << "," << c.y;
    }
}

TEST(BoardLayout, StarsBendLeftAndUpOrRightAndDown) {
    const BoardLayout layout = sevenBySeven();
    // The column comes before the row here: (0, 6) is the lower left cell, whose centre (62.86,
    // 242.86) is cut to (62, 242).
    const BoardLayout::StarPath left = layout.scoreStarPath(0, 6, 960);
    EXPECT_EQ(left.start.x, static_cast<int>(50 * layout.scale + 20));
    EXPECT_EQ(left.start.y, static_cast<int>(50 * layout.scale + 200));
    EXPECT_EQ(left.target.x, 310);
    EXPECT_EQ(left.target.y, 920);
    const float midX = static_cast<int>((left.start.x + 310) / 2);
    const float midY = static_cast<int>((left.start.y + 920) / 2);
    EXPECT_LT(left.control.x, midX);
    EXPECT_GT(left.control.y, midY);
    // The tolerance leaves room for cutting both coordinates to whole numbers, which shifts a
    // point by less than 1.42.
    EXPECT_NEAR(std::hypot(left.control.x - midX, left.control.y - midY), 100, 1.5);
    const float dx = 310 - left.start.x;
    const float dy = 920 - left.start.y;
    // Time is distance at 400 units a second: 248 across and 678 up make about 722, so about 1.8
    // seconds.
    EXPECT_FLOAT_EQ(left.seconds, std::sqrt(dx * dx + dy * dy) / 400);

    const BoardLayout::StarPath right = layout.scoreStarPath(6, 0, 960);
    const float midX2 = static_cast<int>((right.start.x + 310) / 2);
    const float midY2 = static_cast<int>((right.start.y + 920) / 2);
    EXPECT_GT(right.control.x, midX2);
    EXPECT_LT(right.control.y, midY2);
    EXPECT_NEAR(std::hypot(right.control.x - midX2, right.control.y - midY2), 100, 1.5);

    // A board placed so that a cell's centre is the target itself still gives a curve.
    BoardLayout odd;
    // Start and target coincide, so the distance is 0 and the path has no direction to bend away
    // from. The control point is then expected 100 to the left, at 310 - 100 = 210.
    odd.position = {310 - 50, 920 - 50};
    odd.size = {100, 100};
    odd.n = 1;
    const BoardLayout::StarPath still = odd.scoreStarPath(0, 0, 960);
    EXPECT_EQ(still.start, still.target);
    EXPECT_EQ(still.seconds, 0);
    EXPECT_EQ(still.control, engine::Vec2(210, 920));
}

}  // namespace
