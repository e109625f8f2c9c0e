#include <gtest/gtest.h>

#include "game/BoardLayout.h"

namespace {

TEST(BoardLayoutOnScreen, TheBoardIsSixHundredWideAndCentredBetweenKeyboardAndTopBar) {
    struct Case {
        float width, height, topBar, keyboard;
        int n;
        float scale, x, y;
    };
    const Case cases[] = {
        // Room from 400 up to 1160: its middle is 780, the 600-point board stands from 480.
        {720, 1280, 120, 400, 7, 600.0f / 700, 60, 480},
        {720, 1280, 120, 400, 6, 1, 60, 480},
        {720, 1280, 120, 400, 4, 1.5f, 60, 480},
        // A wider window centres it across; a taller top bar pushes it down.
        {800, 1280, 200, 400, 7, 600.0f / 700, 100, 440},
        {720, 1280, 0, 0, 7, 600.0f / 700, 60, 340},
    };
    for (const Case& c : cases) {
        const BoardLayout layout = BoardLayout::onScreen({c.width, c.height}, c.topBar, c.keyboard, c.n);
        EXPECT_EQ(layout.n, c.n);
        EXPECT_FLOAT_EQ(layout.scale, c.scale) << c.n;
        EXPECT_FLOAT_EQ(layout.size.width, static_cast<float>(c.n * 100)) << c.n;
        EXPECT_FLOAT_EQ(layout.size.height, static_cast<float>(c.n * 100)) << c.n;
        EXPECT_FLOAT_EQ(layout.position.x, c.x) << c.width;
        EXPECT_FLOAT_EQ(layout.position.y, c.y) << c.topBar << "," << c.keyboard;
        EXPECT_FLOAT_EQ(layout.size.width * layout.scale, BoardLayout::kWidthOnScreen);
    }
}

}  // namespace
