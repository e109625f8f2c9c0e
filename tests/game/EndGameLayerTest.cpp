#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerScreenFixture.h"
#include "analytics/AnalyticsClient.h"
#include "core/BaseAlertLayer.h"
#include "core/Localization.h"
#include "core/UserInfo.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/text/Label.h"
#include "game/EndGameLayer.h"
#include "game/LevelUpLayer.h"
#include "social/GetFriendLayer.h"
#include "support/TouchDriver.h"

namespace {

using game_testing::ServerScreenFixture;

// The screen after a game of a level-3 player with 850 experience, 20 gems, 1000 coins and
// 4 hearts, against the stand-in server.
class EndGameLayerTest : public ServerScreenFixture {
protected:
    // The profile is chosen so that a small score gains a level: level 3 needs 900 experience, and
    // 850 plus the 300 earned passes it. Tests that must stay on level 3 set the experience to 0.
    // The analytics history is shared between tests, so it is emptied here.
    void SetUp() override {
        ServerScreenFixture::SetUp();
        setLanguage(kLanguageEnglish);
        ASSERT_TRUE(loginAsGuest());
        UserInfo* profile = UserInfo::sharedInfo();
        profile->setLevel(3);
        profile->setExp(850);
        profile->setDiamond(20);
        profile->setCredit(1000);
        profile->setLife(4);
        analytics::AnalyticsClient::shared().clearHistory();
    }

    // The check is an EXPECT because a googletest ASSERT cannot be used in a function that returns
    // a value. The step gives the director a frame in which to make the new scene the running one.
    EndGameLayer* showEnd(int score) {
        screen = EndGameLayer::create(true, score);
        EXPECT_NE(screen, nullptr);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(screen);
        director()->replaceScene(scene);
        step();
        return screen;
    }
    // A missing label yields a text that no expected result matches, so the comparison fails
    // readably instead of dereferencing null.
    std::string label(int tag) const {
        auto* text = dynamic_cast<engine::Label*>(screen->getContentBox()->getChildByTag(tag));
        return text ? text->getString() : "(none)";
    }
    std::vector<std::string> results() const {
        return {label(EndGameLayer::kScoreLabelTag), label(EndGameLayer::kExpLabelTag), label(EndGameLayer::kCoinLabelTag)};
    }
    // Gives the first child of the running scene, or null without one. Tests cast it to learn
    // which screen is up after a switch.
    engine::Node* runningScreen() const {
        engine::Scene* running = director()->getRunningScene();
        return running && !running->getChildren().empty() ? running->getChildren().front() : nullptr;
    }

    EndGameLayer* screen = nullptr;
};

TEST(EndGameResultTextTest, TheGainsCountWithAPlusAndEndOnTheTotalWithItsOwnSign) {
    struct Case {
        long value;
        bool withSign;
        bool finished;
        const char* text;
    };
    const Case cases[] = {
        // The score: plain, grouped by thousands.
        {0, false, true, "0"},
        {999, false, true, "999"},
        {5000, false, false, "5,000"},
        {1234567, false, true, "1,234,567"},
        // The gains while counting.
        {0, true, false, "+0"},
        {1500, true, false, "+1,500"},
        // The gains' totals.
        {0, true, true, "+0"},
        {300, true, true, "+300"},
        {1000, true, true, "+1,000"},
        {2000005, true, true, "+2,000,005"},
        {-5, true, true, "-5"},
        {-5000, true, true, "-5000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EndGameLayer::resultText(c.value, c.withSign, c.finished), c.text)
            << c.value << " " << c.withSign << " " << c.finished;
    }
}

// From 850 experience the game adds 300, which makes 1150; 900 go into level 4 and 250 remain. The
// level brings 2 gems, 20 + 2 = 22, and the score brings 50 coins, 1000 + 50 = 1050. The upload
// carries these final totals, not the gains.
TEST_F(EndGameLayerTest, ALevelGainedIsUploadedAppliedCountedUpAndCongratulated) {
    showEnd(5000);
    EXPECT_TRUE(screen->isLevelledUp());
    ASSERT_TRUE(pumpUntilAnswered());
    const auto sent = requestsTo("/uploadScore");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "userId"), UserInfo::sharedInfo()->getUserID());
    EXPECT_EQ(field(sent[0], "score"), "5000");
    EXPECT_EQ(field(sent[0], "exp"), "250");
    EXPECT_EQ(field(sent[0], "level"), "4");
    EXPECT_EQ(field(sent[0], "gem"), "22");
    EXPECT_EQ(field(sent[0], "gold"), "1050");
    EXPECT_EQ(field(sent[0], "heart"), "4");

