/*
 * Lets the rows scroll while the buttons inside them stay tappable. onTouchBegan records the
 * finger's id and starting point; onTouchMoved compares later positions with it and, once the drag
 * has gone too far, walks the container's tree to make menus drop the press they are tracking.
 * pressesCancelled_ keeps that walk from running again before the next accepted touch.
 */
#include "crossgame/CGNScrollView.h"

#include "engine/scene/Director.h"
#include "engine/input/Menu.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"

CGNScrollView* CGNScrollView::create() { return engine::createAutoreleased<CGNScrollView>(); }

void CGNScrollView::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

bool CGNScrollView::onTouchBegan(engine::Touch* touch) {
    if (!ScrollView::onTouchBegan(touch)) return false;
    touchId_ = touch->getId();
    touchStart_ = touch->getLocation();
    pressesCancelled_ = false;
    return true;
}

void CGNScrollView::onTouchMoved(engine::Touch* touch) {
    ScrollView::onTouchMoved(touch);
    // Asked after the base class has handled the move, so isDragging() takes this move into
    // account.
    if (pressesCancelled_ || !isDragging() || touch->getId() != touchId_) return;
    // A distance of exactly 5 still counts as a tap.
    if (touch->getLocation().distance(touchStart_) <= kTapSlop) return;
    pressesCancelled_ = true;
    cancelPressesIn(getContainer());
}

// Searches the whole subtree, since the menus hang under the row nodes rather than directly under
// the container.
void CGNScrollView::cancelPressesIn(engine::Node* node) {
    if (!node) return;
    for (engine::Node* child : node->getChildren()) {
        auto* menu = dynamic_cast<engine::Menu*>(child);
        if (menu && menu->isTrackingTouch()) {
            // Off and on again: the menu drops the touch and waits for the next one.
            menu->setTouchEnabled(false);
            menu->setTouchEnabled(true);
        }
        cancelPressesIn(child);
    }
}
