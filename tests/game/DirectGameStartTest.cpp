#include "app/DirectGameStart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayScreenFixture.h"
#include "core/UserInfo.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/GameLayer.h"
#include "game/GameRandom.h"

namespace {

class DirectGameStartTest : public game_testing::PlayScreenFixture {
protected:
    std::vector<std::vector<int>> boardOf(engine::Scene* scene) {
        auto* layer = dynamic_cast<GameLayer*>(scene->getChildren().front());
        return layer->getBoard()->getTypeArray();
    }
};

TEST_F(DirectGameStartTest, NothingAskedNothingStarted) {
    EXPECT_EQ(DirectGameStart::sceneForValue(nullptr), nullptr);
    EXPECT_EQ(DirectGameStart::sceneForValue(""), nullptr);
}

// Tutorial mode is switched on beforehand to show that the direct start turns it off and still
// builds the ordinary game of size 7 with 60 seconds.
TEST_F(DirectGameStartTest, AnOrdinaryGameEvenOnTheFirstLaunch) {
    UserInfo::sharedInfo()->setTutorialMode(true);
    engine::Scene* scene = DirectGameStart::sceneForValue("yes");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* layer = dynamic_cast<GameLayer*>(scene->getChildren().front());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getBoardSize(), 7);
    EXPECT_EQ(layer->getGameSeconds(), 60);
    EXPECT_FALSE(UserInfo::sharedInfo()->getTutorialMode());
    EXPECT_NE(layer->getChildByTag(GameLayer::kStartGlowTag), nullptr) << "the start show runs";
}

TEST_F(DirectGameStartTest, AValueThatIsNoSeedSaysSo) {
    std::vector<std::string> log;
    engine::setLogSink([&log](const std::string& line) { log.push_back(line); });
    // Besides text, a sign and trailing letters, two numbers are out of range: one too long even
    // for 64 bits, and 4294967296, which is 2^32 and one more than the largest accepted seed. A
    // game starts in spite of each.
    for (const char* value : {"yes", "-3", "12x", "99999999999999999999", "4294967296"}) {
        SCOPED_TRACE(value);
        log.clear();
        ASSERT_NE(DirectGameStart::sceneForValue(value), nullptr);
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log[0].find(std::string("\"") + value + "\" is not a seed"), std::string::npos) << log[0];
    }
    log.clear();
    ASSERT_NE(DirectGameStart::sceneForValue("4294967295"), nullptr);
    for (const std::string& line : log) EXPECT_EQ(line.find("is not a seed"), std::string::npos) << line;
    engine::setLogSink({});
}

// Neighbouring seeds are compared as well, since a board that ignored the seed would pass the
// first check.
TEST_F(DirectGameStartTest, ANumberReplaysTheSameBoard) {
    const auto first = boardOf(DirectGameStart::sceneForValue("77"));
    const auto again = boardOf(DirectGameStart::sceneForValue("77"));
    const auto other = boardOf(DirectGameStart::sceneForValue("78"));
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

}  // namespace
