#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "core/Localization.h"
#include "core/UserInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/input/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/pictures/Sprite.h"
#include "game/GameBoard.h"
#include "game/GameLayer.h"
#include "game/GameRandom.h"
#include "game/KeyBoard3.h"
#include "game/Pomble.h"
#include "game/TopBar.h"
#include "TestBoard.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"
#include "support/TouchDriver.h"

namespace game_testing {

// A running scene for the play screen: the game's resources, a fresh profile (sound on, no
// tutorial, no items), silence, a fixed seed for every draw and a clock standing at noon,
// so the sky is the day's.
class PlayScreenFixture : public testing_support::EngineFixture {
protected:
    static constexpr unsigned kSeed = 20240611;

    void SetUp() override {
        EngineFixture::SetUp();
        engine::KeyValueStore::getInstance()->setFilePath(settings_.file("settings.json"));
        savedSearchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(PROJECT_SOURCE_DIR "/assets");
        UserInfo::resetForTesting();
        // The texts of another test's language must not stay loaded.
        resetLocalizationTable();
        engine::AudioEngine::getInstance()->reset();
        GameRandom::setSeedForTesting(kSeed);
        std::tm noon = {};
        noon.tm_year = 124;
        noon.tm_mon = 5;
        noon.tm_mday = 11;
        noon.tm_hour = 12;
        noon.tm_isdst = -1;
        engine::WallClock::setFixed(std::mktime(&noon));
        runScene();
    }

    void TearDown() override {
        game = nullptr;
        EngineFixture::TearDown();
        GameRandom::clearSeedForTesting();
        UserInfo::resetForTesting();
        resetLocalizationTable();
        engine::AudioEngine::getInstance()->reset();
        engine::WallClock::setSource({});
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
    }

    // The play screen as the only child of the running scene, on the stage at once.
    GameLayer* startGame(int n = 7, int seconds = 60) {
        game = GameLayer::create(n, seconds);
        if (game) director()->getRunningScene()->addChild(game);
        return game;
    }

    // Passes of 1/60 s until `seconds` have gone by (rounded to whole frames).
    static void run(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f)); }
    // Past the start show: the clock runs.
    static void skipStartShow() { run(2.7f); }

    // Replaces every piece of the board by the one the text names (see TestBoard.h) and
    // writes the arrays to match, as a board created with that layout would be.
    void setBoard(const std::vector<std::string>& rows) {
        GameBoard* board = game->getBoard();
        const TestBoard layout(rows);
        const int n = board->getSize();
        for (int row = 0; row < n; ++row) {
            for (int column = 0; column < n; ++column) {
                const int type = layout.type(row, column);
                const int letter = layout.letter(row, column);
                if (Pomble* old = board->getPomble(row, column)) old->removeFromParentAndCleanup(true);
                board->setCell(CellTag::of(row, column), type, letter);
                Pomble* piece = Pomble::create(type, letter);
                piece->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                piece->setPosition(board->piecePosition(row, column));
                piece->setScale(Pomble::kRestScale);
                board->addChild(piece, GameBoard::kPieceZOrder, CellTag::of(row, column));
            }
        }
    }

    // A 7 by 7 board on which no two neighbours share a colour, so nothing matches and no
    // move is left; `overrides` then sets single cells ("r,c" -> token).
    static std::vector<std::string> quietBoard(const std::map<std::string, std::string>& overrides = {}) {
        std::vector<std::string> rows;
        for (int row = 0; row < 7; ++row) {
            std::string line;
            for (int column = 0; column < 7; ++column) {
                std::string token = std::to_string((row + 2 * column) % 5 + 1) + std::to_string(column % 3 + 1);
                auto found = overrides.find(std::to_string(row) + "," + std::to_string(column));
                if (found != overrides.end()) token = found->second;
                line += token + " ";
            }
            rows.push_back(line);
        }
        return rows;
    }

    // The quiet board with one group of colour 3 in the top row, (0,0) to (0,2), carrying
    // the symbols 1, 2, 3 from left to right, and a bomb in the far corner that keeps a move
    // on the board once the group is gone (so no shuffle follows a clear).
    static std::vector<std::string> boardWithOneWord() {
        return quietBoard({{"0,0", "31"}, {"0,1", "32"}, {"0,2", "33"}, {"6,6", "B"}});
    }

    engine::Vec2 keyPosition(int key) const {
        engine::Node* menu = game->getKeyboard()->getChildByTag(KeyBoard3::kKeyMenuTag);
        engine::Node* item = menu->getChildByTag(key);
        const engine::Size size = item->getContentSize();
        return item->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    void pressKey(int key) {
        testing_support::TouchDriver::tap(keyPosition(key));
        step();
    }
    void typeKeys(std::initializer_list<int> keys) {
        for (int key : keys) pressKey(key);
    }

    engine::Vec2 cellCentre(int row, int column) const {
        const GameBoard* board = game->getBoard();
        const float scale = game->getBoardScale();
        const int n = board->getSize();
        return board->getPosition() +
               engine::Vec2((column * 100 + 50) * scale, ((n - 1 - row) * 100 + 50) * scale);
    }
    void tapCell(int row, int column) {
        testing_support::TouchDriver::tap(cellCentre(row, column));
        step();
    }

    // Every cell holds exactly one piece, under its tag, that agrees with the arrays; no
    // other piece carries a cell's tag or the new-piece tag.
    void expectBoardConsistent() const {
        GameBoard* board = game->getBoard();
        const int n = board->getSize();
        std::map<int, int> piecesPerTag;
        for (engine::Node* child : board->getChildren()) {
            auto* piece = dynamic_cast<Pomble*>(child);
            if (!piece) continue;
            piecesPerTag[piece->getTag()] += 1;
            if (piece->getTag() == n * n) {
                EXPECT_TRUE(piece->isDeleted()) << "a piece under the cleared tag is still in play";
            }
        }
        EXPECT_EQ(piecesPerTag.count(n), 0u) << "a new piece was never given its cell";
        for (int row = 0; row < n; ++row) {
            for (int column = 0; column < n; ++column) {
                const int tag = row * 10 + column;
                ASSERT_EQ(piecesPerTag[tag], 1) << "cell " << tag;
                Pomble* piece = board->getPomble(row, column);
                EXPECT_EQ(piece->getType(), board->getTypeArray()[row][column]) << "cell " << tag;
                EXPECT_EQ(piece->getLetter(), board->getLetterArray()[row][column]) << "cell " << tag;
                EXPECT_NE(piece->getLetter(), 0) << "a hole at " << tag;
                EXPECT_FALSE(piece->isDeleted()) << "cell " << tag;
            }
        }
    }

    int typeAt(int row, int column) const { return game->getBoard()->getTypeArray()[row][column]; }

    static std::vector<std::string> effectsPlayed() {
        std::vector<std::string> sounds;
        for (const auto& call : engine::AudioEngine::getInstance()->history()) {
            if (call.operation == "playEffect") sounds.push_back(call.file);
        }
        return sounds;
    }
    static std::size_t timesPlayed(const std::string& file) {
        std::size_t count = 0;
        for (const std::string& sound : effectsPlayed()) count += sound == file;
        return count;
    }

    static void setItem(ConsumableGoodsTag tag) { UserInfo::sharedInfo()->setItemEnable(true, tag); }

    bool clockRunning() const { return game->getTopBar()->isScheduled(&TopBar::startTimer); }

    GameLayer* game = nullptr;

private:
    testing_support::TempFolder settings_;
    std::vector<std::string> savedSearchPaths_;
};

}  // namespace game_testing
