/*
 * Puts two conditions on an ordinary menu tap: the owner must allow the touch when it begins, and
 * the finger must not make a large step before it ends. A touch that fails either one reaches the
 * base menu as a cancel instead of an end. The flag for the step is cleared when a touch is
 * accepted and stays set once a step was too large.
 */
#include "core/LowPriorityMenu.h"

#include "core/LowPriorityMenuDelegate.h"
#include "engine/input/MenuItem.h"
#include "engine/input/Touch.h"

LowPriorityMenu* LowPriorityMenu::create() { return engine::createAutoreleased<LowPriorityMenu>(); }

bool LowPriorityMenu::init() {
    if (!initWithItems({})) return false;
    setHandlerPriority(kHandlerPriority);
    return true;
}

LowPriorityMenu::~LowPriorityMenu() { delegate_ = nullptr; }

bool LowPriorityMenu::onTouchBegan(engine::Touch* touch) {
    if (!Menu::onTouchBegan(touch)) return false;
    if (!ownerAllowsTouch(touch)) {
        // The base menu has already taken the touch, so it has to let go of it before the touch is
        // refused.
        Menu::onTouchCancelled(touch);
        return false;
    }
    moved_ = false;
    return true;
}

void LowPriorityMenu::onTouchMoved(engine::Touch* touch) {
    Menu::onTouchMoved(touch);
    if (isMoveStep(touch)) moved_ = true;
}

void LowPriorityMenu::onTouchEnded(engine::Touch* touch) {
    if (moved_) {
        Menu::onTouchCancelled(touch);
    } else {
        Menu::onTouchEnded(touch);
    }
}

void LowPriorityMenu::onTouchCancelled(engine::Touch* touch) { Menu::onTouchCancelled(touch); }

bool LowPriorityMenu::ownerAllowsTouch(engine::Touch* touch) {
    // Asking nobody would let a button on a row scrolled out of sight start a tap.
    return delegate_ && delegate_->lowPriorityMenuTouchBegan(touch);
}

bool LowPriorityMenu::isMoveStep(const engine::Touch* touch) {
    // One step is measured, not the whole path: steps of 4 points do not count, however many
    // follow each other.
    return touch->getLocationInView().distance(touch->getPreviousLocationInView()) > kMoveThreshold;
}
