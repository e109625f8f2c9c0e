/*
 * Checks the bar above the board by reading back what it draws: the score as digit pictures, the
 * clock as four labels and the time left as the width of the fill picture. Most tests call the
 * tick by hand, which moves the clock without any frames passing, while two let the scheduler run
 * it after restartTimer(). What the bar asks of its surroundings, such as showing the warning or
 * ending the game, lands by name in the shared log, which a test clears when only later calls
 * matter. The four border sprites are put on the screen beside the bar, where its warning pulse
 * finds them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/text/Label.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "game/GameFixture.h"
#include "game/TopBar.h"

namespace {

using game_testing::GameFixture;

class TopBarTest : public GameFixture {
protected:
    TopBar* makeBar(int seconds = 60) {
        TopBar* bar = TopBar::create(seconds);
        // Puts the bar's top edge at the screen height: 960 - 90 = 870.
        bar->setPosition(10, 960 - bar->getContentSize().height);
        screen->addChild(bar, 3);
        for (int tag = 50; tag <= 53; ++tag) {
            engine::Sprite* border = engine::Sprite::create("timesup_red.png");
            // 99 isn't among the opacities of the pulse, so a border the bar hasn't touched can be
            // told apart.
            border->setOpacity(99);
            screen->addChild(border, 3, tag);
        }
        return bar;
    }

    // The score as the digit pictures show it, slot by slot from the left.
    static std::string shownScore(const TopBar* bar) {
        // Keyed by slot, so the text comes out from left to right whatever the order of the
        // children.
        std::map<int, std::string> slots;
        for (engine::Node* child : bar->getChildren()) {
            if (child->getTag() < 20 || child->getTag() > 30) continue;
            std::string picture = pictureOf(child);
            // Tags count down from left to right: tag 30 is slot 0 at x 60, and tag 21 is slot 9
            // at x 240, where the units stand.
            int slot = 30 - child->getTag();
            EXPECT_EQ(child->getPosition(), engine::Vec2(60 + 20 * slot, 43)) << picture << " in slot " << slot;
            // The digit follows the six characters of "score_", so "score_7.png" gives "7".
            slots[slot] = picture == "score_com.png" ? "," : picture.substr(6, 1);
        }
        std::string text;
        for (const auto& slot : slots) text += slot.second;
        return text;
    }

    static int firstScoreSlot(const TopBar* bar) {
        // Stays 10, one past the last slot, when no digit is shown.
        int first = 10;
        for (engine::Node* child : bar->getChildren()) {
            if (child->getTag() >= 21 && child->getTag() <= 30) first = std::min(first, 30 - child->getTag());
        }
        return first;
    }

    static std::string shownClock(const TopBar* bar) {
        std::string text;
        // From left to right the labels are minutes, colon, tens and units of the seconds. A
        // missing one gives "?", so the comparison fails with readable text.
        for (int tag = 10; tag <= 13; ++tag) {
            auto* label = dynamic_cast<engine::Label*>(bar->getChildByTag(tag));
            text += label ? label->getString() : "?";
        }
        return text;
    }

    static int fillWidth(const TopBar* bar) {
        auto* fill = dynamic_cast<engine::Sprite*>(bar->getChildByTag(TopBar::kTimeFillTag));
        // The bar shortens by showing less of the picture, so the width is taken from the texture
        // rectangle and not from the scale. A missing fill gives -1.
        return fill ? static_cast<int>(fill->getTextureRect().size.width) : -1;
    }

    unsigned char borderOpacity() const { return screen->getChildByTag(50)->getOpacity(); }

    // Ticks by hand (each counts 0.1 s) until `count` have run or the clock has stopped.
    static int tick(TopBar* bar, int count) {
        for (int i = 0; i < count; ++i) {
            bar->startTimer(0);
            // The tick that takes the clock below zero is counted in the result; ticking stops
            // there so that time-up isn't reported again.
            if (bar->getRemainTime() < 0) return i + 1;
        }
        return count;
    }
};

TEST_F(TopBarTest, ChildrenStandWhereTheLayoutPutsThem) {
    TopBar* bar = makeBar();
    EXPECT_EQ(bar->getContentSize(), engine::Size(620, 90));
    EXPECT_EQ(bar->getAnchorPoint(), engine::Vec2(0, 0));
    engine::Node* plate = bar->getChildByTag(TopBar::kScorePlateTag);
    EXPECT_EQ(pictureOf(plate), "bar_ingame_score.png");
    EXPECT_EQ(plate->getAnchorPoint(), engine::Vec2(1, 0.5f));
    EXPECT_EQ(plate->getPosition(), engine::Vec2(270, 47));
    engine::Node* fill = bar->getChildByTag(TopBar::kTimeFillTag);
    EXPECT_EQ(fill->getPosition(), engine::Vec2(281, 47));
    EXPECT_EQ(fill->getAnchorPoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(fillWidth(bar), 142);  // the whole picture until the first tick
    // Bar, plate, frame, fill, menu and the clock's four labels, in this order, all at z 0.
    std::vector<std::string> order;
    for (engine::Node* child : bar->getChildren()) {
        EXPECT_EQ(child->getZOrder(), 0);
        order.push_back(pictureOf(child) + "#" + std::to_string(child->getTag()));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"bar_ingame_top.png#-1", "bar_ingame_score.png#0",
                                               "bar_ingame_time1.png#-1", "bar_ingame_time2.png#1", "#2", "#10",
                                               "#11", "#12", "#13"}));
    // The frame has no tag of its own and can only be found by its place in the order checked
    // above.
    engine::Node* frame = bar->getChildren()[2];
    EXPECT_EQ(frame->getPosition(), engine::Vec2(281, 47));
    EXPECT_EQ(frame->getAnchorPoint(), engine::Vec2(0, 0.5f));

    auto* menu = dynamic_cast<engine::Menu*>(bar->getChildByTag(TopBar::kButtonMenuTag));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPosition(), engine::Vec2(555, 47));
    engine::Node* pause = menu->getChildByTag(TopBar::kPauseButtonTag);
    engine::Node* help = menu->getChildByTag(TopBar::kHelpButtonTag);
    EXPECT_EQ(pause->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(help->getPosition(), engine::Vec2(-75, 0));
    // Both breathe for ever.
    EXPECT_EQ(pause->numberOfRunningActions(), 1u);
    EXPECT_EQ(help->numberOfRunningActions(), 1u);
    // The breath swings between two shapes: at 0.5 s a button is narrow and tall, at 1 s wide and
    // low. One button is checked at each end.
    run(0.5f);
    EXPECT_FLOAT_EQ(pause->getScaleX(), 0.95f);
    EXPECT_FLOAT_EQ(pause->getScaleY(), 1.05f);
    run(0.5f);
    EXPECT_FLOAT_EQ(help->getScaleX(), 1.05f);
    EXPECT_FLOAT_EQ(help->getScaleY(), 0.95f);

    EXPECT_EQ(shownClock(bar), "1:00");
    auto* minutes = dynamic_cast<engine::Label*>(bar->getChildByTag(10));
    EXPECT_EQ(minutes->getPosition(), engine::Vec2(326, 45));
    EXPECT_EQ(minutes->getColor(), engine::Color3B(90, 45, 0));
    EXPECT_EQ(minutes->getFontName(), "FZCuYuan-M03T.ttf");
    // Font size of the clock's labels, independent of the size passed to getNumberLabel()
    // elsewhere.
    EXPECT_FLOAT_EQ(minutes->getFontSize(), 35);
    EXPECT_EQ(bar->getChildByTag(11)->getPosition(), engine::Vec2(344, 47));
    EXPECT_EQ(bar->getChildByTag(12)->getPosition(), engine::Vec2(362, 45));
    EXPECT_EQ(bar->getChildByTag(13)->getPosition(), engine::Vec2(383, 45));
}

TEST_F(TopBarTest, ScoreShowsInDigitPicturesWithSeparators) {
    struct Case {
        float score;
        const char* shown;
        int firstSlot;
    };
    // The number ends in slot 9, so the first slot is 10 minus the length of the text with its
    // commas: "1,000" has five characters and starts in slot 5. Eight digits with two commas fill
    // all ten slots.
    const Case cases[] = {
        {0, "0", 9},
        {0.5f, "0", 9},
        {1, "1", 9},
        {12, "12", 8},
        {195.7f, "195", 7},
        {1000, "1,000", 5},
        {12345, "12,345", 4},
        {123456, "123,456", 3},
        {1234567, "1,234,567", 1},
        {12345678, "12,345,678", 0},
        {123456789.0f, "23,456,792", 0},  // a float holds 123,456,792; the ninth digit is not shown
        {100000064.0f, "64", 8},          // a float holds it exactly; the 1 in the ninth digit is not shown
        {1e10f, "0", 9},
    };
    // One bar serves all the cases, so a short number after a long one also shows that the old
    // digits are gone: "64" follows ten filled slots.
    TopBar* bar = makeBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        bar->setScore(c.score);
        EXPECT_EQ(shownScore(bar), c.shown);
        EXPECT_EQ(firstScoreSlot(bar), c.firstSlot);
    }
}

TEST_F(TopBarTest, ClockShowsMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // Fractions are cut off, so 59.9 shows 59 seconds. There is one place for the minutes: 601 s
    // is 10 min 1 s, and only the 0 of the 10 is shown.
    const Case cases[] = {{60, "1:00"}, {59.9f, "0:59"}, {6.0f, "0:06"}, {75, "1:15"}, {0.05f, "0:00"}, {601, "0:01"}};
    TopBar* bar = makeBar();
    for (const Case& c : cases) {
        bar->setTimerDisplayNumber(c.seconds);
        EXPECT_EQ(shownClock(bar), c.shown) << c.seconds;
    }
}

TEST_F(TopBarTest, NumberPicturesAndLabelsFallBackForNonDigits) {
    struct Case {
        int digit;
        const char* picture;
        const char* text;
    };
    // For a number outside 0 to 9 the picture falls back to the zero, while the label shows an
    // "x".
    const Case cases[] = {{0, "score_0.png", "0"},
                          {1, "score_1.png", "1"},
                          {9, "score_9.png", "9"},
                          {10, "score_0.png", "x"},
                          {-1, "score_0.png", "x"}};
    for (const Case& c : cases) {
        EXPECT_EQ(pictureOf(TopBar::getNumberSprite(c.digit)), c.picture) << c.digit;
        engine::Label* label = TopBar::getNumberLabel(c.digit, 40);
        EXPECT_EQ(label->getString(), c.text) << c.digit;
        EXPECT_FLOAT_EQ(label->getFontSize(), 40);
    }
}

TEST_F(TopBarTest, TicksShrinkTheTimeBarAndCountTheClockDown) {
    TopBar* bar = makeBar();
    tick(bar, 1);
    EXPECT_FLOAT_EQ(bar->getRemainTime(), 59.9f);
    EXPECT_EQ(fillWidth(bar), 133);  // int(8 + 126 x 59.9 / 60)
    EXPECT_EQ(shownClock(bar), "0:59");
    // With the tick before, 300 ticks leave about 30 s, half the game: 8 + 126 x 0.5 = 71.
    tick(bar, 299);
    EXPECT_NEAR(bar->getRemainTime(), 30, 1e-3);
    EXPECT_EQ(fillWidth(bar), 71);
    EXPECT_EQ(bar->getChildByTag(TopBar::kTimeFillTag)->getPosition(), engine::Vec2(281, 47));
    // Above the warning limit a tick asks nothing of the surroundings.
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(TopBarTest, WarningBeginsBelowSixPointFourAndPulsesFromTheNextTick) {
    TopBar* bar = makeBar();
    // 536 ticks leave 6.4003 s, the 537th 6.3003 s (the tenths are counted in floats).
    tick(bar, 536);
    EXPECT_FALSE(bar->isWarningShown());
    tick(bar, 1);
    EXPECT_TRUE(bar->isWarningShown());
    EXPECT_EQ(log.calls, std::vector<std::string>{"showWarning"});
    EXPECT_EQ(borderOpacity(), 99);  // the first tick only shows the borders

    // Indexed by the tenths digit of the time left, so the pulse repeats every second. The 538th
    // tick leaves 6.2003 s, whose digit 2 gives opacity 0.
    const unsigned char table[10] = {128, 64, 0, 0, 64, 128, 192, 255, 255, 192};
    // Twenty ticks go through the table twice and end at about 4.3 s, still too early for the
    // warning sound.
    for (int i = 0; i < 20; ++i) {
        tick(bar, 1);
        int tenths = static_cast<int>(bar->getRemainTime() * 10) % 10;
        EXPECT_EQ(borderOpacity(), table[tenths]) << bar->getRemainTime();
        for (int tag = 51; tag <= 53; ++tag) EXPECT_EQ(screen->getChildByTag(tag)->getOpacity(), table[tenths]);
    }
    EXPECT_EQ(log.count("showWarning"), 1u);
    EXPECT_EQ(log.count("playWarningSound"), 0u);

    tick(bar, 4);  // 561 ticks: 3.9003 s
    EXPECT_EQ(log.count("playWarningSound"), 1u);
    EXPECT_TRUE(bar->isWarningSoundPlayed());
    // Ten more ticks below the sound's limit must not start it again.
    tick(bar, 10);
    EXPECT_EQ(log.count("playWarningSound"), 1u);
}

TEST_F(TopBarTest, GameEndsOnTheFirstTickBelowZeroWithoutRedrawing) {
    TopBar* bar = makeBar();
    // Sixty seconds last 601 ticks: after 600 the float remainder is still a hair above 0.
    EXPECT_EQ(tick(bar, 600), 600);
    EXPECT_GE(bar->getRemainTime(), 0);
    EXPECT_EQ(shownClock(bar), "0:00");
    // Keeps the nodes themselves: finding the same pointers after the last tick shows that fill
    // and units weren't replaced.
    engine::Node* fill = bar->getChildByTag(TopBar::kTimeFillTag);
    engine::Node* units = bar->getChildByTag(13);
    log.calls.clear();

    bar->startTimer(0);
    EXPECT_LT(bar->getRemainTime(), 0);
    // The warning is taken down before the end is reported.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"hideWarning", "onFinish"}));
    // Both flags are reset at time-up, which lets a continued game warn a second time.
    EXPECT_FALSE(bar->isWarningShown());
    EXPECT_FALSE(bar->isWarningSoundPlayed());
    EXPECT_EQ(bar->getChildByTag(TopBar::kTimeFillTag), fill);
    EXPECT_EQ(bar->getChildByTag(13), units);
}

TEST_F(TopBarTest, ScheduledClockRunsOutExactlyOnceAndStops) {
    TopBar* bar = makeBar(75);
    bar->restartTimer();
    // The scheduler's ticks add up to a little over 75 s, so 74 s is still before the end and the
    // two seconds after it are enough.
    run(74);
    EXPECT_EQ(log.count("onFinish"), 0u);
    run(2);
    EXPECT_EQ(log.count("onFinish"), 1u);
    EXPECT_EQ(log.count("showWarning"), 1u);
    EXPECT_EQ(log.count("playWarningSound"), 1u);
    float stoppedAt = bar->getRemainTime();
    EXPECT_LT(stoppedAt, 0);
    // A clock still scheduled would go on falling and report the end again.
    run(5);
    EXPECT_EQ(log.count("onFinish"), 1u);
    EXPECT_FLOAT_EQ(bar->getRemainTime(), stoppedAt);
}

TEST_F(TopBarTest, AddedTimeRedrawsAndKeepsTheWarningUntilTimeUp) {
    TopBar* bar = makeBar();
    tick(bar, 570);  // 3.0 s left: warning shown, music started
    bar->remainTimeInc(2.0f);
    EXPECT_NEAR(bar->getRemainTime(), 5.0, 1e-3);
    EXPECT_EQ(shownClock(bar), "0:05");
    // Lifts the time from 5 s to 15 s, well above the limit of the warning.
    bar->remainTimeInc(10.0f);
    unsigned char lastOpacity = borderOpacity();
    tick(bar, 3);  // above 6.4 s again: the borders keep their opacity, no second warning
    EXPECT_EQ(borderOpacity(), lastOpacity);
    EXPECT_TRUE(bar->isWarningShown());
    EXPECT_TRUE(bar->isWarningSoundPlayed());
    // 1000 is only an upper bound; the helper stops after about 150 ticks, when the clock falls
    // below zero.
    tick(bar, 1000);
    // The time fell below 6.4 s a second time, but the flag was still set, so the warning wasn't
    // asked for again.
    EXPECT_EQ(log.count("showWarning"), 1u);
    EXPECT_EQ(log.count("onFinish"), 1u);

    // A bought continue: time-up reset the flags, so the warning and its music come again.
    bar->remainTimeInc(16.0f);
    // 8 is the width with no time left; 16 s give 8 + 126 x 16 / 60, cut to 41.
    EXPECT_GT(fillWidth(bar), 8);
    // Time-up has stopped the clock, so adding time isn't enough: it has to be scheduled again.
    bar->restartTimer();
    run(16.5f);
    EXPECT_EQ(log.count("showWarning"), 2u);
    EXPECT_EQ(log.count("playWarningSound"), 2u);
    EXPECT_EQ(log.count("onFinish"), 2u);
}

TEST_F(TopBarTest, TimeBeyondTheGameLengthLengthensTheBar) {
    TopBar* bar = makeBar();
    bar->remainTimeInc(30);
    EXPECT_EQ(fillWidth(bar), 197);  // int(8 + 126 x 90 / 60)
    EXPECT_EQ(shownClock(bar), "1:30");
}

TEST_F(TopBarTest, ButtonsPushThePauseBoardThroughAFade) {
    TopBar* bar = makeBar();
    bar->onHowToPlay(nullptr);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"pauseWarningSound", "pauseBoard howToPlay"}));
    auto* fade = dynamic_cast<engine::TransitionFade*>(director()->getNextScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
    ASSERT_NE(fade->getInScene(), nullptr);
    // The incoming scene holds the pause board and nothing else.
    EXPECT_EQ(fade->getInScene()->getChildrenCount(), 1u);
    // The play scene stays on the stack under the pushed one, ready for the return.
    EXPECT_EQ(director()->getSceneStackSize(), 2u);

    log.calls.clear();
    bar->onPause(nullptr);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"pauseWarningSound", "pauseBoard"}));
}

TEST_F(TopBarTest, NoPauseBoardPushesNothing) {
    TopBar* bar = makeBar();
    // Makes the surroundings hand back no board; the push must then be left out, and the stack
    // keeps its single scene.
    log.giveNoPauseBoard = true;
    bar->onPause(nullptr);
    EXPECT_EQ(director()->getNextScene(), nullptr);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(TopBarTest, PauseButtonsCanBeSwitchedOff) {
    TopBar* bar = makeBar();
    auto* menu = dynamic_cast<engine::Menu*>(bar->getChildByTag(TopBar::kButtonMenuTag));
    ASSERT_TRUE(menu->isTouchEnabled());
    // Both buttons sit in one menu, so its touch switch turns pause and help off together.
    bar->setPauseBtnEnable(false);
    EXPECT_FALSE(menu->isTouchEnabled());
    bar->setPauseBtnEnable(true);
    EXPECT_TRUE(menu->isTouchEnabled());
}

}  // namespace
