/*
 * Checks the bar that shows coins and gems: number grouping, the animated counts, and the buttons
 * that open the shops. The numbers come from the shared UserInfo profile, so a test sets the
 * profile, calls an update method on the bar and then reads the labels. An animated update changes
 * nothing until time is stepped, and each 0.03 s step in these tests moves the count by one tick.
 * Taps travel through the bar's menu to a recording delegate, whose log shows which shop was asked
 * for and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CreditDiamondBar.h"
#include "core/CreditDiamondBarDelegate.h"
#include "core/UiKitFixture.h"
#include "engine/text/Label.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "support/GoldenDump.h"
#include "support/TouchDriver.h"

using namespace engine;
using testing_support::GoldenDump;
using testing_support::TouchDriver;

namespace {

using Log = std::vector<std::string>;

// Turns each delegate call into a word, so one comparison of the log checks both the kind and the
// order of the requests.
class RecordingShopOpener : public CreditDiamondBarDelegate {
public:
    void creditDiamondBarDidClickAddDiamond() override { log.push_back("gems"); }
    void creditDiamondBarDidClickAddCredit() override { log.push_back("coins"); }
    Log log;
};

// The 400 x 90 top bar's centre is at (625 - 200, 960 - 45 - 20); its lower left corner at
// (225, 850).
const Vec2 kTopBarOrigin(225, 850);

class CreditDiamondBarTest : public uikit_testing::UiKitFixture {
protected:
    CreditDiamondBar* showBar(long coins, long gems) {
        Layer* screen = runScreen();
        CreditDiamondBar* bar = CreditDiamondBar::create(coins, gems);
        // The bar gets the address of a fixture member, which stays valid for the whole test body.
        bar->setDelegate(&shops);
        screen->addChild(bar);
        return bar;
    }

    static std::string coins(CreditDiamondBar* bar) { return bar->getCreditLabel()->getString(); }
    static std::string gems(CreditDiamondBar* bar) { return bar->getDiamondLabel()->getString(); }


    RecordingShopOpener shops;
};

TEST_F(CreditDiamondBarTest, CountsAreGroupedByThousands) {
    struct Case {
        long value;
        const char* text;
    };
    // 1005 and 1000050 are there for the zeros inside a group: without padding they would read
    // "1,5" and "1,0,50".
    const Case cases[] = {{0, "0"},          {999, "999"},           {1000, "1,000"},
                          {1005, "1,005"},   {999999, "999,999"},    {1000000, "1,000,000"},
                          {1000050, "1,000,050"}, {123456789, "123,456,789"}};
    for (const Case& c : cases) EXPECT_EQ(CreditDiamondBar::formatCount(c.value), c.text) << c.value;
}

TEST_F(CreditDiamondBarTest, TheBarShowsTheProfileNotTheNumbersItWasMadeWith) {
    UserInfo::sharedInfo()->setCredit(12345);
    UserInfo::sharedInfo()->setDiamond(7);
    // The arguments 1 and 2 differ from the profile's 12345 and 7, so a bar that showed its
    // arguments would not match the stored dump.
    CreditDiamondBar* bar = CreditDiamondBar::create(1, 2);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(GoldenDump::matches(bar->dump(), "core", "coin_and_gem_bar"));
}

TEST_F(CreditDiamondBarTest, CoinsJumpToFiftyShortThenCountOneATick) {
    CreditDiamondBar* bar = showBar(0, 0);
    UserInfo::sharedInfo()->setCredit(100);
    bar->updateCreditShow();
    UserInfo::sharedInfo()->setCredit(1000);
    bar->updateCreditShowAnimated();
    EXPECT_EQ(coins(bar), "100") << "unchanged until the first tick";
    step(1, 0.03f);
    // From 100 to 1000 the gap is over 50, so the count jumps to 950 and the same tick adds one.
    // Another 48 ticks give 999, and one more gives 1,000.
    EXPECT_EQ(coins(bar), "951");
    step(48, 0.03f);
    EXPECT_EQ(coins(bar), "999");
    step(1, 0.03f);
    EXPECT_EQ(coins(bar), "1,000");
    step(1, 0.03f);
    EXPECT_EQ(bar->getShownCredit(), 1000);
    // The profile changes but no update is requested, so the label must stay as it is.
    UserInfo::sharedInfo()->setCredit(1001);
    step(5, 0.03f);
    EXPECT_EQ(coins(bar), "1,000") << "the count stopped at its target";

    // Down by 20: no jump.
    UserInfo::sharedInfo()->setCredit(980);
    bar->updateCreditShowAnimated();
    step(1, 0.03f);
    EXPECT_EQ(coins(bar), "999");
    // The first tick gave 999, so 19 more make the full 20 down to 980.
    step(19, 0.03f);
    EXPECT_EQ(coins(bar), "980");
    // Down by more than 50: the jump is from above.
    UserInfo::sharedInfo()->setCredit(0);
    bar->updateCreditShowAnimated();
    step(1, 0.03f);
    // The jump lands on 50, which is 50 above the target, and the same tick takes one off.
    EXPECT_EQ(coins(bar), "49");
}

TEST_F(CreditDiamondBarTest, GemsCountEveryUnitAndANewTargetContinuesFromTheShownNumber) {
    CreditDiamondBar* bar = showBar(0, 0);
    UserInfo::sharedInfo()->setDiamond(3);
    bar->updateDiamondShow();
    UserInfo::sharedInfo()->setDiamond(8);
    bar->updateDiamondShowAnimated();
    std::vector<std::string> shown;
    for (int i = 0; i < 6; ++i) {
        step(1, 0.03f);
        shown.push_back(gems(bar));
    }
    // Five ticks lead from 3 to 8, and the sixth shows that the count does not run past its
    // target.
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "5", "6", "7", "8", "8"}));

    UserInfo::sharedInfo()->setDiamond(200);
    bar->updateDiamondShowAnimated();
    // Two ticks lift the shown number from 8 to 10. Gems have no jump, even with a gap of 192.
    step(2, 0.03f);
    UserInfo::sharedInfo()->setDiamond(5);
    bar->updateDiamondShowAnimated();
    step(1, 0.03f);
    // The new target of 5 turns the count round from the shown 10, not from the abandoned target
    // of 200.
    EXPECT_EQ(gems(bar), "9");
}

TEST_F(CreditDiamondBarTest, PlatesAndAddButtonsOpenTheShopsUnlessSwitchedOff) {
    CreditDiamondBar* bar = showBar(0, 0);
    step(30, 0.05f);
    // Keeps the items in child order, which the expected log relies on: coins at 0 and 2, gems at
    // 1 and 3.
    std::vector<Node*> items;
    for (Node* child : bar->getMenu()->getChildren()) items.push_back(child);
    ASSERT_EQ(items.size(), 4u);
    for (Node* item : items) TouchDriver::tapCentreOf(item);
    EXPECT_EQ(shops.log, (Log{"coins", "gems", "coins", "gems"}));

    bar->disableAllBtns();
    for (Node* item : items) TouchDriver::tapCentreOf(item);
    // The log still has the four entries from before, so none of the taps on the disabled buttons
    // got through.
    EXPECT_EQ(shops.log.size(), 4u);
    bar->enableAllBtns();
    TouchDriver::tapCentreOf(items[3]);
    EXPECT_EQ(shops.log.back(), "gems");

    // With no delegate set, a tap on an enabled button must pass quietly; the log stays at the
    // five entries it had after the gems tap.
    bar->setDelegate(nullptr);
    TouchDriver::tapCentreOf(items[0]);
    EXPECT_EQ(shops.log.size(), 5u);
}

}  // namespace
