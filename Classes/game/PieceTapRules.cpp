#include "game/PieceTapRules.h"

#include "game/PieceType.h"

PieceTapRules::Tap PieceTapRules::onTap(int type) {
    if (type < PieceType::kBomb) return Tap::Deselect;
    if (type < PieceType::kMagicBomb) return Tap::FireSpecial;
    return Tap::UseItem;
}

PieceTapRules::AfterItem PieceTapRules::afterItem(int type, int cleared) {
    AfterItem after;
    switch (type) {
        case PieceType::kClock:
            after.known = true;
            after.scores = true;
            after.scoreCount = 1;
            after.settles = true;
            after.settleKind = 0;
            after.scoreStar = true;
            break;
        case PieceType::kMagicBomb:
            after.known = true;
            after.bombSound = true;
            after.scores = true;
            after.scoreCount = cleared;
            after.settles = true;
            after.settleKind = PieceType::kBomb;
            after.scoreStar = true;
            break;
        case PieceType::kColourSpread:
            after.known = true;
            break;
        default:
            break;
    }
    return after;
}
