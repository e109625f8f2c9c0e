#include "game/PlayItems.h"

bool PlayItems::isEnabled(int tag) const { return flags_ && tag >= 0 && tag < kConsumableGoodsCount && flags_[tag]; }

bool PlayItems::makesItemPieces() const {
    for (int tag : itemPieceTags()) {
        if (isEnabled(tag)) return true;
    }
    return false;
}

void PlayItems::placeStartSpecials(int n, const std::function<bool(int row, int column)>& isSpecialAt,
                                   const std::function<int(int bound)>& draw,
                                   const std::function<void(int size, int row, int column)>& place) {
    for (int attempt = 0; attempt < kStartSpecialAttempts; ++attempt) {
        const int column = draw(n);
        const int row = draw(n);
        if (isSpecialAt(row, column)) continue;
        place(draw(3) + 4, row, column);
    }
}
