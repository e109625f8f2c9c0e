/*
 * Answers questions about a board by scanning its cells row by row, and rearranges it with random
 * swaps when no move is left. The shuffle relies on the same test that reports a dead board, so
 * the two cannot disagree about when to stop. The class keeps no state; everything is read from
 * the cells passed in.
 */
#include "game/BoardSearch.h"

#include <cstdlib>

bool BoardSearch::ifNoMove(const BoardCells& cells) {
    const int n = cells.size();
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const int type = cells.type(row, column);
            if (PieceType::isSpecial(type)) return false;
            if (cells.blockList(row, column, type).size() >= 3) return false;
        }
    }
    return true;
}

std::vector<int> BoardSearch::hintCells(const BoardCells& cells) {
    const int n = cells.size();
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            std::vector<int> group = cells.blockList(row, column, cells.type(row, column));
            // The same limit of 3 as in ifNoMove, so the result is empty exactly when ifNoMove is
            // true.
            if (group.size() > 2) return group;
        }
    }
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            if (PieceType::isSpecial(cells.type(row, column))) return {CellTag::of(row, column)};
        }
    }
    return {};
}

bool BoardSearch::shuffleUntilMove(BoardCells& cells, const SwapListener& swapped) {
    const int n = cells.size();
    for (int round = 0; round < kMaxShuffleRounds; ++round) {
        for (int i = 0; i < kSwapsPerRound; ++i) {
            const int r1 = std::rand() % n;
            const int c1 = std::rand() % n;
            const int r2 = std::rand() % n;
            const int c2 = std::rand() % n;
            const int a = CellTag::of(r1, c1);
            const int b = CellTag::of(r2, c2);
            cells.swap(a, b);
            if (swapped) swapped(a, b);
        }
        // The test comes after the swaps, so even a board that already has a move is mixed by 100
        // swaps first.
        if (!ifNoMove(cells)) return true;
    }
    return false;
}

int BoardSearch::drawColourCell(const BoardCells& cells) {
    // Without this check the loop below would never end on a board of specials only. Nothing
    // changes the cells in between, so the answer stays true while drawing.
    if (!hasColourPiece(cells)) return CellTag::kNoCell;
    const int n = cells.size();
    for (;;) {
        const int row = std::rand() % n;
        const int column = std::rand() % n;
        if (PieceType::isColour(cells.type(row, column))) return CellTag::of(row, column);
    }
}

bool BoardSearch::hasColourPiece(const BoardCells& cells) {
    const int n = cells.size();
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            if (PieceType::isColour(cells.type(row, column))) return true;
        }
    }
    return false;
}