    UserInfo* profile = UserInfo::sharedInfo();
    EXPECT_EQ(profile->getLevel(), 4);
    EXPECT_EQ(profile->getExp(), 250);
    EXPECT_EQ(profile->getDiamond(), 22);
    EXPECT_EQ(profile->getCredit(), 1050);
    EXPECT_EQ(profile->getExtraTimeLife(), 0);
    run(0.5f);
    EXPECT_NE(label(EndGameLayer::kScoreLabelTag), "5,000") << "still counting";
    // Together with the half second before, 1.1 seconds have passed, enough for the labels to
    // reach their totals.
    run(0.6f);
    EXPECT_EQ(results(), (std::vector<std::string>{"5,000", "+300", "+50"}));
    run(0.6f);
    EXPECT_NE(dynamic_cast<LevelUpLayer*>(runningScreen()), nullptr) << "the level-up board, a second after the answer";
}

// The best score is set far above the 5000 of this game, so the caption shows it unchanged. No
// time is run before the labels are read, hence the three zeros.
TEST_F(EndGameLayerTest, TheResultsPanelStandsOnTheRankingTableWithTheMascotsAgainstIt) {
    UserInfo::sharedInfo()->setHighestScore(1234567);
    showEnd(5000);
    engine::Node* table = screen->getContentBox();
    const engine::Size size = table->getContentSize();
    std::vector<std::string> texts;
    for (engine::Node* child : table->getChildren()) {
        if (auto* text = dynamic_cast<engine::Label*>(child)) texts.push_back(text->getString());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{getStringWithKey("BEST_SCORE") + std::string("1,234,567"),
                                               getStringWithKey("YOUR_SCORE"), "0", "0", "0"}));
    engine::Node* exp = table->getChildByTag(EndGameLayer::kExpLabelTag);
    EXPECT_EQ(exp->getPosition(), engine::Vec2(250, size.height / 2 - 110));
    // Anchored at its left edge, the label grows to the right as its number gains digits, and its
    // start stays in place.
    EXPECT_EQ(exp->getAnchorPoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(table->getChildByTag(EndGameLayer::kScoreLabelTag)->getPosition(),
              engine::Vec2(size.width / 2, size.height / 2 + 30));
    EXPECT_EQ(table->getChildByTag(EndGameLayer::kIndicatorTag)->getZOrder(), 9999);
    std::vector<engine::Vec2> mascots;
    for (engine::Node* child : screen->getChildren()) {
        // The mascots are picked out by their z-order, and their places are measured from the
        // table's position, so the test follows the table if it moves.
        if (child->getZOrder() == 999999) mascots.push_back(child->getPosition());
    }
    const engine::Vec2 centre = table->getPosition();
    EXPECT_EQ(mascots, (std::vector<engine::Vec2>{centre + engine::Vec2(size.width / 2 - 90, -size.height / 2 + 85),
                                                  centre + engine::Vec2(-size.width / 2 + 70, -size.height / 2 - 15)}));
    EXPECT_EQ(screen->getScreenKind(), 3);
    // Waiting for the answer keeps the upload from still being open when the test ends.
    ASSERT_TRUE(pumpUntilAnswered());
}

// All of this is expected before the answer is waited for, so it does not depend on the upload.
// With 0 experience the 300 earned stay below the 900 needed, and no level is gained.
TEST_F(EndGameLayerTest, CreationReportsTheItemsClearsTheirFlagsAndRaisesTheBestScore) {
    UserInfo* profile = UserInfo::sharedInfo();
    for (ConsumableGoodsTag tag : {kConsumableGoodsContinue, kConsumableGoodsScoreBonus, kConsumableGoodsClock}) {
        profile->setItemEnable(true, tag);
    }
    profile->setHighestScore(100);
    profile->setExp(0);
    showEnd(2500);
    std::vector<std::string> sections;
    for (const auto& record : analytics::AnalyticsClient::shared().history()) {
        if (record.operation == "logEvent" && record.value == "Item_Used") sections.push_back(record.params.at("Section"));
    }
    // The three items enabled above are reported once each, by number and in rising order.
    EXPECT_EQ(sections, (std::vector<std::string>{"Cgd_ID_3", "Cgd_ID_5", "Cgd_ID_8"}));
    for (int tag = 0; tag < kConsumableGoodsCount; ++tag) EXPECT_FALSE(profile->getItemEnable()[tag]) << tag;
    EXPECT_EQ(profile->getHighestScore(), 2500);
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getInt(EndGameLayer::kGamePlayedOnceKey, 0), 1);
    EXPECT_FALSE(screen->isLevelledUp());
    EXPECT_EQ(screen->getExperienceGain(), 300);
    EXPECT_EQ(screen->getCoinGain(), 50);
    ASSERT_TRUE(pumpUntilAnswered());
}

