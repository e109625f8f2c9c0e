/*
 * Replays short event lists on a PlayState and checks the score, the combo with its window, the
 * hint countdown and the item countdowns. The state has no clock of its own here: time passes just
 * when a test calls a tick method, so durations turn into numbers of ticks. Most tests build their
 * state through after(), which calls start() before the first event. Random draws come from the
 * process-wide std::rand, which the fixture seeds before each test.
 */
#include "game/PlayState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/ScoreRules.h"

namespace {

// A game's state after a run of events: "up" a combo step, "break" a failed sequence,
// "tick" a 0.1 s tick of the combo window.
PlayState after(const std::vector<std::string>& events) {
    // An unknown event name is recorded as a failure but does not stop the loop, so the events
    // after it are still applied.
    PlayState state;
    state.start();
    for (const std::string& event : events) {
        if (event == "up") state.comboUp();
        else if (event == "break") state.comboBreak();
        else if (event == "tick") state.comboTick();
        else ADD_FAILURE() << "no event " << event;
    }
    return state;
}

// n must not be negative, because the cast would turn it into a huge length.
std::vector<std::string> times(int n, const std::string& event) {
    return std::vector<std::string>(static_cast<std::size_t>(n), event);
}

// Joins event lists in order, so cases can chain times() with single events. A braced list cannot
// be an operand, hence the spelled-out vector around "break".
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class PlayStateTest : public ::testing::Test {
protected:
    void SetUp() override { std::srand(20240611); }
};

TEST_F(PlayStateTest, ANewGameHasNoScoreNoComboAndTheFullHintCountdown) {
    PlayState state = after({});
    EXPECT_EQ(state.score(), 0);
    EXPECT_EQ(state.combo(), 0);
    EXPECT_EQ(state.comboWindow(), 0);
    EXPECT_FALSE(state.isComboFrozen());
    EXPECT_EQ(state.hintCountdown(), PlayState::kHintSeconds);
}

TEST_F(PlayStateTest, ComboEvents) {
    struct Case {
        const char* name;
        std::vector<std::string> events;
        int combo;
        bool frozen;
        float window;
    };
    // A break leaves the window as it was, even when the combo drops to 0. In the last case 31
    // ticks take 3.1 from 3.0, which gives -0.1 and clears the frozen combo of 8.
    const Case cases[] = {
        {"one step opens a window of three seconds", {"up"}, 1, false, 3.0f},
        {"a break below eight lapses the combo", times(7, "up") + std::vector<std::string>{"break"}, 0, false, 3.0f},
        {"a break at eight freezes it", times(8, "up") + std::vector<std::string>{"break"}, 8, true, 3.0f},
        {"a frozen combo takes no step", times(8, "up") + std::vector<std::string>{"break", "up"}, 8, true, 3.0f},
        {"the window shrinks from the ninth step", times(9, "up"), 9, false, 2.82f},
        {"a tick takes a tenth", {"up", "tick"}, 1, false, 2.9f},
        {"the window running out ends the combo and its freeze",
         times(8, "up") + std::vector<std::string>{"break"} + times(31, "tick"), 0, false, -0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayState state = after(c.events);
        EXPECT_EQ(state.combo(), c.combo);
        EXPECT_EQ(state.isComboFrozen(), c.frozen);
        EXPECT_NEAR(state.comboWindow(), c.window, 1e-4f);
    }
}

// The mode is reported on the one step that reaches the threshold; the steps after it count
// normally again.
TEST_F(PlayStateTest, ComboStepReportsTheStartOfAmazingModeOnce) {
    PlayState state;
    state.start();
    for (int step = 1; step <= 9; ++step) {
        EXPECT_EQ(state.comboUp(), step == ScoreRules::kAmazingCombo ? PlayState::ComboStep::AmazingMode
                                                                     : PlayState::ComboStep::Counted)
            << step;
    }
    state.comboBreak();
    EXPECT_EQ(state.comboUp(), PlayState::ComboStep::Frozen);
}

TEST_F(PlayStateTest, WindowTickSaysWhenTheComboEnds) {
    PlayState state = after({"up"});
    // The tick that ends the combo leaves the loop uncounted, so the count is one less than the
    // ticks made.
    int ticks = 0;
    while (!state.comboTick()) ++ticks;
    EXPECT_EQ(ticks, 30);  // 3.0 s: the 31st tick goes below 0
    EXPECT_EQ(state.combo(), 0);
}

// addClear() returns the running total, not the gain. The same clear is worth 195 at combo 1 and
// 390 at combo 2, so the second call returns 585.
TEST_F(PlayStateTest, ScoreAddsEachClearAtTheComboOfTheMoment) {
    PlayState state = after({"up"});
    EXPECT_FLOAT_EQ(state.addClear(3, 0), 195);
    state.comboUp();
    EXPECT_FLOAT_EQ(state.addClear(3, 0), 195 + 390);
    EXPECT_FLOAT_EQ(state.addClear(3, 201), 195 + 390);  // an item kind adds nothing
    EXPECT_FLOAT_EQ(state.score(), 195 + 390);
}

TEST_F(PlayStateTest, HintIsDueAfterItsCountdownAndStaysDueUntilShown) {
    PlayState state = after({});
    // The fifth tick makes the hint due, and a further tick still says so, since hintShown() is
    // what restarts the countdown.
    const bool due[] = {false, false, false, false, true, true};
    for (bool expected : due) EXPECT_EQ(state.hintTick(), expected);
    state.hintShown();
    EXPECT_EQ(state.hintCountdown(), PlayState::kHintSeconds);
    state.hintTick();
    state.comboUp();  // a combo step restarts the hint's wait
    EXPECT_EQ(state.hintCountdown(), PlayState::kHintSeconds);
}

TEST_F(PlayStateTest, ItemCountdownsAreDrawnInSlotOrderAndRedrawnWhenDue) {
    // The expected values are taken from the same generator first: one draw of 3 or 4 per slot,
    // then one more for the redraw. Seeding again lets the state repeat that sequence, so an
    // additional draw in start() or a different slot order breaks the match.
    std::srand(20240611);
    std::vector<float> drawn;
    for (int slot = 0; slot < kConsumableGoodsCount; ++slot) drawn.push_back(static_cast<float>(std::rand() % 2 + 3));
    const float redraw = static_cast<float>(std::rand() % 2 + 3);

    std::srand(20240611);
    PlayState state = after({});
    for (int slot = 0; slot < kConsumableGoodsCount; ++slot) EXPECT_EQ(state.itemCountdown(slot), drawn[slot]) << slot;
    const int clock = kConsumableGoodsClock;
    // From a countdown of 3, the ticks lead to 2, 1 and 0 without being due, and the fourth goes
    // to -1. That gives three counted ticks, the drawn value itself.
    int ticks = 0;
    while (!state.itemTick(clock)) ++ticks;
    EXPECT_EQ(ticks, static_cast<int>(drawn[clock]));  // due when it goes below 0
    EXPECT_EQ(state.itemCountdown(clock), redraw);
    EXPECT_EQ(state.itemCountdown(kConsumableGoodsMagicBomb), drawn[kConsumableGoodsMagicBomb]);
    // Slots outside the range are accepted: they are not due and their countdown reads 0.
    EXPECT_FALSE(state.itemTick(kConsumableGoodsCount));
    EXPECT_FALSE(state.itemTick(-1));
    EXPECT_EQ(state.itemCountdown(-1), 0);
}

}  // namespace
