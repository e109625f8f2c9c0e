#pragma once

#include <string>

#include "core/ConsumableGoodsTag.h"

namespace engine {
class Array;
}  // namespace engine

// The item selection's spare counts: per item, the units owned and not chosen for the next
// game. A tap on an item chooses one unit or gives the chosen one back; PLAY sends the chosen
// items with what is left of each, and the profile keeps the spare counts once the server
// accepted the game. The screen shows the counts and animates the icons.
class ItemPicks {
public:
    enum class Pick {
        GiveBack,  // the chosen item goes back to the spare ones
        Choose,    // one spare unit is chosen for the next game
        Nothing,   // nothing chosen and nothing spare
    };

    void reset();
    // 0 for a tag outside the items.
    int spare(int tag) const;
    void setSpare(int tag, int count);
    // One more unit owned (bought, or the guide's free one); true when the icon breathes to
    // show it, which it does while the item is not chosen.
    bool ownOneMore(int tag, bool chosen);
    // A tap on the item, counted already.
    Pick onUseItem(int tag, bool chosen);
    // The play-game request's item list ("{4:2,7:0}") of the records whose item is chosen.
    std::string playItemList(const engine::Array* records, const bool* chosen) const;

private:
    static bool isItem(int tag) { return tag >= 0 && tag < kConsumableGoodsCount; }

    int spare_[kConsumableGoodsCount] = {};
};
