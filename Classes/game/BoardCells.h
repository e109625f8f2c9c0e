#pragma once

#include <vector>

// The rules' view of the board's two arrays, the type and the letter of every cell, indexed
// [row][column] with row 0 at the top. The arrays stay the board's: the view reads and writes
// them in place, so the board and the rules never disagree.
//
// A cell is named by its tag, row * 10 + column, the tag its piece carries on the board.
class BoardCells {
public:
    static constexpr int kNoCell = -1;
    static constexpr int kMaxSize = 10;

    // Piece types as the arrays hold them.
    static constexpr int kEmpty = 0;
    static constexpr int kFirstColour = 1;
    static constexpr int kLastColour = 5;
    static constexpr int kBomb = 91;
    static constexpr int kCross = 92;
    static constexpr int kThreeRows = 93;
    static constexpr int kMagicBomb = 201;
    static constexpr int kClock = 202;
    static constexpr int kColourSpread = 203;
    // The letter of a special or an item piece.
    static constexpr int kNoLetter = -1;

    // `typeRows` and `letterRows` each point at n rows of n ints; 1 <= n <= 10.
    BoardCells(int n, int* const* typeRows, int* const* letterRows);

    int size() const { return n_; }
    bool isOnBoard(int row, int column) const { return row >= 0 && row < n_ && column >= 0 && column < n_; }

    int& type(int row, int column) { return typeRows_[row][column]; }
    int type(int row, int column) const { return typeRows_[row][column]; }
    int& letter(int row, int column) { return letterRows_[row][column]; }
    int letter(int row, int column) const { return letterRows_[row][column]; }
    int typeAt(int tag) const { return type(rowOf(tag), columnOf(tag)); }
    int letterAt(int tag) const { return letter(rowOf(tag), columnOf(tag)); }

    static int tagOf(int row, int column) { return row * 10 + column; }
    static int rowOf(int tag) { return tag / 10; }
    static int columnOf(int tag) { return tag % 10; }
    // The tag no cell uses, given to a cleared piece while its removal runs.
    int clearedTag() const { return n_ * n_; }

    static bool isColour(int type) { return type >= kFirstColour && type <= kLastColour; }
    static bool isSpecial(int type) { return type == kBomb || type == kCross || type == kThreeRows; }

    // The neighbours of a cell that lie on the board, always in the order up, right, down,
    // left; diagonal cells are never neighbours.
    std::vector<int> neighbours(int tag) const;

    // Appends to `group`, depth first in neighbour order, every cell of the group of `type`
    // that holds the cell: cells of that type in the type array, with a letter other than 0,
    // not yet in the list. A cell of another type adds nothing.
    void getBlockList(int row, int column, int type, std::vector<int>& group) const;
    std::vector<int> blockList(int row, int column, int type) const;

    // Empties a cell in both arrays.
    void clear(int tag);
    // Moves a cell's type and letter to another cell and empties the first.
    void move(int fromTag, int toTag);
    // Exchanges the types and letters of two cells.
    void swap(int tagA, int tagB);

private:
    int n_;
    int* const* typeRows_;
    int* const* letterRows_;
};
