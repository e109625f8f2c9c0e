#pragma once

#include <vector>

#include "game/BoardCells.h"

// How pieces leave the board and how it fills again: the clear of a colour group, the
// blasts of the specials, the item pieces' effects and the settle that closes the gaps.
// The arrays change at once; the pieces' nodes are the listener's to move and animate.
class BoardClearing {
public:
    // How a cleared piece goes.
    enum class Removal {
        GroupPop,     // cleared with its colour group
        SpecialPop,   // a special going off (its own blast effect plays)
        BlastFade,    // hit by a blast
        ItemPop,      // an item piece used up
    };

    struct NewPiece {
        int type = 0;
        int letter = 0;
    };

    class Listener {
    public:
        virtual ~Listener() = default;
        // Whether a piece stands on the cell (a cleared one no longer does).
        virtual bool hasPieceAt(int tag) const = 0;
        // The piece has left its cell; `kind` is the special's kind for SpecialPop, else 0.
        virtual void pieceCleared(int tag, Removal removal, int kind) = 0;
        // The piece keeps its letter and takes the colour.
        virtual void pieceRecoloured(int tag, int colour) = 0;
        // The piece falls `rows` rows from one cell to another of its column.
        virtual void pieceFell(int fromTag, int toTag, int rows, int kind) = 0;
        // A new piece enters above the column and falls `rows` rows to the cell after
        // `delay` seconds; the listener makes it and tells its type and letter.
        virtual NewPiece pieceAdded(int column, int toTag, int rows, float delay, int kind) = 0;
    };

    // The special a group of `count` pieces leaves behind: none below 4, then 91, 92, 93.
    static int specialForGroupSize(int count);
    // The item type of an item flag (6, 7 or 8 give 201, 202 or 203).
    static int itemTypeForFlag(int flag) { return flag + 195; }

    BoardClearing(BoardCells& cells, Listener& listener);

    // Clears the group of `colour` at the cell; returns the number of pieces cleared.
    int normalClear(int row, int column, int colour);
    // Fires a special of `kind` at the cell and every special its blast reaches; returns
    // the number of pieces cleared, the special itself included. Other kinds clear nothing.
    int specialClear(int row, int column, int kind);
    // The clock item: its piece goes; always one piece.
    int useClock(int row, int column);
    // The magic bomb: the group of the colour it replaced goes off as bombs that set each
    // other off, from the group's cell found last; returns the count.
    int useMagicBomb(int row, int column, int originalColour);
    // The colour spread: from the cell, up to `remaining` pieces of any colour take
    // `colour`, in a random walk that stops at specials and items.
    void item203(int row, int column, int colour, int& remaining, std::vector<int>& visited);
    // Closes the gaps column by column and fills each column from the top; returns the cell
    // of the last new piece, or kNoCell when none was needed.
    int settle(int kind);

private:
    void clearCell(int tag, Removal removal, int kind);
    int blastCell(int row, int column);
    void settleColumn(int column, int kind, int& added, int& lastAdded);

    BoardCells& cells_;
    Listener& listener_;
};
