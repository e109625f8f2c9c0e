#pragma once

// What the tutorial guide tells its owner: the NEXT button was pressed (the owner's script
// also calls it itself when the player has done a stage's task).
class TutorialLayerDelegate {
public:
    virtual ~TutorialLayerDelegate() = default;
    virtual void TutorialLayerDidClickConfirmBtn() = 0;
};
