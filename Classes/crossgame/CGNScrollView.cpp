#include "crossgame/CGNScrollView.h"

#include "engine/Director.h"
#include "engine/TouchDispatcher.h"

CGNScrollView* CGNScrollView::create() { return engine::createAutoreleased<CGNScrollView>(); }

void CGNScrollView::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}
