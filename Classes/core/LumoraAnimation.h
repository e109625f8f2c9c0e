#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class CallFuncN;
}

// The recurring motions of the game, applied to any node. Each recipe hands the node one
// action and returns; a recipe that "stops" first cancels whatever the node was running.
//
// Callbacks are call actions run with the node, at the recipe's end (or where noted);
// null means none. Delays come first in every sequence. Random picks come from rand(),
// made once when the recipe is applied, so a test seeds them with srand().
class LumoraAnimation : public engine::Node {
public:
    static LumoraAnimation* createAnim();
    virtual bool animationInit();

    // Stops first. Breathes without end: scale to (sx, sy) in 0.5 s, back to (sy, sx) in
    // 0.5 s, with a random amplitude of 3 to 5 %.
    static void pombleAnimationWithObject(engine::Node* node);
    // As the breathing, with 6 to 8 %.
    static void cgdAnimationWithObject(engine::Node* node);
    // Stops first. Bobs 15 points up and down without end, each way in 1 to 2 s.
    static void pombleFloatAnimationWithObject(engine::Node* node);
    // Turns once every 30 s without end, in a random direction.
    static void pombleRotateAnimationWithObject(engine::Node* node);

    // Stops first. Squashes to 0.85 in 0.05 s, then defaultClickCallback starts an endless
    // pulse between 0.87 and 0.83, then the callback. The action keeps this instance alive.
    void clickAnimationWithObject(engine::Node* node, engine::CallFuncN* callback);
    void defaultClickCallback(engine::Node* node);

    // Stops first. Delay, 1.05 in 0.04 s, 0 in 0.1 s, callback.
    static void scaleToZeroWithObject(engine::Node* node, engine::CallFuncN* callback, float delay);
    // Stops first. Delay, 0.8 at once, then 1.05, 0.95, 1.03, 0.97, 1.0 in 0.1 s each, callback.
    static void scaleToOriginalWithObject(engine::Node* node, engine::CallFuncN* callback, float delay);
    // Stops first. Delay, 0.5 at once, then (1.1, 0.9), (0.9, 1.1), (1.05, 0.95), (0.95, 1.05),
    // (1, 1) in 0.1 s each, callback.
    static void jellyAnimationWithObject(engine::Node* node, engine::CallFuncN* callback, float delay);
    // Stops first. Delay, move to the point in the duration, callback.
    static void moveToWithObject(engine::Node* node, engine::CallFuncN* callback, float duration,
                                 const engine::Vec2& point, float delay);
    // Delay, fade in over the duration, callback.
    static void fadeInWithObject(engine::Node* node, engine::CallFuncN* callback, float duration, float delay);
    // Delay, one own height down and fully opaque at once, back up in 0.2 s (fast start),
    // callback.
    static void jumpUpAnimatedWithObject(engine::Node* node, engine::CallFuncN* callback, float delay);
    // Delay, one own height down in 0.2 s (slow start), callback, then transparent and back
    // in place at once.
    static void moveDownAnimatedWithObject(engine::Node* node, engine::CallFuncN* callback, float delay);
    // Delay, one own width to the right and fully opaque at once, back in 0.2 s (fast
    // start), callback.
    static void loginBonusLayerVozidPopoutWithObject(engine::Node* node, engine::CallFuncN* callback, float delay);
    // Stops first. Delay, 0.8 at once, 1.4 in 0.15 s, 1.0 in 0.1 s, callback.
    static void showHeartAnimatedWithObject(engine::Node* node, engine::CallFuncN* callback, float delay);
    // Stops first. After the delay: scale to 1.0 in 0.2 s then the callback, while the node
    // drifts 10 points up over 1 s.
    static void bubblePopoutWithObject(engine::Node* node, engine::CallFuncN* callback, float delay);
    // After the delay: scale to 1.4 in 0.5 s then the callback, while fading out in 0.5 s.
    static void fadeOutHeart(engine::Node* node, engine::CallFuncN* callback, float delay);
    // Without end: delay, fade in in 1 s, fade out in 1 s.
    static void skyLightAnimationWithObject(engine::Node* node, float delay);
    // Without end: wait 0 to 2 s, fade in in 1 s, wait 0 to 4 s, fade out in 1 s (both waits
    // picked once). The delay is not read.
    static void nightStarAnimationWithObject(engine::Node* node, float delay);
    // After the delay, together: fade in in 0.1 s; one turn in 20 s; 1.1 in 0.2 s, then the
    // given scale in 2 s.
    static void shineAnimationWithObject(engine::Node* node, float scale, float delay);

    // A callback for an entry recipe that starts the breathing on the node when the entry
    // ends. It holds no reference to anyone.
    static engine::CallFuncN* breatheWhenDone();

private:
    struct BreathingAmplitudes {
        float low[3];
        float high[3];
    };
    static void breatheWithAmplitudes(engine::Node* node, const BreathingAmplitudes& amplitudes);
};
