#pragma once

// The item selection's part of the first-play guide as a table: what the guide's NEXT, a
// BUY press and a choice do at each stage (0 the first text, 1 buy the free item, 2 choose
// it and press PLAY), given whether the player has done what the stage asks.
class ItemGuideScript {
public:
    enum class Next {
        ShowNextText,   // stage 0, and any stage the script does not know
        PointAtBuy,     // stage 1, NEXT pressed: the finger at the first row's BUY
        ShowChooseText, // stage 1 after the free item: the bubble with the stage 2 text
        PointAtItem,    // stage 2, NEXT pressed: the finger at the free item
        PointAtPlay,    // stage 2 after the choice: the finger at PLAY, PLAY alone on
    };
    enum class Buy {
        Ordinary,          // no gate: the purchase as always
        IgnoreOtherRow,    // stage 1: only the first row's BUY counts
        GiveFreeItem,      // stage 1: the item without a request, then the next text
        ShowChooseAgain,   // stage 2 before the choice: the stage 2 text once more
        Ignore,            // stage 2 after the choice
    };
    enum class Choose {
        Ordinary,
        Ignore,            // stage 1, or stage 2 once chosen: the choice cannot be undone
        ChooseAndPointAtPlay,
    };

    static constexpr int kFreeItemRow = 0;

    static Next onNext(int stage, bool done);
    static Buy onBuy(int stage, bool done, int rowIndex);
    static Choose onChoose(int stage, bool done);
};
