/*
 * Takes pieces off the board, lets blasts set off further specials, recolours pieces and refills
 * the columns, changing the arrays through the shared cell view and reporting to the listener as
 * it goes. Every removal ends in clearCell, and the listener must answer false from hasPieceAt
 * once a piece is reported cleared, because the blasts rely on it to count a piece once. Clearing
 * leaves gaps behind; settle is a separate call that closes them.
 */
#include "game/BoardClearing.h"

#include <algorithm>
#include <cstdlib>

BoardClearing::BoardClearing(BoardCells& cells, Listener& listener) : cells_(cells), listener_(listener) {}

int BoardClearing::specialForGroupSize(int count) {
    if (count < 4) return PieceType::kEmpty;
    if (count == 4) return PieceType::kBomb;
    if (count == 5) return PieceType::kCross;
    return PieceType::kThreeRows;
}

int BoardClearing::normalClear(int row, int column, int colour) {
    if (!cells_.isOnBoard(row, column) || cells_.type(row, column) != colour) return 0;
    const int tag = CellTag::of(row, column);
    // A cell of the colour without a piece on it cannot belong to the group; walking on
    // from it could go in circles.
    if (cells_.letter(row, column) == 0 || !listener_.hasPieceAt(tag)) return 0;
    // Clearing before the walk goes on marks the cell as done: a neighbour that steps back here
    // finds another type and returns 0.
    clearCell(tag, Removal::GroupPop, 0);
    int count = 1;
    for (int next : cells_.neighbours(tag)) {
        count += normalClear(CellTag::rowOf(next), CellTag::columnOf(next), colour);
    }
    return count;
}

int BoardClearing::specialClear(int row, int column, int kind) {
    if (!PieceType::isSpecial(kind) || !cells_.isOnBoard(row, column)) return 0;
    // The special goes first, so another special caught in its blast cannot set it off again and
    // the chain ends.
    clearCell(CellTag::of(row, column), Removal::SpecialPop, kind);
    int count = 1;
    const int n = cells_.size();
    switch (kind) {
        case PieceType::kBomb: {
            static const int kHits[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {-1, -1}, {-1, 1}, {1, 0}, {1, -1}, {1, 1}};
            for (const auto& hit : kHits) count += blastCell(row + hit[0], column + hit[1]);
            break;
        }
        case PieceType::kCross:
            // The row and the column both pass through the special's own cell, which is already
            // cleared and adds 0. On a full 5 by 5 board of colour pieces the total is 1 + 4 + 4 =
            // 9.
            for (int i = 0; i < n; ++i) {
                count += blastCell(row, i);
                count += blastCell(i, column);
            }
            break;
        default:  // three rows
            // At the top or bottom edge one of these rows is off the board, and blastCell returns
            // 0 for its cells.
            for (int r : {row, row - 1, row + 1}) {
                for (int c = 0; c < n; ++c) count += blastCell(r, c);
            }
            break;
    }
    return count;
}

int BoardClearing::blastCell(int row, int column) {
    if (!cells_.isOnBoard(row, column)) return 0;
    const int tag = CellTag::of(row, column);
    if (!listener_.hasPieceAt(tag)) return 0;
    const int type = cells_.type(row, column);
    // The count of the whole chain comes back here, so the first specialClear returns the total
    // for all the blasts.
    if (PieceType::isSpecial(type)) return specialClear(row, column, type);
    clearCell(tag, Removal::BlastFade, 0);
    return 1;
}

int BoardClearing::useClock(int row, int column) {
    clearCell(CellTag::of(row, column), Removal::ItemPop, 0);
    return 1;
}

int BoardClearing::useMagicBomb(int row, int column, int originalColour) {
    // The cell must have the colour again before the search, since blockList starts from it and
    // adds nothing for a cell of another type.
    cells_.type(row, column) = originalColour;
    const std::vector<int> group = cells_.blockList(row, column, originalColour);
    // Bombs side by side reach each other, so firing one fires them all. Two neighbours in the
    // middle of a full board of colour pieces clear a block of 3 by 4, which makes 12.
    for (int tag : group) cells_.type(CellTag::rowOf(tag), CellTag::columnOf(tag)) = PieceType::kBomb;
    // The item's own cell belongs to the group (its letter is not 0), so the group is
    // empty only for a cell that had no piece; then the blast starts at the cell itself.
    const int last = group.empty() ? CellTag::of(row, column) : group.back();
    cells_.type(CellTag::rowOf(last), CellTag::columnOf(last)) = PieceType::kBomb;
    return specialClear(CellTag::rowOf(last), CellTag::columnOf(last), PieceType::kBomb);
}

