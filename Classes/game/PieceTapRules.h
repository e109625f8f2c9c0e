#pragma once

// What a tap on a piece and a used item piece lead to on the play screen. The screen runs
// the steps in the order they are listed here. No engine in here.
class PieceTapRules {
public:
    enum class Tap {
        Deselect,     // a colour piece or an empty cell: the selection is dropped
        FireSpecial,  // a special fires as it stands
        UseItem,      // an item piece is used
    };
    static Tap onTap(int type);

    // The steps after an item piece was used (the combo goes up for every known item).
    struct AfterItem {
        bool known = false;      // false: nothing follows
        bool bombSound = false;  // the magic bomb's sound, before the combo
        bool scores = false;     // a clear of scoreCount pieces of kind 0
        int scoreCount = 0;
        bool settles = false;    // the board settles after a clear of settleKind
        int settleKind = 0;
        bool scoreStar = false;  // stars fly from the cell, after the selection is dropped
    };
    // `cleared` is how many pieces the item cleared.
    static AfterItem afterItem(int type, int cleared);

    PieceTapRules() = delete;
};