TEST_F(EndGameLayerTest, ARefusedUploadShowsTheServersBoxAndChangesNothing) {
    // The fault has to be in place before the screen exists, since the upload goes out with it.
    ASSERT_TRUE(server().fault("/uploadScore", "code", R"("code":3,"message":"Bad totals")"));
    showEnd(5000);
    ASSERT_TRUE(pumpUntilAnswered());
    step();
    auto boxes = boxesOn(screen);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->getContentLabel()->getString(), "Bad totals");
    EXPECT_EQ(boxes[0]->getErrorCodeLabel()->getString(), "3");
    // Two seconds are more than the counting and the level-up board take after an accepted upload,
    // so zeros and an unchanged screen here mean that neither was started.
    run(2);
    EXPECT_EQ(results(), (std::vector<std::string>{"0", "0", "0"}));
    UserInfo* profile = UserInfo::sharedInfo();
    EXPECT_EQ(profile->getLevel(), 3);
    EXPECT_EQ(profile->getExp(), 850);
    EXPECT_EQ(profile->getDiamond(), 20);
    EXPECT_EQ(profile->getCredit(), 1000);
    EXPECT_EQ(dynamic_cast<EndGameLayer*>(runningScreen()), screen) << "no level-up board";

    // Closing the box sends nothing again: a refusal is final.
    run(0.5f);
    tapNode(boxes[0]->getMenu()->getChildByTag(BaseAlertLayer::kTagCloseButton));
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(requestsTo("/uploadScore").size(), 1u);
    EXPECT_TRUE(boxesOn(screen).empty());
}

TEST_F(EndGameLayerTest, AnUploadWithoutAnswerIsSentAgainWhenItsBoxIsClosedAFewTimesAtMost) {
    // The fault covers ten requests, so that the resends fail like the first upload.
    ASSERT_TRUE(server().fault("/uploadScore", "status", R"("http_status":503)", 10));
    showEnd(5000);
    // The first round is the original upload and each later one a resend caused by closing the box
    // of the round before. The box of the last round is closed too, and that must send nothing
    // more.
    for (int attempt = 1; attempt <= 1 + EndGameLayer::kMaxUploadResends; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(pumpUntilAnswered());
        step();
        EXPECT_EQ(requestsTo("/uploadScore").size(), static_cast<std::size_t>(attempt));
        engine::Node* box = screen->getChildByTag(EndGameLayer::kFailureBoxTag);
        ASSERT_NE(dynamic_cast<BaseAlertLayer*>(box), nullptr);
        EXPECT_EQ(box->getZOrder(), 10000);
        run(0.5f);
        tapNode(dynamic_cast<BaseAlertLayer*>(box)->getMenu()->getChildByTag(BaseAlertLayer::kTagCloseButton));
    }
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(requestsTo("/uploadScore").size(), 1u + EndGameLayer::kMaxUploadResends);
    EXPECT_EQ(UserInfo::sharedInfo()->getLevel(), 3);
}

// The fault hits one request, so the resend is answered normally. Level 4 and 22 gems show that
// the rewards were applied once, although the totals were sent twice.
TEST_F(EndGameLayerTest, AResentUploadThatGoesThroughIsApplied) {
    ASSERT_TRUE(server().fault("/uploadScore", "drop"));
    showEnd(5000);
    ASSERT_TRUE(pumpUntilAnswered());
    step();
    auto* box = dynamic_cast<BaseAlertLayer*>(screen->getChildByTag(EndGameLayer::kFailureBoxTag));
    ASSERT_NE(box, nullptr);
    run(0.5f);
    tapNode(box->getMenu()->getChildByTag(BaseAlertLayer::kTagCloseButton));
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(UserInfo::sharedInfo()->getLevel(), 4);
    EXPECT_EQ(UserInfo::sharedInfo()->getDiamond(), 22);
}

