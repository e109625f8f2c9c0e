#include "shop/ItemPicks.h"

#include "shop/ItemSelectionRules.h"

void ItemPicks::reset() {
    for (int& count : spare_) count = 0;
}

int ItemPicks::spare(int tag) const { return isItem(tag) ? spare_[tag] : 0; }

void ItemPicks::setSpare(int tag, int count) {
    if (isItem(tag)) spare_[tag] = count;
}

bool ItemPicks::ownOneMore(int tag, bool chosen) {
    setSpare(tag, spare(tag) + 1);
    return !chosen;
}

ItemPicks::Pick ItemPicks::onUseItem(int tag, bool chosen) {
    if (!isItem(tag)) return Pick::Nothing;
    if (chosen) {
        ++spare_[tag];
        return Pick::GiveBack;
    }
    if (spare_[tag] < 1) return Pick::Nothing;
    --spare_[tag];
    return Pick::Choose;
}

std::string ItemPicks::playItemList(const engine::Array* records, const bool* chosen) const {
    return ItemSelectionRules::playItemList(records, chosen, spare_);
}
