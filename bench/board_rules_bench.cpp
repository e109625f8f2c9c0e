// The board rules the play screen runs after every clear and every hint tick, over a 7 by 7
// board: the whole-board searches and the group walk of the largest group.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/BoardCells.h"
#include "game/BoardSearch.h"

namespace {

constexpr int kN = 7;

struct GameBoardArrays {
    BoardCells::CellArray types;
    BoardCells::CellArray letters;
    BoardCells cells() { return BoardCells(types, letters); }
};

// No two neighbours share a colour, so the searches visit every cell and find nothing.
GameBoardArrays quietBoard() {
    GameBoardArrays arrays;
    arrays.types.assign(kN, std::vector<int>(kN, 0));
    arrays.letters = arrays.types;
    for (int row = 0; row < kN; ++row) {
        for (int column = 0; column < kN; ++column) {
            arrays.types[row][column] = (row + 2 * column) % 5 + 1;
            arrays.letters[row][column] = column % 3 + 1;
        }
    }
    return arrays;
}

void BM_IfNoMoveOnAQuietBoard(benchmark::State& state) {
    GameBoardArrays arrays = quietBoard();
    BoardCells cells = arrays.cells();
    for (auto _ : state) benchmark::DoNotOptimize(BoardSearch::ifNoMove(cells));
}
BENCHMARK(BM_IfNoMoveOnAQuietBoard);

void BM_HintCellsOnAQuietBoard(benchmark::State& state) {
    GameBoardArrays arrays = quietBoard();
    BoardCells cells = arrays.cells();
    for (auto _ : state) benchmark::DoNotOptimize(BoardSearch::hintCells(cells));
}
BENCHMARK(BM_HintCellsOnAQuietBoard);

void BM_BlockListOfAFullBoard(benchmark::State& state) {
    GameBoardArrays arrays = quietBoard();
    for (auto& row : arrays.types) row.assign(kN, 3);
    BoardCells cells = arrays.cells();
    for (auto _ : state) benchmark::DoNotOptimize(cells.blockList(3, 3, 3));
}
BENCHMARK(BM_BlockListOfAFullBoard);

}  // namespace

BENCHMARK_MAIN();
