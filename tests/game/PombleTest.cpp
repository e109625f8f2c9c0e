/*
 * Puts single board pieces through selection, falls, removal, blasts and item changes, and checks
 * the piece node, its picture and the board's type and letter arrays. A test takes a piece by row
 * and column, starts an operation, then moves time on with run() in seconds or step() in frames
 * before it reads the result. Many checks sit shortly before and shortly after the moment
 * something is due, so a changed duration needs changed waits too. Effects are found by their z
 * order, and a piece that is read after its removal must be retained first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/pictures/Sprite.h"
#include "game/GameBoard.h"
#include "game/GameFixture.h"
#include "game/Pomble.h"

namespace {

using game_testing::GameFixture;

class PombleTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The board is 700 units wide, 100 for each of its seven cells, and is drawn 600 wide with
        // its corner at (20, 130). The star positions expected further down are worked out from
        // these numbers. The base setup has to run first, as it provides the screen the board is
        // added to.
        board = GameBoard::create(7);
        board->setScale(600.0f / 700);
        board->setPosition(20, 130);
        screen->addChild(board, 2);
    }

    Pomble* pieceAt(int row, int column) const { return board->getPomble(row, column); }

    // The play screen's way of clearing a cell: the cell empties at once and the piece
    // leaves it under the tag n x n while its removal plays.
    void clearCell(Pomble* piece, bool pop, int kind) {
        // A tag holds row times 10 plus column, so 23 is row 2, column 3. It must be read before
        // it is replaced: 49 decodes to row 4, column 9, which a board seven cells wide does not
        // have, so the leaving piece can no longer write to a cell.
        int tag = piece->getTag();
        board->getTypeArray()[tag / 10][tag % 10] = 0;
        board->getLetterArray()[tag / 10][tag % 10] = 0;
        piece->setTag(49);
        piece->deleteAction(pop, kind);
    }

    // Looks at direct children only and keeps their order, so the newest effect of a z order is
    // normally the last one found. Effects on the screen or the board use z 10, and the beams
    // inside a piece use z 1.
    std::vector<engine::Node*> childrenAtZ(engine::Node* parent, int z) const {
        std::vector<engine::Node*> found;
        for (engine::Node* child : parent->getChildren()) {
            if (child->getZOrder() == z) found.push_back(child);
        }
        return found;
    }

    GameBoard* board = nullptr;
};

TEST_F(PombleTest, CachedAnimationsHaveTheFramesAndDelaysOfTheirTable) {
    struct Case {
        const char* name;
        std::size_t frames;
        float delay;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"bombStarSeq", 15, 0.067f, "fx_bomb_00.png", "fx_bomb_14.png"},
        {"91normalSeq", 12, 0.067f, "brick_91_00.png", "brick_91_11.png"},
        {"92normalSeq", 13, 0.067f, "brick_92_00.png", "brick_92_12.png"},
        {"93normalSeq", 12, 0.067f, "brick_93_00.png", "brick_93_11.png"},
        {"91deleteSeq", 15, 0.033f, "fx_spb_1_00.png", "fx_spb_1_14.png"},
        {"92deleteSeq", 15, 0.033f, "fx_spb_2_00.png", "fx_spb_2_14.png"},
        {"93deleteSeq", 20, 0.025f, "fx_spb_3_00.png", "fx_spb_3_19.png"},
    };
    auto* cache = engine::AnimationCache::getInstance();
    // Emptying the cache first makes sure that what is found afterwards was put there by the
    // preload and not by an earlier test.
    cache->removeAllAnimations();
    Pomble::preloadPombleAnimation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Animation* animation = cache->animationByName(c.name);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->getFrameCount(), c.frames);
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), c.delay);
        EXPECT_EQ(animation->getFrame(0)->getName(), c.first);
        EXPECT_EQ(animation->getFrame(c.frames - 1)->getName(), c.last);
    }
    // The clock item's animation is not preloaded: it is built and cached on first use.
    EXPECT_EQ(cache->animationByName("202noramlSeq"), nullptr);
    engine::Animation* clock = Pomble::getPombleAnimation("202noramlSeq");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(cache->animationByName("202noramlSeq"), clock);
    EXPECT_EQ(clock->getFrameCount(), 4u);
    EXPECT_FLOAT_EQ(clock->getDelayPerUnit(), 0.067f);
    EXPECT_EQ(clock->getFrame(0)->getName(), "item_202_00.png");
    EXPECT_EQ(clock->getFrame(3)->getName(), "item_202_03.png");
}

// The lookup builds an animation on a miss and stores it, so the cache then holds the very object
// that was returned. A name outside the table gives null.
TEST_F(PombleTest, AnimationMissingFromTheCacheIsRebuiltAndCached) {
    auto* cache = engine::AnimationCache::getInstance();
    cache->removeAnimation("91deleteSeq");
    engine::Animation* rebuilt = Pomble::getPombleAnimation("91deleteSeq");
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->getFrameCount(), 15u);
    EXPECT_EQ(cache->animationByName("91deleteSeq"), rebuilt);
    EXPECT_EQ(Pomble::getPombleAnimation("noSuchSeq"), nullptr);
}

TEST_F(PombleTest, PictureFollowsTheTypeAndLetter) {
    struct Case {
        int type;
        int letter;
        const char* picture;  // "" for a sprite that an animation gives its picture
        bool hasPicture;
    };
    // Colour pieces name their picture by type and letter. The specials carry the letter -1 and
    // are shown by an animation, and type 0 still gives a valid piece, but one without a picture.
    const Case cases[] = {
        {1, 1, "brick_1_1.png", true},     {1, 3, "brick_1_3.png", true},
        {3, 2, "brick_3_2.png", true},     {5, 3, "brick_5_3.png", true},
        {91, -1, "brick_91_00.png", true}, {92, -1, "brick_92_00.png", true},
        {93, -1, "brick_93_00.png", true}, {0, 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.letter);
        Pomble* piece = Pomble::create(c.type, c.letter);
        ASSERT_NE(piece, nullptr);
        screen->addChild(piece);
        step();  // a special's animation shows its first frame once it runs
        EXPECT_EQ(piece->getType(), c.type);
        EXPECT_EQ(piece->getLetter(), c.letter);
        EXPECT_EQ(piece->getContentSize(), engine::Size(104, 104));
        EXPECT_EQ(piece->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        engine::Node* picture = piece->getPicture();
        ASSERT_EQ(picture != nullptr, c.hasPicture);
        if (!picture) continue;
        EXPECT_EQ(pictureOf(picture), c.picture);
        // The picture sits at the middle of the 104 by 104 piece, and later tests use 52 as its
        // resting height.
        EXPECT_EQ(picture->getPosition(), engine::Vec2(52, 52));
        EXPECT_EQ(picture->getZOrder(), 0);
    }
}

// A piece first selected at step 0 grows to 1.0. A later selection is compared with the stored
// step: a different step swells it to 1.15, the same one leaves its scale alone. Deselecting
// brings back the rest scale, z order 1 and an undistorted picture.
TEST_F(PombleTest, SelectionScalesAndWobblesAndAnotherStepOnlyRescales) {
    Pomble* piece = pieceAt(3, 3);
    piece->selectedAction(true, 0);
    EXPECT_TRUE(piece->isSelected());
    EXPECT_EQ(piece->getZOrder(), 2);
    run(0.15f);
    EXPECT_FLOAT_EQ(piece->getScale(), 1.0f);
    EXPECT_NE(piece->getPicture()->getActionByTag(Pomble::kWobbleActionTag), nullptr);

    // Selected again at a later step: it swells, and keeps the step it was first selected at.
    piece->selectedAction(true, 1);
    run(0.15f);
    EXPECT_FLOAT_EQ(piece->getScale(), 1.15f);
    EXPECT_EQ(piece->getSelectStep(), 0);
    // The stored step decides: the step it was selected at changes nothing.
    piece->selectedAction(true, 0);
    run(0.15f);
    EXPECT_FLOAT_EQ(piece->getScale(), 1.15f);

    piece->selectedAction(false, 0);
    EXPECT_FALSE(piece->isSelected());
    EXPECT_EQ(piece->getZOrder(), 1);
    EXPECT_EQ(piece->getPicture()->getActionByTag(Pomble::kWobbleActionTag), nullptr);
    run(0.15f);
    EXPECT_FLOAT_EQ(piece->getScale(), Pomble::kRestScale);
    EXPECT_FLOAT_EQ(piece->getPicture()->getScaleX(), 1.0f);
    EXPECT_EQ(piece->getPicture()->getPosition(), engine::Vec2(52, 52));
}

// A first selection at a step other than 0 skips the 1.0 stage and goes straight to 1.15.
TEST_F(PombleTest, SelectionAtStepOneSwellsAtOnce) {
    Pomble* piece = pieceAt(0, 0);
    piece->selectedAction(true, 2);
    EXPECT_EQ(piece->getSelectStep(), 2);
    run(0.15f);
    EXPECT_FLOAT_EQ(piece->getScale(), 1.15f);
}

TEST_F(PombleTest, RemovalWaitsForItsKindAndLeavesAStarOnThePlayScreen) {
    struct Case {
        bool pop;
        int kind;
        float removedAfter;  // negative: stays
    };
    // A plain removal takes 0.2 s, popped or faded, while the kinds 91 to 93 keep the piece for
    // 0.45 s so that their blast can play. Kind 5 shows that an unlisted kind marks the piece
    // deleted and adds a star but does not take the piece off the board.
    const Case cases[] = {{true, 0, 0.2f},   {false, 0, 0.2f},  {true, 91, 0.45f},
                          {true, 92, 0.45f}, {true, 93, 0.45f}, {false, 5, -1}};
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.pop);
        Pomble* piece = pieceAt(2, column++);
        // Keeps the object alive after the board lets go of it, so its parent and its actions can
        // still be read.
        piece->retain();
        std::size_t effectsBefore = childrenAtZ(screen, 10).size();
        clearCell(piece, c.pop, c.kind);
        EXPECT_TRUE(piece->isDeleted());

        std::vector<engine::Node*> stars = childrenAtZ(screen, 10);
        ASSERT_EQ(stars.size(), effectsBefore + 1);
        engine::Node* star = stars.back();
        // Board coordinates are scaled, shifted and then cut to whole units. An x of 250 would
        // become 234.29 and so 234; comparing with the uncut value would fail.
        engine::Vec2 onScreen(static_cast<float>(static_cast<int>(piece->getPositionX() * 600 / 700 + 20)),
                              static_cast<float>(static_cast<int>(piece->getPositionY() * 600 / 700 + 130)));
        EXPECT_EQ(star->getPosition(), onScreen);
        EXPECT_EQ(star->getContentSize(), engine::Size(104, 104));

        if (c.removedAfter < 0) {
            run(1);
            EXPECT_EQ(piece->getParent(), board);
        } else {
            // Checks 0.05 s before the piece is due to go, then 0.05 s after it.
            run(c.removedAfter - 0.05f);
            EXPECT_EQ(piece->getParent(), board);
            run(0.1f);
            EXPECT_EQ(piece->getParent(), nullptr);
            EXPECT_EQ(piece->numberOfRunningActions(), 0u);
        }
        piece->release();
    }
    // The stars (15 frames of 0.067 s) remove themselves.
    run(1.1f);
    EXPECT_TRUE(childrenAtZ(screen, 10).empty());
}

// Two scales work together here: a piece at its rest scale jumps to 1.2 at once, while its picture
// grows to 2.0 and fades out over 0.1 s.
TEST_F(PombleTest, PoppedRemovalSwellsThePieceAndBlowsUpItsPicture) {
    Pomble* piece = pieceAt(1, 1);
    engine::Node* picture = piece->getPicture();
    piece->deleteAction(true, 0);
    EXPECT_FLOAT_EQ(piece->getScale(), 1.2f);
    // This falls between the end of the picture's growth at 0.1 s and the removal of the piece at
    // 0.2 s, so the picture can still be read.
    run(0.12f);
    EXPECT_FLOAT_EQ(picture->getScale(), 2.0f);
    EXPECT_EQ(picture->getOpacity(), 0);

    // Away from its rest scale (selected), the piece keeps its size.
    Pomble* selected = pieceAt(1, 2);
    selected->selectedAction(true, 1);
    run(0.15f);
    selected->deleteAction(true, 0);
    EXPECT_FLOAT_EQ(selected->getScale(), 1.15f);
}

TEST_F(PombleTest, FadedRemovalFadesTheWholePiece) {
    Pomble* piece = pieceAt(1, 1);
    piece->deleteAction(false, 0);
    // The fade is read through the displayed opacity of the picture, which shows that fading the
    // piece reaches its child. Half way to the removal it must lie strictly between the two ends.
    run(0.1f);
    EXPECT_GT(piece->getPicture()->getDisplayedOpacity(), 0);
    EXPECT_LT(piece->getPicture()->getDisplayedOpacity(), 255);
}

// A fall takes 0.02 s and 100 units a row. The first runs from 0.1 to 0.14 s, the second follows
// at once and ends at 0.20 s, 500 units below the start; its own delay of 0.5 s is ignored because
// it was queued. The pending count covers waiting falls, not the one in progress.
TEST_F(PombleTest, FallsQueueBackToBackAndBounceOnceAfterTheLast) {
    Pomble* piece = pieceAt(6, 0);
    float startY = piece->getPositionY();
    piece->dropAction(2, 0, 0);     // waits 0.1 s, falls 0.04 s
    piece->dropAction(3, 0.5f, 0);  // queued: no wait at all, falls 0.06 s
    EXPECT_TRUE(piece->isDroping());
    EXPECT_EQ(piece->getPendingFallCount(), 1u);

    run(0.09f);
    EXPECT_FLOAT_EQ(piece->getPositionY(), startY);
    run(0.03f);  // 0.12 s: the first fall runs, the second waits
    EXPECT_LT(piece->getPositionY(), startY);
    EXPECT_GT(piece->getPositionY(), startY - 200);
    EXPECT_EQ(piece->getPendingFallCount(), 1u);
    run(0.06f);  // 0.18 s: the first fall is over and the second runs without a wait
    EXPECT_EQ(piece->getPendingFallCount(), 0u);
    EXPECT_TRUE(piece->isDroping());
    EXPECT_LT(piece->getPositionY(), startY - 200);
    EXPECT_EQ(piece->getPicture()->getActionByTag(Pomble::kBounceActionTag), nullptr);
    run(0.1f);
    EXPECT_FALSE(piece->isDroping());
    EXPECT_FLOAT_EQ(piece->getPositionY(), startY - 500);
    EXPECT_NE(piece->getPicture()->getActionByTag(Pomble::kBounceActionTag), nullptr);

    run(0.35f);  // bounce 0.2 s, then back to the rest size
    EXPECT_FLOAT_EQ(piece->getPicture()->getPositionY(), 52);
    EXPECT_FLOAT_EQ(piece->getPicture()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(piece->getScale(), Pomble::kRestScale);
    // Landing is reported for a marked piece only, and this one was not marked.
    EXPECT_EQ(log.count("landed"), 0u);
}

TEST_F(PombleTest, FallAfterABlastWaitsLonger) {
    Pomble* piece = pieceAt(6, 1);
    float startY = piece->getPositionY();
    piece->dropAction(1, 0.04f, 92);  // waits 0.04 + 0.15 s
    // An ordinary fall with this delay would wait 0.04 + 0.1 s and be moving by now. After kind 92
    // the wait is 0.19 s, so the piece is still at rest at 0.17 s and has moved by 0.23 s.
    run(0.17f);
    EXPECT_FLOAT_EQ(piece->getPositionY(), startY);
    run(0.06f);
    EXPECT_LT(piece->getPositionY(), startY);
}

TEST_F(PombleTest, OnlyTheMarkedPieceReportsItsLandingOnceAfterItsLastFall) {
    Pomble* marked = pieceAt(6, 3);
    Pomble* other = pieceAt(6, 4);
    other->dropAction(1, 0, 0);
    marked->dropAction(1, 0, 0);
    marked->dropAction(2, 0, 0);
    // The mark may be set while falls are already queued, since it is looked at when the queue
    // runs empty. The falls end at 0.12 s and 0.16 s, and only the second end is reported.
    marked->setLastDrop(true);

    run(0.15f);  // the first fall of the marked piece has landed, its second runs
    EXPECT_EQ(log.count("landed"), 0u);
    run(0.1f);
    ASSERT_EQ(log.count("landed"), 1u);
    EXPECT_EQ(log.landedPieces[0], marked);
    // The landing is reported while the bounce still plays.
    EXPECT_NE(marked->getPicture()->getActionByTag(Pomble::kBounceActionTag), nullptr);

    marked->dropAction(1, 0, 0);  // the mark was used up
    run(0.5f);
    EXPECT_EQ(log.count("landed"), 1u);
}

TEST_F(PombleTest, NewSpecialPopsFromNothingToItsRestSize) {
    Pomble* piece = pieceAt(4, 4);
    // The scale is set to 0 at once and the piece is raised to z order 2, above its resting
    // neighbours, while the pop runs.
    piece->specialPombleCreatedAction();
    EXPECT_FLOAT_EQ(piece->getScale(), 0);
    EXPECT_EQ(piece->getZOrder(), 2);
    EXPECT_NE(piece->getActionByTag(Pomble::kPopActionTag), nullptr);
    run(0.2f);
    EXPECT_GT(piece->getScale(), 1.2f);
    run(0.45f);
    EXPECT_FLOAT_EQ(piece->getScale(), Pomble::kRestScale);
    EXPECT_EQ(piece->getActionByTag(Pomble::kPopActionTag), nullptr);
}

TEST_F(PombleTest, BombBlastPlaysOnTheBoardWithItsSound) {
    Pomble* bomb = board->addSpecialPomble(4, 3, 2);
    // Dropping the earlier calls leaves just those of the blast: first the running effects are
    // stopped, then the blast sound is played. In the opposite order the blast would silence
    // itself.
    engine::AudioEngine::getInstance()->clearHistory();
    bomb->specialPombleDeletedAction(91);
    EXPECT_EQ(bomb->getOrderOfArrival(), 2u);
    std::vector<std::string> calls = engine::AudioEngine::getInstance()->historyText();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "stopAllEffects");
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sfx_tileSp1.wav"});

    std::vector<engine::Node*> effects = childrenAtZ(board, 10);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->getPosition(), bomb->getPosition());
    // The scale is 1 / 0.85, the inverse of the rest scale.
    EXPECT_FLOAT_EQ(effects[0]->getScale(), 1.17647f);
    run(15 * 0.033f + 0.05f);
    EXPECT_TRUE(childrenAtZ(board, 10).empty());
}

TEST_F(PombleTest, CrossBlastSendsFourBeamsThatBelongToThePiece) {
    Pomble* cross = board->addSpecialPomble(5, 3, 3);
    cross->specialPombleDeletedAction(92);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sfx_tileSp2.wav"});
    struct Beam {
        engine::Vec2 position;
        float rotation;
    };
    // The beams start at the middle of the right, top, left and bottom sides, in that order. Their
    // anchor is the middle of their left edge, so each turns about its starting point and reaches
    // outward. Being children of the piece they shrink with it: at the rest scale 1.17647 times
    // 0.85 gives full size.
    const Beam expected[] = {{{104, 52}, 0}, {{52, 104}, 270}, {{0, 52}, 180}, {{52, 0}, 90}};
    std::vector<engine::Node*> beams = childrenAtZ(cross, 1);
    ASSERT_EQ(beams.size(), 4u);
    for (std::size_t i = 0; i < beams.size(); ++i) {
        EXPECT_EQ(beams[i]->getPosition(), expected[i].position);
        EXPECT_FLOAT_EQ(beams[i]->getRotation(), expected[i].rotation);
        EXPECT_EQ(beams[i]->getAnchorPoint(), engine::Vec2(0, 0.5f));
        EXPECT_FLOAT_EQ(beams[i]->getScale(), 1.17647f);
    }
    // They stay until the piece itself is removed, 0.45 s after its removal began.
    cross->retain();
    clearCell(cross, true, 92);
    // The beams have no removal of their own: all four are still there at 0.4 s, and they leave
    // with the piece by 0.5 s.
    run(0.4f);
    EXPECT_EQ(childrenAtZ(cross, 1).size(), 4u);
    run(0.1f);
    EXPECT_EQ(cross->getParent(), nullptr);
    cross->release();
}

TEST_F(PombleTest, ThreeRowBlastSpansTheBoardSilently) {
    Pomble* special = board->addSpecialPomble(6, 2, 5);
    special->specialPombleDeletedAction(93);
    EXPECT_TRUE(soundsPlayed().empty());
    std::vector<engine::Node*> effects = childrenAtZ(board, 10);
    ASSERT_EQ(effects.size(), 1u);
    // The effect is centred across the 700 units of the board whatever the column of the piece,
    // and takes just its height from the piece.
    EXPECT_EQ(effects[0]->getPosition(), engine::Vec2(350, special->getPositionY()));
    EXPECT_FLOAT_EQ(effects[0]->getScale(), 1.15f);
    run(20 * 0.025f + 0.05f);
    EXPECT_TRUE(childrenAtZ(board, 10).empty());
}

TEST_F(PombleTest, BlastsAreSilentWithTheSoundSwitchOff) {
    // This call toggles the switch, so the check after it makes sure that it ended up off. The
    // switch covers effects as well as music: with it off not even the call that stops other
    // effects is made.
    UserInfo::sharedInfo()->triggerBackgroundMusicOnOff();
    ASSERT_FALSE(UserInfo::sharedInfo()->isBackgroundMusicPlaying());
    engine::AudioEngine::getInstance()->clearHistory();
    board->addSpecialPomble(4, 0, 0)->specialPombleDeletedAction(91);
    board->addSpecialPomble(5, 0, 1)->specialPombleDeletedAction(92);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->history().empty());
}

// An item takes over the piece and its cell, with -1 as the letter in both. The piece must
// therefore remember its colour and letter by itself, and it writes both back after 3 s. The
// checks fall about 0.1 s before and after that moment.
TEST_F(PombleTest, ItemLastsThreeSecondsAndTurnsBackIntoItsPiece) {
    struct Case {
        int item;
        const char* firstFrame;
    };
    const Case cases[] = {{201, "item_201_4_00.png"}, {202, "item_202_00.png"}, {203, "item_203_4_00.png"}};
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Pomble* piece = pieceAt(5, column);
        int letter = piece->getLetter();
        // A colour of our own choosing: the item's picture follows the colour it replaced.
        piece->changeType(4);
        run(0.5f);
        piece->changedToItem(4, c.item);
        step();
        EXPECT_EQ(piece->getType(), c.item);
        EXPECT_EQ(piece->getLetter(), -1);
        EXPECT_EQ(piece->getOriginalType(), 4);
        EXPECT_EQ(board->getTypeArray()[5][column], c.item);
        EXPECT_EQ(board->getLetterArray()[5][column], -1);
        EXPECT_EQ(pictureOf(piece->getPicture()), c.firstFrame);

        run(2.9f);
        EXPECT_EQ(piece->getType(), c.item);
        run(0.2f);
        EXPECT_EQ(piece->getType(), 4);
        EXPECT_EQ(piece->getLetter(), letter);
        EXPECT_EQ(board->getTypeArray()[5][column], 4);
        EXPECT_EQ(board->getLetterArray()[5][column], letter);
        char brick[32];
        std::snprintf(brick, sizeof brick, "brick_4_%d.png", letter);
        EXPECT_EQ(pictureOf(piece->getPicture()), brick);
        EXPECT_NE(piece->getActionByTag(Pomble::kPopActionTag), nullptr);
        ++column;
    }
}

// Three requests that must change nothing: a special piece as the target, 150 as the item, and 0
// as the colour to go back to.
TEST_F(PombleTest, ItemNeedsAColourPiece) {
    Pomble* bomb = board->addSpecialPomble(4, 1, 1);
    bomb->changedToItem(1, 202);
    EXPECT_EQ(bomb->getType(), 91);
    Pomble* piece = pieceAt(1, 2);
    int type = piece->getType();
    piece->changedToItem(type, 150);
    piece->changedToItem(0, 202);
    EXPECT_EQ(piece->getType(), type);
    EXPECT_EQ(board->getTypeArray()[1][2], type);
}

TEST_F(PombleTest, RecolourKeepsTheLetterWritesTheTypeAndDropsAPendingRevert) {
    Pomble* piece = pieceAt(0, 6);
    int letter = piece->getLetter();
    piece->changedToItem(piece->getType(), 203);
    run(1);
    // The colour spread turns the item back and recolours it, as its first piece.
    piece->changedToPomble();
    piece->changeType(2);
    // A revert writes the piece's letter into the cell, so one still pending would replace this 7.
    // The wait below reaches 3.5 s after the item appeared, well past the time it would have
    // fired.
    board->getLetterArray()[0][6] = 7;  // written by nobody but the test from here on
    EXPECT_EQ(piece->getType(), 2);
    EXPECT_EQ(piece->getLetter(), letter);
    EXPECT_EQ(board->getTypeArray()[0][6], 2);
    char brick[32];
    std::snprintf(brick, sizeof brick, "brick_2_%d.png", letter);
    EXPECT_EQ(pictureOf(piece->getPicture()), brick);

    run(2.5f);  // past the item's three seconds
    EXPECT_EQ(piece->getType(), 2);
    EXPECT_EQ(board->getLetterArray()[0][6], 7);
    EXPECT_EQ(piece->getActionByTag(Pomble::kPopActionTag), nullptr);
}

// The play screen clears an item piece in the last moments of its life: its removal still
// runs when the three seconds are up. The piece must not turn back then.
TEST_F(PombleTest, ItemClearedLateInItsLifeNeverTurnsBack) {
    struct Case {
        const char* how;
        int item;
        bool pop;
        int kind;
        float clearedAt;
        float removal;
    };
    // Each clear comes before 3 s and each removal ends after it. The clock cleared at 2.9 s is
    // removed at 3.1 s, for example, and is checked at 3.06 s: its item time is over but the piece
    // is still on the board.
    const Case cases[] = {
        {"clock used", 202, true, 0, 2.9f, 0.2f},
        {"blasted", 202, false, 0, 2.88f, 0.2f},
        {"blasted at the last moment", 203, false, 0, 2.98f, 0.2f},
        {"magic bomb used", 201, true, 91, 2.65f, 0.45f},
    };
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Pomble* piece = pieceAt(4, column);
        piece->retain();
        piece->changedToItem(piece->getType(), c.item);
        run(c.clearedAt);
        clearCell(piece, c.pop, c.kind);
        // These copies are taken after the clear, so they hold the emptied cell. A late revert
        // would write a colour back into it, or build a new picture, and either would show in the
        // comparisons below.
        GameBoard::CellArray types = board->getTypeArray();
        GameBoard::CellArray letters = board->getLetterArray();
        engine::Node* picture = piece->getPicture();

        run(c.removal - 0.04f);  // past the item's three seconds, the piece still there
        ASSERT_GT(c.clearedAt + c.removal - 0.04f, 3.0f);
        ASSERT_EQ(piece->getParent(), board);
        EXPECT_EQ(piece->getType(), c.item);
        EXPECT_EQ(piece->getPicture(), picture);
        EXPECT_EQ(board->getTypeArray(), types);
        EXPECT_EQ(board->getLetterArray(), letters);

        run(0.1f);
        EXPECT_EQ(piece->getParent(), nullptr);
        EXPECT_EQ(board->getTypeArray(), types);
        piece->release();
        ++column;
    }
}

// Turning back by hand plays a pop, which is over 1 s later. The last wait ends 3.2 s after the
// item appeared; a second revert at 3 s would have started a new pop of 0.45 s, which would still
// be running then.
TEST_F(PombleTest, UsedColourSpreadItemDoesNotTurnBackAgain) {
    Pomble* piece = pieceAt(3, 0);
    int type = piece->getType();
    piece->changedToItem(type, 203);
    run(1);
    piece->changedToPomble();
    EXPECT_EQ(piece->getType(), type);
    run(1);
    EXPECT_EQ(piece->getActionByTag(Pomble::kPopActionTag), nullptr);
    run(1.2f);
    EXPECT_EQ(piece->getActionByTag(Pomble::kPopActionTag), nullptr);
    // Turning back a piece that is no item changes nothing.
    piece->changedToPomble();
    EXPECT_EQ(piece->getType(), type);
    EXPECT_FLOAT_EQ(piece->getScale(), Pomble::kRestScale);
}

TEST_F(PombleTest, HintPlaysTheStarThreeTimes) {
    Pomble* piece = pieceAt(2, 2);
    piece->hintAction();
    ASSERT_EQ(childrenAtZ(screen, 10).size(), 1u);
    // Three rounds of 15 frames at 0.067 s last 3.015 s, so the single star is still there at
    // 2.915 s and gone at 3.115 s.
    run(3 * 15 * 0.067f - 0.1f);
    EXPECT_EQ(childrenAtZ(screen, 10).size(), 1u);
    run(0.2f);
    EXPECT_TRUE(childrenAtZ(screen, 10).empty());
}

// The shuffle has two halves. The first greys the picture to half opacity in about 0.5 s and then
// shrinks it to nothing in another 0.5 s; the second restores colour and opacity at once and lets
// the picture grow again.
TEST_F(PombleTest, NoMoveShuffleGreysShrinksAndRegrowsThePicture) {
    Pomble* piece = pieceAt(5, 5);
    engine::Node* picture = piece->getPicture();
    piece->noMoveAction1();
    run(0.55f);
    EXPECT_EQ(picture->getColor(), engine::Color3B(155, 155, 155));
    EXPECT_EQ(picture->getOpacity(), 128);
    run(0.5f);
    EXPECT_FLOAT_EQ(picture->getScale(), 0);

    piece->noMoveAction2();
    EXPECT_EQ(picture->getColor(), engine::Color3B::white());
    EXPECT_EQ(picture->getOpacity(), 255);
    run(0.7f);
    // Until the next rest size the picture shows at 0.85 and the node at 1.0.
    EXPECT_FLOAT_EQ(picture->getScale(), 0.85f);
    EXPECT_FLOAT_EQ(piece->getScale(), 1.0f);
    // Moves the 0.85 from the picture back to the piece. The two scales multiply, so the visible
    // size is 0.85 both before and after.
    piece->returnToNormalSize();
    run(0.15f);
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(piece->getScale(), Pomble::kRestScale);
}

// The picture's wobble while selected swings between (0.9, 1.1) and (1.1, 0.9), 0.3 s a swing.
TEST_F(PombleTest, SelectionWobbleSwingsThePictureEveryThreeTenths) {
    Pomble* piece = pieceAt(3, 4);
    engine::Node* picture = piece->getPicture();
    piece->selectedAction(true, 1);
    struct Mark {
        int frame;  // of 1/60 s
        float scaleX;
        float scaleY;
    };
    const Mark marks[] = {{18, 0.9f, 1.1f}, {36, 1.1f, 0.9f}, {54, 0.9f, 1.1f}};
    int frame = 0;
    for (const Mark& mark : marks) {
        // Marks are frame numbers counted from the selection, so each step covers just the
        // difference to the previous mark. Frame 18 is 0.3 s, the end of the first swing.
        step(mark.frame - frame);
        frame = mark.frame;
        SCOPED_TRACE(frame);
        EXPECT_NEAR(picture->getScaleX(), mark.scaleX, 1e-3);
        EXPECT_NEAR(picture->getScaleY(), mark.scaleY, 1e-3);
    }
}

// Each operation stops the animations it takes over from, and only those: the wobble (0) and
// the bounce (1) on the picture, the pop (2) on the piece.
TEST_F(PombleTest, SelectionAndShuffleStopTheAnimationsTheyReplace) {
    // The operations are plain function pointers, which works because the lambdas capture nothing.
    struct Case {
        const char* what;
        void (*operation)(Pomble*);
        bool wobbleStops;
        bool bounceStops;
        bool popStops;
    };
    // Selecting ends a pop, which would otherwise compete for the piece's scale, but leaves the
    // picture's animations alone. Deselecting and shuffling end all three.
    const Case cases[] = {
        {"selected", [](Pomble* p) { p->selectedAction(true, 1); }, false, false, true},
        {"deselected",
         [](Pomble* p) {
             p->selectedAction(true, 1);
             p->selectedAction(false, 0);
         },
         true, true, true},
        {"shuffled", [](Pomble* p) { p->noMoveAction1(); }, true, true, true},
    };
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pomble* piece = pieceAt(6, column++);
        engine::Node* picture = piece->getPicture();
        auto tagged = [](engine::Node* target, int tag) {
            engine::Action* action = engine::RepeatForever::create(engine::DelayTime::create(1));
            action->setTag(tag);
            action->retain();
            target->runAction(action);
            return action;
        };
        engine::Action* wobble = tagged(picture, Pomble::kWobbleActionTag);
        engine::Action* bounce = tagged(picture, Pomble::kBounceActionTag);
        engine::Action* pop = tagged(piece, Pomble::kPopActionTag);
        c.operation(piece);
        EXPECT_EQ(wobble->getTarget() == nullptr, c.wobbleStops);
        EXPECT_EQ(bounce->getTarget() == nullptr, c.bounceStops);
        EXPECT_EQ(pop->getTarget() == nullptr, c.popStops);
        for (engine::Action* action : {wobble, bounce, pop}) action->release();
    }
}

// The landing bounce: 30 units down squashed by (1.1, 0.9) in 0.1 s, back in 0.1 s.
TEST_F(PombleTest, LandingBounceSquashesThePictureThirtyUnitsDown) {
    Pomble* piece = pieceAt(6, 2);
    engine::Node* picture = piece->getPicture();
    piece->dropAction(1, 0, 0);
    float lowest = 52;
    float widest = 1;
    float flattest = 1;
    // Forty frames are 0.67 s, enough for the wait of 0.1 s, the fall of 0.02 s and the bounce of
    // 0.2 s. Collecting the extremes over all frames avoids having to know on which frame the
    // squash is deepest; 30 units below 52 gives 22.
    for (int frame = 0; frame < 40; ++frame) {
        step();
        lowest = std::min(lowest, picture->getPositionY());
        widest = std::max(widest, picture->getScaleX());
        flattest = std::min(flattest, picture->getScaleY());
    }
    EXPECT_NEAR(lowest, 22, 1e-3);
    EXPECT_NEAR(widest, 1.1f, 1e-3);
    EXPECT_NEAR(flattest, 0.9f, 1e-3);
    EXPECT_FLOAT_EQ(picture->getPositionY(), 52);
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 1.0f);
}

// The pop of a new special overshoots to 1.275 at 0.2 s, dips to 0.68 at 0.35 s and rests at
// 0.85 from 0.45 s.
TEST_F(PombleTest, PopOvershootsAndDipsOnItsWayToTheRestSize) {
    Pomble* piece = pieceAt(4, 3);
    piece->specialPombleCreatedAction();
    struct Mark {
        int frame;
        float scale;
    };
    // At 60 frames a second these are 0.2, 0.35, 0.45 and 0.67 s. The peak is 1.5 times and the
    // dip 0.8 times the rest scale of 0.85, and the last mark shows that the scale then stays put.
    const Mark marks[] = {{12, 1.275f}, {21, 0.68f}, {27, 0.85f}, {40, 0.85f}};
    int frame = 0;
    for (const Mark& mark : marks) {
        step(mark.frame - frame);
        frame = mark.frame;
        SCOPED_TRACE(frame);
        EXPECT_NEAR(piece->getScale(), mark.scale, 1e-3);
    }
}

// The popped removal eases in: half way through its 0.1 s the picture has barely grown.
TEST_F(PombleTest, PoppedRemovalBlowsUpEasedIn) {
    Pomble* piece = pieceAt(1, 4);
    engine::Node* picture = piece->getPicture();
    piece->deleteAction(true, 0);
    // Three frames are 0.05 s. Growing evenly, the picture would already be at scale 1.5 and about
    // half opacity, so these limits tell the eased curve from a straight one.
    step(3);
    EXPECT_LT(picture->getScale(), 1.1f);
    EXPECT_GT(picture->getOpacity(), 230);
}

// An item's picture comes from the frames of the colour it replaced: six per colour for the
// magic bomb, four for the colour spread, looping at 0.067 s a frame.
TEST_F(PombleTest, ItemPicturesFollowTheColourTheyReplaced) {
    struct Case {
        int item;
        int frames;
    };
    const Case cases[] = {{201, 6}, {203, 4}};
    for (const Case& c : cases) {
        for (int colour = 1; colour <= 5; ++colour) {
            SCOPED_TRACE(c.item * 10 + colour);
            // Every pair of item and colour gets a piece of its own, the magic bombs in column 0
            // and the colour spreads in column 1, because a piece that is already an item does not
            // count as a colour piece. The colour passed in decides the picture, whatever colour
            // the piece had.
            Pomble* piece = pieceAt(colour - 1, c.item == 201 ? 0 : 1);
            piece->changedToItem(colour, c.item);
            engine::Node* picture = piece->getPicture();
            char first[32];
            char last[32];
            std::snprintf(first, sizeof first, "item_%d_%d_00.png", c.item, colour);
            std::snprintf(last, sizeof last, "item_%d_%d_%02d.png", c.item, colour, c.frames - 1);
            step();
            EXPECT_EQ(pictureOf(picture), first);
            // For six frames this waits 0.335 s and reaches the last one; one frame more wraps
            // round to the first. The single step before it keeps the checks slightly past each
            // frame change instead of right on it.
            run((c.frames - 1) * 0.067f);
            EXPECT_EQ(pictureOf(picture), last);
            run(0.067f);
            EXPECT_EQ(pictureOf(picture), first);
        }
    }
}

}  // namespace

// A piece needs no play screen to keep its cell: on a 2 by 2 board of its own it writes
// only the cell its tag names, and nothing at all under a tag that names no cell.
TEST_F(PombleTest, PieceOnASmallBoardOfItsOwnWritesOnlyItsCell) {
    GameBoard* small = GameBoard::create(2);
    ASSERT_NE(small, nullptr);
    // This board is not added to any parent, so the test holds the reference itself and calls
    // onEnter() and onExit() by hand as a matching pair.
    small->retain();
    small->onEnter();
    const GameBoard::CellArray types = small->getTypeArray();
    const GameBoard::CellArray letters = small->getLetterArray();
    Pomble* piece = small->getPomble(1, 0);
    const int colour = piece->getType();
    piece->changedToItem(colour, 202);
    GameBoard::CellArray expectedTypes = types;
    GameBoard::CellArray expectedLetters = letters;
    // Tag 10 names row 1, column 0. Comparing whole arrays, not just this cell, also proves that
    // the other three cells were left alone.
    expectedTypes[1][0] = 202;
    expectedLetters[1][0] = -1;
    EXPECT_EQ(small->getTypeArray(), expectedTypes);
    EXPECT_EQ(small->getLetterArray(), expectedLetters);

    piece->changedToPomble();
    EXPECT_EQ(small->getTypeArray(), types);
    EXPECT_EQ(small->getLetterArray(), letters);

    // On a 2 by 2 board, 2 and 4 decode to row 0 with columns 2 and 4, and 12 to row 1, column 2.
    // Division in C++ rounds towards zero, so -1 gives row 0, column -1: both ends of the column
    // range need checking.
    for (int tagNamingNoCell : {2, 4, 12, -1}) {
        SCOPED_TRACE(tagNamingNoCell);
        piece->setTag(tagNamingNoCell);
        // Picks a valid colour from 1 to 5 that differs from the first one, 5 leading to 1. With
        // the same colour a wrong write to the piece's old cell would go unnoticed.
        piece->changeType(colour % 5 + 1);
        EXPECT_EQ(small->getTypeArray(), types);
        EXPECT_EQ(small->getLetterArray(), letters);
    }
    small->onExit();
    small->release();
}
