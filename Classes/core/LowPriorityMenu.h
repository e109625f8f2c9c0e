#pragma once

#include "engine/input/Menu.h"

class LowPriorityMenuDelegate;

// The menu of the buttons on rows of a scrolling list. It is served after the list's
// scroll view and the screen's ordinary menus (priority 100, swallowing what it claims),
// lets its owner refuse a touch, and drops the tap once the finger has moved: a single move
// step of more than 5 points (in view coordinates) turns the end of the touch into a cancel,
// so dragging the list never presses a row's button.
class LowPriorityMenu : public engine::Menu {
public:
    static constexpr int kHandlerPriority = 100;
    static constexpr float kMoveThreshold = 5.0f;

    static LowPriorityMenu* create();
    bool init() override;
    ~LowPriorityMenu() override;

    // Not owned. Without an owner to ask, no touch starts a tap.
    void setDelegate(LowPriorityMenuDelegate* delegate) { delegate_ = delegate; }
    LowPriorityMenuDelegate* getDelegate() const { return delegate_; }
    bool hasMoved() const { return moved_; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

private:
    bool ownerAllowsTouch(engine::Touch* touch);
    static bool isMoveStep(const engine::Touch* touch);

    bool moved_ = false;
    LowPriorityMenuDelegate* delegate_ = nullptr;
};