// The friends' ranking cached before the game: the player's record among three friends,
// one of them below zero; the world ranking cached too.
TEST_F(EndGameLayerTest, OnlyAnAcceptedUploadMovesTheNewWeeklyBestIntoTheCachedRankings) {
    struct Case {
        const char* name;
        bool refused;
        std::vector<std::string> order;
        long long playersScore;
        int playersLevel;
        int weeklyBest;
        bool worldKept;
    };
    const std::string me = UserInfo::sharedInfo()->getUserID();
    const Case cases[] = {
        {"accepted", false, {"20001", me, "20002", "20003"}, 5000, 4, 5000, false},
        {"refused", true, {"20001", "20002", me, "20003"}, 100, 1, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server().control(R"({"op":"clear_log"})").HasMember("ok"));
        if (c.refused) {
            ASSERT_TRUE(server().fault("/uploadScore", "code", R"("code":3,"message":"Bad totals")"));
        }
        UserInfo* profile = UserInfo::sharedInfo();
        profile->setLevel(3);
        profile->setExp(850);
        profile->setWeeklyHighestScore(100);
        profile->initMessageBoxArray();
        profile->initWorldRankListArray();
        engine::Array* list = profile->initFriendListArray();
        for (const auto& [id, score] : std::vector<std::pair<std::string, int>>{
                 {"20001", 9000}, {"20002", 4000}, {me, 100}, {"20003", -50}}) {
            engine::Dictionary* record = engine::Dictionary::create();
            record->setObject(engine::String::create(id), "id");
            record->setObject(engine::Integer::create(score), "score");
            record->setObject(engine::Integer::create(score), "highscore");
            record->setObject(engine::Integer::create(1), "level");
            list->addObject(record);
        }
        showEnd(5000);
        ASSERT_TRUE(pumpUntilAnswered());
        step();

        std::vector<std::string> order;
        engine::Dictionary* players = nullptr;
        for (engine::Ref* object : *profile->getFriendListArray()) {
            auto* record = dynamic_cast<engine::Dictionary*>(object);
            order.push_back(record->valueForKey("id"));
            if (order.back() == me) players = record;
        }
        EXPECT_EQ(order, c.order);
        ASSERT_NE(players, nullptr);
        EXPECT_EQ(players->objectForKeyAs<engine::Integer>("score")->getValue(), c.playersScore);
        EXPECT_EQ(players->objectForKeyAs<engine::Integer>("highscore")->getValue(), c.playersScore);
        EXPECT_EQ(players->objectForKeyAs<engine::Integer>("level")->getValue(), c.playersLevel);
        EXPECT_EQ(profile->getWeeklyHighestScore(), c.weeklyBest);
        EXPECT_EQ(profile->getWorldRankListArray() != nullptr, c.worldKept);
        EXPECT_TRUE(requestsTo("/getFbFriendList").empty()) << "the cached list was used, not asked for";
        director()->replaceScene(engine::Scene::create());
        step();
        screen = nullptr;
    }
}

TEST_F(EndGameLayerTest, NextLeadsBackToTheFriendsRanking) {
    // Without experience no level is gained, so the level-up board does not take the place of this
    // screen before the button is tapped.
    UserInfo::sharedInfo()->setExp(0);
    showEnd(100);
    ASSERT_TRUE(pumpUntilAnswered());
    run(1.5f);
    engine::Node* menu = screen->getChildByTag(EndGameLayer::kTagButtonMenu);
    EXPECT_EQ(menu->getChildByTag(EndGameLayer::kTagBackButton), nullptr) << "no back button";
    engine::Node* next = menu->getChildByTag(EndGameLayer::kTagPlayButton);
    auto* caption = dynamic_cast<engine::Label*>(next->getChildByTag(EndGameLayer::kTagPlayCaption));
    EXPECT_EQ(caption->getString(), getStringWithKey("NEXT"));
    testing_support::TouchDriver::tapCentreOf(next);
    step(2);
    auto* ranking = dynamic_cast<GetFriendLayer*>(runningScreen());
    ASSERT_NE(ranking, nullptr);
    EXPECT_TRUE(ranking->getAnimateIn());
    // The ranking has replaced this screen, which must not be used any more.
    screen = nullptr;
}

}  // namespace
