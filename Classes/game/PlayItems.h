#pragma once

#include <array>
#include <functional>

#include "core/ConsumableGoodsTag.h"

// What the items the player chose for this game change in it: more time, specials on the
// board at the start, item pieces appearing during play, the score bonus at the end. It reads
// the profile's use flags where they live, so a flag set during the game (a bought continue)
// counts at once. No engine in here.
class PlayItems {
public:
    static constexpr int kExtraSeconds = 15;
    // What a clock piece gives back on the game's clock.
    static constexpr float kClockSeconds = 2.0f;
    static constexpr int kStartSpecialAttempts = 3;

    // `flags` holds kConsumableGoodsCount use flags; null means no item is used.
    explicit PlayItems(const bool* flags = nullptr) : flags_(flags) {}

    bool isEnabled(int tag) const;
    // The item slots whose pieces appear during play, in the order their timers are served.
    static constexpr std::array<int, 3> itemPieceTags() {
        return {kConsumableGoodsMagicBomb, kConsumableGoodsClock, kConsumableGoodsColorSpread};
    }
    bool makesItemPieces() const;
    int gameSeconds(int seconds) const { return isEnabled(kConsumableGoodsExtraTime) ? seconds + kExtraSeconds : seconds; }
    bool placesStartSpecials() const { return isEnabled(kConsumableGoodsStartSpecials); }
    bool addsScoreBonusAtEnd() const { return isEnabled(kConsumableGoodsScoreBonus); }
    // How many pieces a colour spread recolours on an n by n board.
    static int colourSpreadReach(int n) { return n * n / 4; }

    // The start specials: three attempts, each at a drawn cell (column first, then row); an
    // attempt that lands on a special places nothing and is not repeated, else it places a
    // special of a drawn size (4 to 6). `place` runs before the next attempt looks at the
    // board, so a cell placed once counts as a special for the attempts after it.
    static void placeStartSpecials(int n, const std::function<bool(int row, int column)>& isSpecialAt,
                                   const std::function<int(int bound)>& draw,
                                   const std::function<void(int size, int row, int column)>& place);

private:
    const bool* flags_;
};
