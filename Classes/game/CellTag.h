#pragma once

// A board cell is named by its tag, row * 10 + column (row 0 at the top): the tag its piece
// carries on the board and the name the rules give the cell. Ten columns per row is what
// caps a board at 10 by 10.
struct CellTag {
    static constexpr int kMaxSize = 10;
    // The rules' answer when they name no cell.
    static constexpr int kNoCell = -1;

    static constexpr int of(int row, int column) { return row * kMaxSize + column; }
    static constexpr int rowOf(int tag) { return tag / kMaxSize; }
    static constexpr int columnOf(int tag) { return tag % kMaxSize; }
    // Whether (row, column) lies on a board of n by n cells.
    static constexpr bool isOnBoard(int n, int row, int column) {
        return row >= 0 && row < n && column >= 0 && column < n;
    }

    CellTag() = delete;
};
