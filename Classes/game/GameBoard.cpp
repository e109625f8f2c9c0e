/*
 * Keeps a square board twice over: as type and letter arrays indexed by row and column, and as
 * child pieces tagged by cell. The arrays are filled first and the pieces are made from them;
 * later changes must keep both in step. In tutorial mode the cells come from fixed tables and the
 * refills from a prepared queue, otherwise both are drawn at random. Row 0 is the top row while y
 * grows upward, so positions turn the row round.
 */
#include "game/GameBoard.h"

#include "core/UserInfo.h"
#include "engine/base/Log.h"
#include "engine/pictures/Sprite.h"
#include "game/GameRandom.h"
#include "game/Pomble.h"

namespace {

// The first-play board, row 0 at the top.
const GameBoard::TutorialTable kTutorialTypes = {
    {2, 1, 1, 1, 4, 3, 3}, {1, 5, 2, 5, 5, 2, 2}, {3, 3, 2, 3, 3, 2, 2}, {1, 2, 5, 4, 3, 1, 5},
    {1, 4, 1, 2, 1, 4, 1}, {2, 4, 2, 4, 5, 4, 5}, {4, 3, 3, 1, 4, 3, 1},
};
// Matches the type table cell by cell: the top left piece has type 2 and letter 1.
const GameBoard::TutorialTable kTutorialLetters = {
    {1, 1, 2, 3, 3, 2, 3}, {1, 1, 1, 3, 1, 2, 2}, {2, 3, 3, 2, 3, 2, 2}, {2, 3, 1, 1, 3, 3, 3},
    {1, 3, 2, 2, 2, 3, 2}, {2, 3, 1, 2, 1, 2, 2}, {3, 1, 2, 2, 1, 2, 2},
};

// The first 42 refills of the first-play game, in the order they are handed out.
const std::pair<int, int> kTutorialScriptedRefills[] = {
    {3, 1}, {3, 2}, {3, 3}, {4, 2}, {2, 2}, {3, 2}, {1, 3}, {1, 1}, {1, 2}, {1, 2}, {4, 3}, {4, 1}, {4, 2}, {2, 3},
    {3, 2}, {2, 1}, {3, 1}, {5, 2}, {3, 2}, {1, 3}, {2, 2}, {4, 2}, {2, 2}, {4, 2}, {4, 1}, {1, 3}, {2, 3}, {2, 2},
    {3, 2}, {4, 1}, {5, 3}, {1, 2}, {3, 1}, {4, 3}, {5, 2}, {2, 1}, {1, 1}, {2, 1}, {3, 3}, {4, 2}, {5, 1}, {1, 3},
};
constexpr int kRandomRefillsEnd = 90;  // entries 43 to 90 are drawn at random
// Marks a queue entry whose type and letter are both drawn when it is handed out; the letter
// stored beside it is not used.
constexpr int kRandomRefillType = -1;

constexpr float kPieceInset = 4;  // a piece's centre lies 4 units below and left of its cell's
constexpr int kRowsAboveForRefill = 4;
constexpr unsigned char kCellOpacity = 128;

}  // namespace

GameBoard* GameBoard::create(int n) {
    // The board is returned autoreleased, so the caller has to add it to a parent or retain it. A
    // size that initWithSize rejects gives null.
    auto* board = new GameBoard();
    if (!board->initWithSize(n)) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    return board;
}

bool GameBoard::initWithSize(int n) {
    if (!Node::init()) return false;
    if (n < 1 || n > CellTag::kMaxSize) {
        engine::log("GameBoard: no board of size %d", n);
        return false;
    }
    GameRandom::seed();
    size_ = n;
    setAnchorPoint(engine::Vec2(0, 0));
    // The random fill comes first even in tutorial mode, so a first-play board of another size
    // still has its cells. All types are drawn before the letters; changing that order changes the
    // board a given seed produces.
    initTypeArray();
    initLetterArray();
    if (UserInfo::sharedInfo()->getTutorialMode()) {
        if (n == kTutorialSize) {
            initTypeArray(&kTutorialTypes);
            initLetterArray(&kTutorialLetters);
        } else {
            engine::log("GameBoard: the first-play board is 7 by 7, not %d by %d; filled at random", n, n);
        }
        buildTutorialRefillQueue();
        refillIndex_ = 0;
    }
    // addCell reads the arrays, so they must be complete by now.
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) addCell(row, column);
    }
    setContentSize(engine::Size(n * kCellSize, n * kCellSize));
    return true;
}

void GameBoard::addCell(int row, int column) {
    if (engine::Sprite* background = engine::Sprite::create("grid_cell.png")) {
        background->setAnchorPoint(engine::Vec2(0, 0));
        // On a board of 7, row 0 lies six cells up and row 6 at the bottom, y = 0.
        background->setPosition(column * kCellSize, (size_ - 1 - row) * kCellSize);
        background->setOpacity(kCellOpacity);
        addChild(background, kCellZOrder);
    }
    Pomble* piece = Pomble::create(typeArray_[row][column], letterArray_[row][column]);
    if (!piece) return;
    piece->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    piece->setPosition(piecePosition(row, column));
    piece->setScale(Pomble::kRestScale);
    addChild(piece, kPieceZOrder, CellTag::of(row, column));
}

