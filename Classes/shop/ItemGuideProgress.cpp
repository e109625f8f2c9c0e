#include "shop/ItemGuideProgress.h"

ItemGuideProgress::Start ItemGuideProgress::startsGuide(bool tutorial, bool hasGuideItemRow) {
    if (!tutorial) return Start::NotTutorial;
    return hasGuideItemRow ? Start::Start : Start::NoGuideRow;
}

ItemGuideScript::Next ItemGuideProgress::onNext(int stage) {
    const ItemGuideScript::Next next = ItemGuideScript::onNext(stage, done_);
    switch (next) {
        case ItemGuideScript::Next::ShowNextText:
            // Only the first text starts anew; a stage the script does not know keeps it.
            if (stage == 0) done_ = false;
            break;
        case ItemGuideScript::Next::PointAtBuy:
        case ItemGuideScript::Next::ShowChooseText:
        case ItemGuideScript::Next::PointAtItem:
            done_ = false;
            break;
        case ItemGuideScript::Next::PointAtPlay:
            break;
    }
    return next;
}

ItemGuideScript::Buy ItemGuideProgress::onBuy(int stage, int row) {
    const ItemGuideScript::Buy buy = ItemGuideScript::onBuy(stage, done_, row);
    if (buy == ItemGuideScript::Buy::GiveFreeItem || buy == ItemGuideScript::Buy::ShowChooseAgain) done_ = true;
    return buy;
}

ItemGuideScript::Choose ItemGuideProgress::onChoose(int stage) {
    const ItemGuideScript::Choose choose = ItemGuideScript::onChoose(stage, done_);
    if (choose == ItemGuideScript::Choose::ChooseAndPointAtPlay) done_ = true;
    return choose;
}

bool ItemGuideProgress::waitsForPlay(int stage) const {
    return ItemGuideScript::onNext(stage, done_) == ItemGuideScript::Next::PointAtPlay;
}
