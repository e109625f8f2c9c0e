#include "game/BoardCells.h"

#include <algorithm>
#include <utility>

BoardCells::BoardCells(int n, int* const* typeRows, int* const* letterRows)
    : n_(n), typeRows_(typeRows), letterRows_(letterRows) {}

std::vector<int> BoardCells::neighbours(int tag) const {
    const int row = rowOf(tag);
    const int column = columnOf(tag);
    std::vector<int> cells;
    cells.reserve(4);
    if (row >= 1) cells.push_back(tagOf(row - 1, column));
    if (column + 1 <= n_ - 1) cells.push_back(tagOf(row, column + 1));
    if (row + 1 <= n_ - 1) cells.push_back(tagOf(row + 1, column));
    if (column >= 1) cells.push_back(tagOf(row, column - 1));
    return cells;
}

void BoardCells::getBlockList(int row, int column, int wanted, std::vector<int>& group) const {
    if (!isOnBoard(row, column)) return;
    if (type(row, column) != wanted || letter(row, column) == 0) return;
    const int tag = tagOf(row, column);
    if (std::find(group.begin(), group.end(), tag) != group.end()) return;
    group.push_back(tag);
    for (int next : neighbours(tag)) getBlockList(rowOf(next), columnOf(next), wanted, group);
}

std::vector<int> BoardCells::blockList(int row, int column, int wanted) const {
    std::vector<int> group;
    getBlockList(row, column, wanted, group);
    return group;
}

void BoardCells::clear(int tag) {
    type(rowOf(tag), columnOf(tag)) = kEmpty;
    letter(rowOf(tag), columnOf(tag)) = 0;
}

void BoardCells::move(int fromTag, int toTag) {
    type(rowOf(toTag), columnOf(toTag)) = typeAt(fromTag);
    letter(rowOf(toTag), columnOf(toTag)) = letterAt(fromTag);
    clear(fromTag);
}

void BoardCells::swap(int tagA, int tagB) {
    std::swap(type(rowOf(tagA), columnOf(tagA)), type(rowOf(tagB), columnOf(tagB)));
    std::swap(letter(rowOf(tagA), columnOf(tagA)), letter(rowOf(tagB), columnOf(tagB)));
}
