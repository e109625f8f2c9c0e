#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RankingBar.h"
#include "core/RankingBarDelegate.h"
#include "core/UiKitFixture.h"
#include "engine/text/Label.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "support/GoldenDump.h"
#include "support/TouchDriver.h"

using namespace engine;
using testing_support::GoldenDump;
using testing_support::TouchDriver;

namespace {

using Log = std::vector<std::string>;

class RecordingOwner : public RankingBarDelegate {
public:
    void rankingBarDidClickMessageBox() override { log.push_back("messages"); }
    void rankingBarDidClickAddHeart() override { log.push_back("add heart"); }
    Log log;
};

class RankingBarTest : public uikit_testing::UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        profile()->setLevel(3);
        profile()->setExp(720);  // 80 % of the 900 that level 3 needs
    }

    static UserInfo* profile() { return UserInfo::sharedInfo(); }

    // Puts the bar under a running scene, which step() needs to drive its actions and timers, and
    // connects it to the recording owner. Tests that only look at immediate changes call
    // RankingBar::create directly instead.
    RankingBar* showBar() {
        Layer* screen = runScreen();
        RankingBar* bar = RankingBar::create(0, 0, 0);
        bar->setDelegate(&owner);
        screen->addChild(bar);
        return bar;
    }

    // Counts by tag: everything at or above kTagFirstFullHeart is taken for a full heart, so other
    // children of the backdrop must keep lower tags. A faded heart still counts, since only its
    // opacity changes.
    static int fullHearts(RankingBar* bar) {
        int count = 0;
        for (Node* child : bar->getBackdrop()->getChildren())
            if (child->getTag() >= RankingBar::kTagFirstFullHeart) ++count;
        return count;
    }
    // Slots count from 0, so the fifth heart is slot 4.
    static Node* fullHeart(RankingBar* bar, int slot) {
        return bar->getBackdrop()->getChildByTag(RankingBar::kTagFirstFullHeart + slot);
    }
    static std::string plate(RankingBar* bar) { return bar->getHeartPlateLabel()->getString(); }
    static std::string percent(RankingBar* bar) {
        return static_cast<Label*>(bar->getBackdrop()->getChildByTag(RankingBar::kTagPercentLabel))->getString();
    }
    static float fill(RankingBar* bar) {
        return bar->getBackdrop()->getChildByTag(RankingBar::kTagExpFill)->getScaleX();
    }

    RecordingOwner owner;
};

// Creation already works out the target, 720 * 100 / 900 = 80, although nothing is filled in until
// an update method is called.
TEST_F(RankingBarTest, TheBarIsBuiltEmptyFromTheProfile) {
    profile()->setLife(2);
    RankingBar* bar = RankingBar::create(0, 0, 0);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(GoldenDump::matches(bar->dump(), "core", "ranking_bar"));
    EXPECT_EQ(bar->getTargetPercentage(), 80);
}

TEST_F(RankingBarTest, ExperienceShareOfTheLevelsNeed) {
    struct Case {
        long exp;
        int level;
        int percentage;
    };
    const Case cases[] = {
        {0, 1, 0},       {99, 1, 99},    {100, 1, 100},  {150, 1, 150}, {720, 3, 80}, {899, 3, 99},
        {500, 0, 0},     // level 0 needs nothing: an empty bar, not a division by zero
        {0, 0, 0},       {-50, 2, 0},    {2147483647L, 1, 1000000},  // beyond any bar: capped, no overflow
        // The integer part of the single-precision (experience / need) * 100: 29 of 100 shows
        // 29 (in double it would be 28), and 53 of 100 shows 52 (0.53f * 100 is just below 53).
        {29, 1, 29},     {53, 1, 52},    {477, 3, 52},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RankingBar::experiencePercentage(c.exp, c.level), c.percentage) << c.exp << " at level " << c.level;
}