void BoardClearing::item203(int row, int column, int colour, int& remaining, std::vector<int>& visited) {
    if (remaining <= 0 || !cells_.isOnBoard(row, column)) return;
    const int tag = CellTag::of(row, column);
    if (!listener_.hasPieceAt(tag)) return;
    const int type = cells_.type(row, column);
    // Only colour pieces take a colour: the walk stops at specials, items and empty pieces.
    if (!PieceType::isColour(type)) return;
    // A recoloured piece is still a colour piece, so its type cannot show that the walk has been
    // here; the shared list does.
    if (std::find(visited.begin(), visited.end(), tag) != visited.end()) return;
    cells_.type(row, column) = colour;
    listener_.pieceRecoloured(tag, colour);
    visited.push_back(tag);
    // A piece that already had the colour uses up one as well. The count is shared by the whole
    // recursion, and stays above 0 if the walk runs out of pieces.
    remaining -= 1;
    static const int kSteps[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};  // up, right, down, left
    bool taken[4] = {false, false, false, false};
    for (int i = 0; i < 4; ++i) {
        // Draws again until an untried direction comes up, so the four are tried in random order,
        // each once.
        int direction = std::rand() % 4;
        while (taken[direction]) direction = std::rand() % 4;
        taken[direction] = true;
        item203(row + kSteps[direction][0], column + kSteps[direction][1], colour, remaining, visited);
    }
}

int BoardClearing::settle(int kind) {
    int added = 0;
    int lastAdded = CellTag::kNoCell;
    // The number of pieces added runs on across columns, so the delays do too: two gaps in the
    // first column and one in the next give 0, 0.04 and 0.08 seconds.
    for (int column = 0; column < cells_.size(); ++column) settleColumn(column, kind, added, lastAdded);
    return lastAdded;
}

void BoardClearing::settleColumn(int column, int kind, int& added, int& lastAdded) {
    const int n = cells_.size();
    for (;;) {
        int lowestEmpty = -1;
        // Each round fills the lowest gap with the nearest piece above it, which keeps the pieces
        // in their order and moves the lowest gap up until the column is done.
        for (int row = n - 1; row >= 0; --row) {
            if (cells_.letter(row, column) == 0) {
                lowestEmpty = row;
                break;
            }
        }
        if (lowestEmpty < 0) return;  // the column is full
        int filledAbove = -1;
        for (int row = lowestEmpty - 1; row >= 0; --row) {
            if (cells_.letter(row, column) != 0) {
                filledAbove = row;
                break;
            }
        }
        if (filledAbove < 0) {
            // Rows 0 to lowestEmpty are empty: new pieces fill them from the bottom up.
            for (int gap = lowestEmpty + 1; gap > 0; --gap) {
                const int to = CellTag::of(gap - 1, column);
                const float delay = 0.04f * static_cast<float>(added);
                // Every new piece starts 4 rows above row 0, whatever its target. With rows 0 to 2
                // empty, the falls are 6, 5 and 4 rows, and the growing delay keeps the pieces
                // apart.
                const NewPiece piece = listener_.pieceAdded(column, to, gap + 3, delay, kind);
                cells_.type(gap - 1, column) = piece.type;
                cells_.letter(gap - 1, column) = piece.letter;
                lastAdded = to;
                ++added;
            }
            return;
        }
        const int from = CellTag::of(filledAbove, column);
        const int to = CellTag::of(lowestEmpty, column);
        // The listener hears of the fall while the arrays still show the piece in its old cell.
        listener_.pieceFell(from, to, lowestEmpty - filledAbove, kind);
        cells_.move(from, to);
    }
}

void BoardClearing::clearCell(int tag, Removal removal, int kind) {
    // The arrays are emptied before the listener is told, so it can no longer read a special's
    // type there and gets it as the kind.
    cells_.clear(tag);
    listener_.pieceCleared(tag, removal, kind);
}
