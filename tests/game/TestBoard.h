/*
 * Turns a board written as text into the type and letter arrays that a BoardCells is built from,
 * and turns the arrays back into text so that a test can compare whole boards. The constructor
 * splits each row into tokens and stores them through set(); rows() does the reverse through
 * token(). Copying goes through the same text, so a copy owns its own arrays and its own
 * BoardCells.
 */
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/BoardCells.h"

namespace game_testing {

// A board written as text, one string per row (row 0 first), one token per cell:
// two digits colour + letter ("12" is colour 1 with letter 2), "B", "X", "R" for the specials
// 91, 92, 93, "M", "C", "S" for the items 201, 202, 203, "." for an empty cell.
class TestBoard {
public:
    // The board is square and its side is the number of strings. Tokens past that width are
    // ignored, and cells a short row doesn't name keep type 0 and letter 0, which token() writes
    // as ".".
    explicit TestBoard(const std::vector<std::string>& rows) : n_(static_cast<int>(rows.size())) {
        types_.assign(static_cast<std::size_t>(n_), std::vector<int>(static_cast<std::size_t>(n_), 0));
        letters_ = types_;
        for (int row = 0; row < n_; ++row) {
            std::istringstream in(rows[static_cast<std::size_t>(row)]);
            std::string token;
            for (int column = 0; column < n_ && in >> token; ++column) set(row, column, token);
        }
        // Built last, once both arrays hold the whole board.
        cells_ = std::make_unique<BoardCells>(types_, letters_);
    }
    // Every cell the same token.
    static TestBoard filled(int n, const std::string& token) {
        std::string row;
        for (int i = 0; i < n; ++i) row += token + " ";
        return TestBoard(std::vector<std::string>(static_cast<std::size_t>(n), row));
    }
    // The unique_ptr member rules out a default copy, so the text of the other board is parsed
    // again.
    TestBoard(const TestBoard& other) : TestBoard(other.rows()) {}
    TestBoard& operator=(const TestBoard&) = delete;

    BoardCells& cells() { return *cells_; }
    int size() const { return n_; }
    int type(int row, int column) const { return types_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]; }
    int letter(int row, int column) const { return letters_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]; }

    // The board as text again, in the same notation.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int row = 0; row < n_; ++row) {
            std::string line;
            for (int column = 0; column < n_; ++column) {
                if (column) line += " ";
                line += token(type(row, column), letter(row, column));
            }
            out.push_back(line);
        }
        return out;
    }

    static std::string token(int type, int letter) {
        switch (type) {
            case 0:
                // A letter left behind in a cell of type 0 shows as "?", so it can't pass for an
                // empty cell in a comparison.
                return letter == 0 ? "." : "?";
            case PieceType::kBomb:
                return "B";
            case PieceType::kCross:
                return "X";
            case PieceType::kThreeRows:
                return "R";
            case PieceType::kMagicBomb:
                return "M";
            case PieceType::kClock:
                return "C";
            case PieceType::kColourSpread:
                return "S";
            default:
                return std::to_string(type) + std::to_string(letter);
        }
    }

private:
    void set(int row, int column, const std::string& token) {
        int& type = types_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        int& letter = letters_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        // The specials and items carry no letter; the last two branches overwrite this value.
        letter = PieceType::kNoLetter;
        if (token == "B") type = PieceType::kBomb;
        else if (token == "X") type = PieceType::kCross;
        else if (token == "R") type = PieceType::kThreeRows;
        else if (token == "M") type = PieceType::kMagicBomb;
        else if (token == "C") type = PieceType::kClock;
        else if (token == "S") type = PieceType::kColourSpread;
        else if (token == ".") type = PieceType::kEmpty, letter = 0;
        else type = token[0] - '0', letter = token[1] - '0';
    }

    int n_;
    BoardCells::CellArray types_;
    BoardCells::CellArray letters_;
    // Declared after the arrays, so it is destroyed before them.
    std::unique_ptr<BoardCells> cells_;
};

}  // namespace game_testing
