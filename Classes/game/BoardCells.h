#pragma once

#include <vector>

#include "game/CellTag.h"
#include "game/PieceType.h"

// The rules' view of the board's two arrays, the type and the letter of every cell, indexed
// [row][column] with row 0 at the top. The arrays stay the board's: the view reads and writes
// them in place, so the board and the rules never disagree.
class BoardCells {
public:
    using CellArray = std::vector<std::vector<int>>;

    // Views n rows of n ints in each array, n the number of rows of `types`; 1 <= n <= 10.
    BoardCells(CellArray& types, CellArray& letters);

    int size() const { return n_; }
    bool isOnBoard(int row, int column) const { return CellTag::isOnBoard(n_, row, column); }

    int& type(int row, int column) { return (*types_)[row][column]; }
    int type(int row, int column) const { return (*types_)[row][column]; }
    int& letter(int row, int column) { return (*letters_)[row][column]; }
    int letter(int row, int column) const { return (*letters_)[row][column]; }
    int typeAt(int tag) const { return type(CellTag::rowOf(tag), CellTag::columnOf(tag)); }
    int letterAt(int tag) const { return letter(CellTag::rowOf(tag), CellTag::columnOf(tag)); }

    // The tag no cell uses, given to a cleared piece while its removal runs.
    int clearedTag() const { return n_ * n_; }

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
    CellArray* types_;
    CellArray* letters_;
    int n_;
};
