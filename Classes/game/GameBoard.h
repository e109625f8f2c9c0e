#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"
#include "game/BoardCells.h"

class Pomble;

// The board of the play screen: an n by n grid of pieces over cell backgrounds, and two
// arrays that mirror it, the type and the letter of each cell, indexed [row][column] with
// row 0 at the top. The piece of a cell is the child tagged with the cell's tag (CellTag).
// Whoever moves or changes a piece keeps the arrays in agreement with it: the rules through
// the view `cells()`, a piece through `setCell`.
//
// Geometry is in board units (the play screen scales the node): each cell is 100 units,
// the node's anchor is its lower left corner.
class GameBoard : public engine::Node {
public:
    using CellArray = BoardCells::CellArray;
    using TutorialTable = int[7][7];

    static constexpr int kTutorialSize = 7;
    static constexpr int kRefillQueueLength = 120;
    static constexpr float kCellSize = 100;
    static constexpr int kCellZOrder = 0;
    static constexpr int kPieceZOrder = 1;

    // Null when n is outside 1 to 10.
    static GameBoard* create(int n);
    virtual bool initWithSize(int n);

    CellArray& getTypeArray() { return typeArray_; }
    CellArray& getLetterArray() { return letterArray_; }
    const CellArray& getTypeArray() const { return typeArray_; }
    const CellArray& getLetterArray() const { return letterArray_; }
    int getSize() const { return size_; }
    bool isCell(int row, int column) const { return CellTag::isOnBoard(size_, row, column); }
    // The rules' view of the arrays; it stays valid as long as the board.
    BoardCells cells() { return BoardCells(typeArray_, letterArray_); }
    // A piece's new type, and its letter when given, for the cell `tag` names; a tag that
    // names no cell (a cleared piece's n x n, a new piece's n) changes nothing.
    void setCell(int tag, int type, std::optional<int> letter);
    // Where the piece of a cell stands, in board units.
    engine::Vec2 piecePosition(int row, int column) const;
    Pomble* getPomble(int row, int column) const;

    // rand() % 5 + 1 and rand() % 3 + 1.
    static int getRandomType();
    static int getRandomLetter();
    // A copy of the 7 by 7 table when one is given, else one random value per cell, row by row.
    void initTypeArray(const TutorialTable* table = nullptr);
    void initLetterArray(const TutorialTable* table = nullptr);

    // The new piece of a refill of `column`, added four rows above row 0 under the tag n;
    // the settle step re-tags it and writes the arrays.
    Pomble* addPomble(int column);
    // Replaces the piece of a cell by the special left by a group of `size` (4 or more)
    // pieces; null, changing nothing, for a smaller group or a cell off the board.
    Pomble* addSpecialPomble(int size, int row, int column);

    // The tutorial's refills handed out so far.
    int getRefillIndex() const { return refillIndex_; }

private:
    void buildTutorialRefillQueue();
    void nextRefill(int& type, int& letter);
    void addCell(int row, int column);

    CellArray typeArray_;
    CellArray letterArray_;
    int size_ = 0;
    std::vector<std::pair<int, int>> refillQueue_;
    int refillIndex_ = 0;
};
