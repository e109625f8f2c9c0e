#pragma once

#include "shop/ItemGuideScript.h"

// How far the player got in the item selection's part of the first-play guide: whether the
// stage's action (buy the free item, choose it) is done. It asks ItemGuideScript and sets or
// clears the flag as the answer means, in this one place.
class ItemGuideProgress {
public:
    enum class Start {
        NotTutorial,  // no guide outside the first play
        NoGuideRow,   // the list gave the free item no row: the guide is left out
        Start,
    };
    static Start startsGuide(bool tutorial, bool hasGuideItemRow);

    // The guide's NEXT (or a step done): every answer but PointAtPlay starts the stage's
    // action anew.
    ItemGuideScript::Next onNext(int stage);
    // A BUY press on `row`: the free item and the stage 2 text again count as done.
    ItemGuideScript::Buy onBuy(int stage, int row);
    // A tap on an item: choosing in stage 2 counts as done.
    ItemGuideScript::Choose onChoose(int stage);
    // The guide stands at its last step, PLAY alone touchable.
    bool waitsForPlay(int stage) const;

    bool isDone() const { return done_; }

private:
    bool done_ = false;
};
