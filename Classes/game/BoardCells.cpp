/*
 * Reads and changes the board's cells in place through pointers to two arrays it does not own, so
 * both must outlive the view. Cells are named by tags, which are split into row and column for
 * each access. The group search walks from neighbour to neighbour, and the order of those
 * neighbours decides the order of the tags it returns.
 */
#include "game/BoardCells.h"

#include <algorithm>
#include <utility>

BoardCells::BoardCells(CellArray& types, CellArray& letters)
    : types_(&types), letters_(&letters), n_(static_cast<int>(types.size())) {}

std::vector<int> BoardCells::neighbours(int tag) const {
    const int row = CellTag::rowOf(tag);
    const int column = CellTag::columnOf(tag);
    std::vector<int> cells;
    cells.reserve(4);
    if (row >= 1) cells.push_back(CellTag::of(row - 1, column));
    if (column + 1 <= n_ - 1) cells.push_back(CellTag::of(row, column + 1));
    if (row + 1 <= n_ - 1) cells.push_back(CellTag::of(row + 1, column));
    if (column >= 1) cells.push_back(CellTag::of(row, column - 1));
    return cells;
}

void BoardCells::getBlockList(int row, int column, int wanted, std::vector<int>& group) const {
    if (!isOnBoard(row, column)) return;
    if (type(row, column) != wanted || letter(row, column) == 0) return;
    const int tag = CellTag::of(row, column);
    // A matching neighbour leads straight back to this cell, so without this check the recursion
    // would never end.
    if (std::find(group.begin(), group.end(), tag) != group.end()) return;
    group.push_back(tag);
    for (int next : neighbours(tag)) getBlockList(CellTag::rowOf(next), CellTag::columnOf(next), wanted, group);
}

std::vector<int> BoardCells::blockList(int row, int column, int wanted) const {
    std::vector<int> group;
    getBlockList(row, column, wanted, group);
    return group;
}

void BoardCells::clear(int tag) {
    type(CellTag::rowOf(tag), CellTag::columnOf(tag)) = PieceType::kEmpty;
    letter(CellTag::rowOf(tag), CellTag::columnOf(tag)) = 0;
}

void BoardCells::move(int fromTag, int toTag) {
    type(CellTag::rowOf(toTag), CellTag::columnOf(toTag)) = typeAt(fromTag);
    letter(CellTag::rowOf(toTag), CellTag::columnOf(toTag)) = letterAt(fromTag);
    // Emptying comes last because the copies above read the source; moving a cell onto itself
    // would therefore empty it.
    clear(fromTag);
}

void BoardCells::swap(int tagA, int tagB) {
    std::swap(type(CellTag::rowOf(tagA), CellTag::columnOf(tagA)), type(CellTag::rowOf(tagB), CellTag::columnOf(tagB)));
    std::swap(letter(CellTag::rowOf(tagA), CellTag::columnOf(tagA)), letter(CellTag::rowOf(tagB), CellTag::columnOf(tagB)));
}
