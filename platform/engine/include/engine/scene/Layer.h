#pragma once

#include <vector>

#include "engine/input/KeypadDelegate.h"
#include "engine/input/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-window container; screens and popups derive from it.
//
// A layer can take touches and keys. It is registered with the dispatchers only while it is
// on the stage and its touches (keys) are switched on: entering the stage registers it,
// leaving unregisters it, so a removed layer is never called.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    // AllAtOnce: a standard handler getting sets of touches (onTouchesBegan, ...).
    // OneByOne: a targeted handler (onTouchBegan, ...) with the layer's priority and swallowing.
    enum class TouchMode { AllAtOnce, OneByOne };

    static Layer* create() { return createAutoreleased<Layer>(); }
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // --- touch ---
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    // Lower values are served first; 0 by default.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // For OneByOne: whether a touch this layer claims is kept from later handlers (default on).
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }

    // Registers with the touch dispatcher as the mode, priority and swallowing say. Called
    // when touches are switched on while on the stage, and on entering the stage with them
    // on; a subclass overrides it to register in its own way.
    virtual void registerWithTouchDispatcher();

    // --- keys ---
    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

protected:
    bool isRegisteredForTouches() const;

private:
    void registerTouches();
    void unregisterTouches();
    void reregisterTouchesIfNeeded();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool keypadEnabled_ = false;
};

}  // namespace engine
