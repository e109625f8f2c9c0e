#pragma once

// The types of the board's pieces, as the pieces, the board's type array and the rules hold
// them. The numbers are fixed: the first-play tables and the refill queue are written in them.
struct PieceType {
    enum Value : int {
        kEmpty = 0,
        kFirstColour = 1,
        kLastColour = 5,
        kBomb = 91,
        kCross = 92,
        kThreeRows = 93,
        kMagicBomb = 201,
        kClock = 202,
        kColourSpread = 203,
    };
    // The letter of a special or an item piece.
    static constexpr int kNoLetter = -1;

    static constexpr bool isColour(int type) { return type >= kFirstColour && type <= kLastColour; }
    static constexpr bool isSpecial(int type) { return type >= kBomb && type <= kThreeRows; }
    static constexpr bool isItem(int type) { return type >= kMagicBomb && type <= kColourSpread; }

    PieceType() = delete;
};