engine::Vec2 GameBoard::piecePosition(int row, int column) const {
    // The row may be negative: row -4 on a board of 7 gives ten cells up, four above the top row.
    // addPomble starts its pieces there.
    return engine::Vec2(column * kCellSize + Pomble::kSize / 2 - kPieceInset,
                        (size_ - 1 - row) * kCellSize + Pomble::kSize / 2 - kPieceInset);
}

// Changes the arrays only; the piece on screen and its tag are left to the caller. Without a
// letter the old one stays, and a tag outside the board is ignored.
void GameBoard::setCell(int tag, int type, std::optional<int> letter) {
    const int row = CellTag::rowOf(tag);
    const int column = CellTag::columnOf(tag);
    if (tag < 0 || !isCell(row, column)) return;
    typeArray_[row][column] = type;
    if (letter) letterArray_[row][column] = *letter;
}

// Null for a cell outside the board, an empty one, or a child that is not a piece.
Pomble* GameBoard::getPomble(int row, int column) const {
    if (!isCell(row, column)) return nullptr;
    return dynamic_cast<Pomble*>(getChildByTag(CellTag::of(row, column)));
}

// --- the arrays ---

int GameBoard::getRandomType() { return GameRandom::draw(5) + 1; }

int GameBoard::getRandomLetter() { return GameRandom::draw(3) + 1; }

namespace {

void fill(GameBoard::CellArray& cells, int n, const GameBoard::TutorialTable* table, int (*random)()) {
    if (table && n != GameBoard::kTutorialSize) {
        engine::log("GameBoard: a 7 by 7 table does not fit a board of %d; filled at random", n);
        // Dropping the table keeps a larger board from reading past its 7 rows and columns.
        table = nullptr;
    }
    cells.assign(n, std::vector<int>(n, 0));
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) cells[row][column] = table ? (*table)[row][column] : random();
    }
}

}  // namespace

void GameBoard::initTypeArray(const TutorialTable* table) { fill(typeArray_, size_, table, &getRandomType); }

void GameBoard::initLetterArray(const TutorialTable* table) { fill(letterArray_, size_, table, &getRandomLetter); }

// --- refills ---

void GameBoard::buildTutorialRefillQueue() {
    // The queue holds 42 scripted entries, then 48 random ones, then empty pieces up to its full
    // length. Those empty entries are handed out as they are, not replaced by a draw.
    refillQueue_.assign(std::begin(kTutorialScriptedRefills), std::end(kTutorialScriptedRefills));
    while (static_cast<int>(refillQueue_.size()) < kRandomRefillsEnd) refillQueue_.emplace_back(kRandomRefillType, 1);
    while (static_cast<int>(refillQueue_.size()) < kRefillQueueLength) refillQueue_.emplace_back(PieceType::kEmpty, 0);
}

void GameBoard::nextRefill(int& type, int& letter) {
    // The mode is read at every refill, so leaving the tutorial during a game switches to random
    // draws at once. The index moves only in tutorial mode.
    bool tutorial = UserInfo::sharedInfo()->getTutorialMode();
    const std::pair<int, int>* entry = nullptr;
    if (tutorial && refillIndex_ < static_cast<int>(refillQueue_.size())) entry = &refillQueue_[refillIndex_];
    if (tutorial) ++refillIndex_;
    if (entry && entry->first != kRandomRefillType) {
        type = entry->first;
        letter = entry->second;
        return;
    }
    // Past the end of the first-play queue the refills are drawn as in a normal game.
    type = getRandomType();
    letter = getRandomLetter();
}

Pomble* GameBoard::addPomble(int column) {
    int type = 0;
    int letter = 0;
    nextRefill(type, letter);
    Pomble* piece = Pomble::create(type, letter);
    if (!piece) return nullptr;
    piece->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    piece->setPosition(piecePosition(-kRowsAboveForRefill, column));
    piece->setScale(Pomble::kRestScale);
    // The arrays are not written here and the tag is size_, not one from CellTag::of, so settling
    // the piece into a cell takes further steps.
    addChild(piece, kPieceZOrder, size_);
    return piece;
}

Pomble* GameBoard::addSpecialPomble(int size, int row, int column) {
    if (size < 4 || !isCell(row, column)) {
        engine::log("GameBoard: no special for a group of %d at (%d, %d)", size, row, column);
        return nullptr;
    }
    // The old piece must go before the special takes over its tag, or a lookup of the cell could
    // still find the old one.
    if (Node* old = getChildByTag(CellTag::of(row, column))) {
        old->stopAllActions();
        removeChild(old, true);
    }
    // A group of 4 makes a bomb, 5 a cross, and 6 or more the three-row piece; smaller groups were
    // turned away above.
    int type = size == 4 ? PieceType::kBomb : size == 5 ? PieceType::kCross : PieceType::kThreeRows;
    Pomble* special = Pomble::create(type, PieceType::kNoLetter);
    if (!special) return nullptr;
    special->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    special->setPosition(piecePosition(row, column));
    // Both arrays are updated along with the child, so the cell reads as a special without a
    // letter.
    typeArray_[row][column] = type;
    letterArray_[row][column] = PieceType::kNoLetter;
    addChild(special, kPieceZOrder, CellTag::of(row, column));
    special->specialPombleCreatedAction();
    return special;
}
