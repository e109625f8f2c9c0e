/*
 * Entry points that feed touches and key presses into the Director's dispatchers. A touch goes
 * through toDesign, where the view converts its frame position to design coordinates, and the
 * touch dispatcher then gets the id with both positions. Key presses need no position, so they are
 * passed on even when there is no view.
 */
#include "engine/input/Input.h"

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

namespace engine {

namespace {

// Asks the Director on each call, so no reference is kept between reports.
TouchDispatcher& touches() { return *Director::getInstance()->getTouchDispatcher(); }

// Without a view there is no screen to touch, so a report is dropped.
bool toDesign(float frameX, float frameY, Vec2& location) {
    // location is written only when the result is true, and the callers use it only then.
    const View* view = Director::getInstance()->getView();
    if (!view) return false;
    location = view->convertToDesign({frameX, frameY});
    return true;
}

}  // namespace

void injectTouchBegan(int id, float frameX, float frameY) {
    Vec2 location;
    if (toDesign(frameX, frameY, location)) touches().touchBegan(id, {frameX, frameY}, location);
}

void injectTouchMoved(int id, float frameX, float frameY) {
    Vec2 location;
    if (toDesign(frameX, frameY, location)) touches().touchMoved(id, {frameX, frameY}, location);
}

void injectTouchEnded(int id, float frameX, float frameY) {
    Vec2 location;
    if (toDesign(frameX, frameY, location)) touches().touchEnded(id, {frameX, frameY}, location);
}

void injectTouchCancelled(int id, float frameX, float frameY) {
    Vec2 location;
    if (toDesign(frameX, frameY, location)) touches().touchCancelled(id, {frameX, frameY}, location);
}

void injectBackKey() { Director::getInstance()->getKeypadDispatcher()->dispatchBackClicked(); }

void injectMenuKey() { Director::getInstance()->getKeypadDispatcher()->dispatchMenuClicked(); }

}  // namespace engine
