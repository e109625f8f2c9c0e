/*
 * Checks the friend card: its title, level and record texts come from the arguments given to
 * create, and its back button leads to the ranking named by the last of them. The first test reads
 * cards that are created but not shown; the second shows each card, presses back and waits for the
 * answers the opened ranking asks for.
 */
#include <gtest/gtest.h>

#include <string>

#include "RankingFixture.h"
#include "engine/pictures/Sprite.h"
#include "social/FriendDetailLayer.h"
#include "social/GetFriendLayer.h"
#include "social/WorldRankListLayer.h"

using namespace engine;

namespace {

class FriendDetailLayerTest : public ranking_testing::RankingFixture {
protected:
    static std::string title(FriendDetailLayer* card) {
        return dynamic_cast<Label*>(card->getBoard()->getChildByTag(BaseCommonBoardLayer::kTagTitle))->getString();
    }
    // The texts on the level plate and the record plate: level caption, level, record
    // caption, record.
    static std::vector<std::string> shownTexts(FriendDetailLayer* card) {
        std::vector<std::string> texts = labelTexts(card->getContentLayer());
        // The texts found on the layer itself come before those of its sprite children, and the
        // expected vectors rely on that order.
        for (Node* child : card->getContentLayer()->getChildren()) {
            if (!dynamic_cast<Sprite*>(child)) continue;
            for (const std::string& text : labelTexts(child)) texts.push_back(text);
        }
        return texts;
    }
};

TEST_F(FriendDetailLayerTest, TheCardShowsItsArgumentsWithTheRecordFormatted) {
    // The record is grouped in threes from four digits on, "-5" keeps its sign, and "none", which
    // is no number, shows as "0". The level is not formatted: "007" keeps its zeros.
    const struct {
        const char* highScore;
        const char* shown;
    } cases[] = {{"999", "999"}, {"1000", "1,000"}, {"1000000", "1,000,000"}, {"-5", "-5"}, {"none", "0"}};
    for (const auto& c : cases) {
        FriendDetailLayer* card = FriendDetailLayer::create("Aiko", "007", c.highScore, kFriendDetailFromWorldRanking);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(title(card), "Aiko");
        EXPECT_EQ(shownTexts(card), (std::vector<std::string>{"Level:", "007", "Best Record:", c.shown}))
            << c.highScore;
    }
    EXPECT_EQ(title(FriendDetailLayer::create("", "1", "0", kFriendDetailFromFriendRanking)), "");
}

TEST_F(FriendDetailLayerTest, BackLeadsToTheRankingThatOpenedTheCard) {
    ASSERT_TRUE(logInWithFriends(1));
    show(FriendDetailLayer::create("Aiko", "3", "100", kFriendDetailFromFriendRanking))->backDidClicked(nullptr);
    auto* friends = shownScreen<GetFriendLayer>();
    ASSERT_NE(friends, nullptr);
    EXPECT_TRUE(friends->getAnimateIn());
    EXPECT_TRUE(friends->getAnimateCoinBar());
    ASSERT_TRUE(waitForAnswers());

    show(FriendDetailLayer::create("Aiko", "3", "100", kFriendDetailFromWorldRanking))->backDidClicked(nullptr);
    EXPECT_NE(shownScreen<WorldRankListLayer>(), nullptr);
    ASSERT_TRUE(waitForAnswers());
}

}  // namespace
