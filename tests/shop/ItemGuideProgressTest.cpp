#include <gtest/gtest.h>

#include "shop/ItemGuideProgress.h"

namespace {

using Next = ItemGuideScript::Next;
using Buy = ItemGuideScript::Buy;
using Choose = ItemGuideScript::Choose;

ItemGuideProgress doneAtStageTwo() {
    ItemGuideProgress progress;
    progress.onChoose(2);
    return progress;
}

TEST(ItemGuideProgressTest, TheGuideStartsOnlyInTheFirstPlayWithTheFreeItemsRow) {
    EXPECT_EQ(ItemGuideProgress::startsGuide(false, true), ItemGuideProgress::Start::NotTutorial);
    EXPECT_EQ(ItemGuideProgress::startsGuide(false, false), ItemGuideProgress::Start::NotTutorial);
    EXPECT_EQ(ItemGuideProgress::startsGuide(true, false), ItemGuideProgress::Start::NoGuideRow);
    EXPECT_EQ(ItemGuideProgress::startsGuide(true, true), ItemGuideProgress::Start::Start);
}

TEST(ItemGuideProgressTest, BuyingAndChoosingMarkTheStageDone) {
    struct Case {
        const char* name;
        int stage, row;
        Buy buy;
        bool doneAfter;
    };
    const Case buys[] = {
        {"the free item", 1, 0, Buy::GiveFreeItem, true},
        {"another row", 1, 2, Buy::IgnoreOtherRow, false},
        {"before the choice", 2, 0, Buy::ShowChooseAgain, true},
        {"no guide stage", 0, 0, Buy::Ordinary, false},
    };
    for (const Case& c : buys) {
        ItemGuideProgress progress;
        EXPECT_EQ(progress.onBuy(c.stage, c.row), c.buy) << c.name;
        EXPECT_EQ(progress.isDone(), c.doneAfter) << c.name;
    }
    ItemGuideProgress progress;
    EXPECT_EQ(progress.onChoose(1), Choose::Ignore);
    EXPECT_FALSE(progress.isDone());
    EXPECT_EQ(progress.onChoose(0), Choose::Ordinary);
    EXPECT_FALSE(progress.isDone());
    EXPECT_EQ(progress.onChoose(2), Choose::ChooseAndPointAtPlay);
    EXPECT_TRUE(progress.isDone());
    // Once chosen, the choice cannot be undone, nor the item bought again.
    EXPECT_EQ(progress.onChoose(2), Choose::Ignore);
    EXPECT_EQ(progress.onBuy(2, 0), Buy::Ignore);
    EXPECT_TRUE(progress.isDone());
}

TEST(ItemGuideProgressTest, NextStartsTheStagesActionAnewExceptAtPlay) {
    struct Case {
        const char* name;
        bool doneBefore;
        int stage;
        Next next;
        bool doneAfter;
    };
    const Case cases[] = {
        {"first text", true, 0, Next::ShowNextText, false},
        {"a stage the script does not know", true, 5, Next::ShowNextText, true},
        {"point at BUY", false, 1, Next::PointAtBuy, false},
        {"after the free item", true, 1, Next::ShowChooseText, false},
        {"point at the item", false, 2, Next::PointAtItem, false},
        {"after the choice", true, 2, Next::PointAtPlay, true},
    };
    for (const Case& c : cases) {
        ItemGuideProgress progress = c.doneBefore ? doneAtStageTwo() : ItemGuideProgress();
        EXPECT_EQ(progress.onNext(c.stage), c.next) << c.name;
        EXPECT_EQ(progress.isDone(), c.doneAfter) << c.name;
    }
}

TEST(ItemGuideProgressTest, OnlyTheDoneChoiceWaitsForPlay) {
    EXPECT_TRUE(doneAtStageTwo().waitsForPlay(2));
    EXPECT_FALSE(doneAtStageTwo().waitsForPlay(1));
    EXPECT_FALSE(ItemGuideProgress().waitsForPlay(2));
    // Asking changes nothing.
    const ItemGuideProgress progress = doneAtStageTwo();
    progress.waitsForPlay(0);
    EXPECT_TRUE(progress.isDone());
}

}  // namespace
