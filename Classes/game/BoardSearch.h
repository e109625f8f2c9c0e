#pragma once

#include <functional>
#include <vector>

#include "game/BoardCells.h"

// Searches over the whole board: whether a move is left, what a hint shows, the shuffle of
// a board without a move and the cell an item piece takes. All draws come from rand().
class BoardSearch {
public:
    // Told of each exchange of two cells' pieces during a shuffle (the arrays are already
    // exchanged); the two tags may be equal.
    using SwapListener = std::function<void(int tagA, int tagB)>;

    static constexpr int kSwapsPerRound = 100;
    // A board whose pieces cannot make a move however they lie would shuffle for ever; the
    // shuffle gives up after this many rounds and leaves the board as it is.
    static constexpr int kMaxShuffleRounds = 1000;

    // True when no cell, in row-major order, holds a special or a group of 3 or more.
    static bool ifNoMove(const BoardCells& cells);
    // The pieces a hint shows: the first group of more than 2 pieces in row-major order,
    // else the first special alone, else none.
    static std::vector<int> hintCells(const BoardCells& cells);
    // Rounds of 100 random exchanges (r1, c1, r2, c2 drawn in this order) until a move
    // exists; false when it gave up.
    static bool shuffleUntilMove(BoardCells& cells, const SwapListener& swapped);
    // Draws row then column until the cell holds a colour piece; kNoCell (nothing drawn)
    // when the board holds no colour piece at all, where the draws would never end.
    static int drawColourCell(const BoardCells& cells);

private:
    static bool hasColourPiece(const BoardCells& cells);
};