TEST_F(RankingBarTest, HeartsAndThePlateFollowTheProfile) {
    struct Case {
        int hearts;
        int full;
        const char* plate;
    };
    // The plate stays blank below five hearts. From five on it shows the surplus over the five
    // slots, so 7 hearts fill 5 slots and read +2.
    const Case cases[] = {{0, 0, ""}, {3, 3, ""}, {5, 5, "+0"}, {7, 5, "+2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hearts);
        profile()->setLife(c.hearts);
        RankingBar* bar = RankingBar::create(0, 0, 0);
        EXPECT_EQ(fullHearts(bar), 0) << "none until asked";
        bar->updateHeartShown(false);
        EXPECT_EQ(fullHearts(bar), c.full);
        EXPECT_EQ(bar->getShownHearts(), c.hearts);
        EXPECT_EQ(plate(bar), c.plate);
    }
}

// The hearts exist at once but at scale 0, so the count is right before the animation has begun.
// After 65 steps, 0.65 s, only the first has started; the second waits until 0.7 s.
TEST_F(RankingBarTest, OnlyNewHeartsAreAddedAndTheyPopInOneAfterAnother) {
    profile()->setLife(3);
    RankingBar* bar = showBar();
    bar->updateHeartShown(true);
    EXPECT_EQ(fullHearts(bar), 3);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(fullHeart(bar, slot)->getScale(), 0);
    step(65, 0.01f);
    EXPECT_GT(fullHeart(bar, 0)->getScale(), 0) << "the first after 0.6 s";
    EXPECT_EQ(fullHeart(bar, 1)->getScale(), 0) << "the next 0.1 s later";
    step(100, 0.01f);
    for (int slot = 0; slot < 3; ++slot) EXPECT_FLOAT_EQ(fullHeart(bar, slot)->getScale(), 1);

    bar->updateHeartShown(false);
    EXPECT_EQ(fullHearts(bar), 3) << "unchanged hearts add nothing";
    profile()->setLife(4);
    bar->updateHeartShown(false);
    EXPECT_EQ(fullHearts(bar), 4);
    // Slots lie 44 points apart on one line, which puts slot 3 at 132 points to the right of slot
    // 0.
    EXPECT_EQ(fullHeart(bar, 3)->getPosition(), fullHeart(bar, 0)->getPosition() + Vec2(3 * 44, 0));
}

// Starting from more than five shown, no heart lands beyond the five slots.
TEST_F(RankingBarTest, HeartsShownAboveFiveAddNoSlot) {
    profile()->setLife(7);
    RankingBar* bar = RankingBar::create(0, 0, 0);
    bar->updateHeartShown(false);
    profile()->setLife(9);
    bar->updateHeartShown(false);
    EXPECT_EQ(fullHearts(bar), 5);
    EXPECT_EQ(bar->getShownHearts(), 9);
}

// The profile is lowered before decreaseHeart is called. With 4 hearts left, the one that fades is
// slot 4, the first slot no longer covered. Its node stays in the tree at opacity 0.
TEST_F(RankingBarTest, ASpentHeartFadesOrLowersThePlate) {
    profile()->setLife(5);
    RankingBar* bar = showBar();
    bar->updateHeartShown(false);
    profile()->setLife(4);
    bar->decreaseHeart();
    step(60, 0.01f);
    EXPECT_EQ(fullHeart(bar, 4)->getOpacity(), 0);
    EXPECT_EQ(fullHeart(bar, 3)->getOpacity(), 255);
    EXPECT_EQ(bar->getShownHearts(), 5) << "the count of shown hearts stays";

    // Six hearts held leave 6 - 5 = 1 beyond the slots, so the plate reads +1.
    profile()->setLife(6);
    bar->decreaseHeart();
    EXPECT_EQ(plate(bar), "+1");
}

// The badge is hidden through its opacity and stays in the tree, so its label can be reached
// whatever the count.
TEST_F(RankingBarTest, UnreadBadgeShowsAnyCountButZero) {
    RankingBar* bar = RankingBar::create(0, 0, 0);
    Node* badge = bar->getUnreadBadge();
    EXPECT_EQ(badge->getOpacity(), 0);
    bar->updateMsgLabel(12);
    EXPECT_EQ(badge->getOpacity(), 255);
    EXPECT_EQ(static_cast<Label*>(badge->getChildByTag(RankingBar::kTagUnreadLabel))->getString(), "12");
    bar->updateMsgLabel(0);
    EXPECT_EQ(badge->getOpacity(), 0);
}

// A step of 0.01 s adds one percent. The target of 80 is reached at step 80; step 81 finds the
// count past it and stops the timer, leaving the inner count at 81 while the label and the fill
// keep 80.
TEST_F(RankingBarTest, TheExperienceBarFillsToItsTargetAtAHundredPercentASecond) {
    RankingBar* bar = showBar();
    bar->updateExpBar(true);
    step(40, 0.01f);
    EXPECT_EQ(percent(bar), "40%");
    EXPECT_FLOAT_EQ(fill(bar), 0.4f);
    step(60, 0.01f);
    EXPECT_EQ(percent(bar), "80%");
    EXPECT_FLOAT_EQ(fill(bar), 0.8f);
    EXPECT_EQ(bar->getShownPercentage(), 81) << "the step past the target stopped the timer";

    // Without animation the final values are set inside the call, so this bar needs neither a
    // scene nor a step.
    RankingBar* still = RankingBar::create(0, 0, 0);
    still->updateExpBar(false);
    EXPECT_EQ(percent(still), "80%");
    EXPECT_FLOAT_EQ(fill(still), 0.8f);
}

TEST_F(RankingBarTest, ALowerPercentageRestartsFromEmptyAndZeroMeansALevelGained) {
    RankingBar* bar = showBar();
    bar->updateExpBar(false);
    profile()->setLevel(4);
    // 80 is on show and 30 is lower, so the bar can't simply grow on: it drops to empty within the
    // call and then climbs. Forty steps are more than the thirty it needs.
    bar->updateExpBarWithPercentage(30);
    EXPECT_EQ(bar->getLevelLabel()->getString(), "4") << "refreshed as the bar restarts";
    EXPECT_EQ(fill(bar), 0);
    step(40, 0.01f);
    EXPECT_EQ(percent(bar), "30%");

    // 0 lies below the target of 30: the bar restarts, then runs to 100 and empties.
    profile()->setLevel(5);
    bar->updateExpBarWithPercentage(0);
    EXPECT_EQ(bar->getLevelLabel()->getString(), "5");
    // The bar stands full at step 100, and the single step after it empties the bar. The two are
    // stepped apart so that both states can be seen.
    step(100, 0.01f);
    EXPECT_EQ(percent(bar), "100%");
    EXPECT_FLOAT_EQ(fill(bar), 1);
    step(1, 0.01f);
    EXPECT_EQ(percent(bar), "0%");
    EXPECT_EQ(fill(bar), 0);
    EXPECT_EQ(bar->getLevelLabel()->getString(), "5");
}

// 150 of the 100 that level 1 needs gives a target of 150. The fill isn't clamped on the way,
// hence a scale of 1.5, and it empties only after the target is passed.
TEST_F(RankingBarTest, ATargetAboveAHundredGrowsPastFullThenEmpties) {
    profile()->setLevel(1);
    profile()->setExp(150);
    RankingBar* bar = showBar();
    bar->updateExpBar(true);
    step(150, 0.01f);
    EXPECT_FLOAT_EQ(fill(bar), 1.5f);
    step(5, 0.01f);
    EXPECT_EQ(fill(bar), 0);
    EXPECT_EQ(percent(bar), "0%");
}

// Both the immediate and the animated path must hold at zero, as a level that needs nothing gives
// a target of 0.
TEST_F(RankingBarTest, LevelZeroShowsAnEmptyBar) {
    profile()->setLevel(0);
    RankingBar* bar = showBar();
    bar->updateExpBar(false);
    EXPECT_EQ(percent(bar), "0%");
    EXPECT_EQ(fill(bar), 0);
    bar->updateExpBar(true);
    step(50, 0.01f);
    EXPECT_EQ(percent(bar), "0%");
}

TEST_F(RankingBarTest, ButtonsReportToTheDelegateUnlessSwitchedOffOrWithoutOne) {
    RankingBar* bar = showBar();
    step(10, 0.05f);
    Menu* menu = bar->getMenu();
    Node* heartPlate = menu->getChildByTag(RankingBar::kTagHeartPlate);
    Node* addHeart = menu->getChildByTag(RankingBar::kTagAddHeart);
    // The message button is found by its place as the last child of the menu, so an item added
    // after it would break this lookup.
    Node* message = menu->getChildren().back();
    TouchDriver::tapCentreOf(heartPlate);
    TouchDriver::tapCentreOf(addHeart);
    TouchDriver::tapCentreOf(message);
    // The heart plate and the add button both report as add heart, which is why that entry appears
    // twice.
    EXPECT_EQ(owner.log, (Log{"add heart", "add heart", "messages"}));

    bar->disableAllBtns();
    TouchDriver::tapCentreOf(addHeart);
    EXPECT_EQ(owner.log.size(), 3u);
    // The buttons are switched on again before the delegate is removed, so the silence that
    // follows can only come from the missing delegate.
    bar->enableAllBtns();
    bar->setDelegate(nullptr);
    TouchDriver::tapCentreOf(addHeart);
    TouchDriver::tapCentreOf(message);
    EXPECT_EQ(owner.log.size(), 3u);
}

}  // namespace
