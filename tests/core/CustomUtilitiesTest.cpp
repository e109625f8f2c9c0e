/*
 * Sets the fixture's clock and the shared view to chosen values and checks what the day test and
 * the tall-window test of CustomUtilities answer.
 */
#include <gtest/gtest.h>

#include "core/CustomUtilities.h"
#include "core/UiKitFixture.h"
#include "engine/scene/View.h"

using namespace engine;

namespace {

using CustomUtilitiesTest = uikit_testing::UiKitFixture;

TEST_F(CustomUtilitiesTest, DayRunsFromSixInTheMorningToJustBeforeSixInTheEvening) {
    struct Case {
        int hour, minute, second;
        bool day;
    };
    // Both changes are probed one second apart: 5:59:59 is night and 6:00:00 day, 17:59:59 is day
    // and 18:00:00 night.
    const Case cases[] = {{0, 0, 0, false},   {5, 59, 59, false}, {6, 0, 0, true},    {12, 0, 0, true},
                          {17, 59, 59, true}, {18, 0, 0, false},  {23, 59, 59, false}};
    for (const Case& c : cases) {
        setClock(c.hour, c.minute, c.second);
        EXPECT_EQ(CustomUtilities::isDayTime(), c.day) << c.hour << ":" << c.minute << ":" << c.second;
    }
}

TEST_F(CustomUtilitiesTest, NoWindowIsTallBecauseTheWindowIsTheDesignSize) {
    for (Size frame : {Size(640, 960), Size(640, 1136), Size(1080, 1920), Size(480, 800)}) {
        director()->getView()->setFrameSize(frame.width, frame.height);
        // Set again after each frame size, so even a 640 x 1136 frame is judged with a 640 x 960
        // design.
        director()->getView()->setDesignResolutionSize(640, 960);
        EXPECT_FALSE(CustomUtilities::isIphone5()) << frame.width << " x " << frame.height;
    }
}

}  // namespace
