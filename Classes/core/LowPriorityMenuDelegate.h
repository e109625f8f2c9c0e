#pragma once

namespace engine {
class Touch;
}

// The owner of a LowPriorityMenu: it decides whether a touch on one of the menu's buttons
// may start a tap, as a rule whether it falls inside the visible part of the owner's list.
class LowPriorityMenuDelegate {
public:
    virtual ~LowPriorityMenuDelegate() = default;
    virtual bool lowPriorityMenuTouchBegan(engine::Touch* touch) = 0;
};
