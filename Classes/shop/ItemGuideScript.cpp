/*
 * Maps the guide's stage, and mostly whether its task is done, to one answer for each kind of
 * press. It keeps no state, so the caller holds stage and progress and carries out the answer.
 */
#include "shop/ItemGuideScript.h"

namespace {

constexpr int kBuyStage = 1;
constexpr int kChooseStage = 2;

}  // namespace

ItemGuideScript::Next ItemGuideScript::onNext(int stage, bool done) {
    if (stage == kBuyStage) return done ? Next::ShowChooseText : Next::PointAtBuy;
    if (stage == kChooseStage) return done ? Next::PointAtPlay : Next::PointAtItem;
    return Next::ShowNextText;
}

ItemGuideScript::Buy ItemGuideScript::onBuy(int stage, bool done, int rowIndex) {
    if (stage == kBuyStage) return rowIndex == kFreeItemRow ? Buy::GiveFreeItem : Buy::IgnoreOtherRow;
    if (stage == kChooseStage) return done ? Buy::Ignore : Buy::ShowChooseAgain;
    // Stages other than 1 and 2, such as 0, leave the purchase ungated.
    return Buy::Ordinary;
}

ItemGuideScript::Choose ItemGuideScript::onChoose(int stage, bool done) {
    if (stage == kBuyStage) return Choose::Ignore;
    if (stage == kChooseStage) return done ? Choose::Ignore : Choose::ChooseAndPointAtPlay;
    return Choose::Ordinary;
}
