/*
 * Ties a layer to the director's touch and keypad dispatchers while it is on stage. Off stage the
 * enabled flags are only remembered; onEnter turns them into registrations, onExit drops them, and
 * setters called on stage apply at once. Whether touches are registered is asked of the
 * dispatcher, not stored here, and decides if a changed mode, priority or swallowing needs passing
 * on.
 */
#include "engine/scene/Layer.h"

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
TouchDispatcher& touchDispatcher() { return *Director::getInstance()->getTouchDispatcher(); }
KeypadDispatcher& keypadDispatcher() { return *Director::getInstance()->getKeypadDispatcher(); }
}  // namespace

bool Layer::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // Without a view the director reports 640 by 960, so the layer keeps that size if a view is
    // set later.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// --- stage ---

void Layer::onEnter() {
    // Before the children, so that of equal priorities a layer is served before what it holds.
    if (touchEnabled_) registerTouches();
    if (keypadEnabled_) keypadDispatcher().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    // Removal does not look at the enabled flags, which stay set so that the next onEnter
    // registers again.
    unregisterTouches();
    keypadDispatcher().removeDelegate(this);
    Node::onExit();
}

// --- touch ---

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        registerTouches();
    } else {
        unregisterTouches();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) return;
    touchMode_ = mode;
    reregisterTouchesIfNeeded();
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    // A new priority is changed in place, while mode and swallowing are fixed by the add call and
    // need a fresh registration.
    if (isRegisteredForTouches()) touchDispatcher().setPriority(priority, this);
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    reregisterTouchesIfNeeded();
}

void Layer::registerWithTouchDispatcher() {
    if (touchMode_ == TouchMode::AllAtOnce) {
        touchDispatcher().addStandardDelegate(this, touchPriority_);
    } else {
        touchDispatcher().addTargetedDelegate(this, touchPriority_, swallowsTouches_);
    }
}

bool Layer::isRegisteredForTouches() const { return touchDispatcher().isRegistered(this); }

void Layer::registerTouches() {
    // The check keeps a layer that is already registered from being added twice.
    if (!isRegisteredForTouches()) registerWithTouchDispatcher();
}

void Layer::unregisterTouches() { touchDispatcher().removeDelegate(this); }

void Layer::reregisterTouchesIfNeeded() {
    // A layer off stage or with touches disabled must not become registered merely because a
    // setting changed.
    if (!isRegisteredForTouches()) return;
    unregisterTouches();
    registerWithTouchDispatcher();
}

// --- keys ---

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        keypadDispatcher().addDelegate(this);
    } else {
        keypadDispatcher().removeDelegate(this);
    }
}

}  // namespace engine
