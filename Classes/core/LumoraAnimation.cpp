/*
 * Builds action sequences and starts them on the node passed in; a null node is ignored. Entries
 * and exits wait for their delay, play fixed steps and run the caller's callback, while the
 * endless motions repeat until the node's actions are stopped. Some first stop everything the node
 * is running, so that two motions do not pull at the same property; the others are added beside
 * it. An entry can hand over to the breathing loop through the callback from breatheWhenDone, as
 * the choice buttons do.
 */
#include "core/LumoraAnimation.h"

#include <cstdlib>

#include "engine/actions/Actions.h"

using namespace engine;

namespace {

constexpr uint8_t kOpaque = 255;
constexpr uint8_t kTransparent = 0;

// A uniform integer in [0, count).
int randomBelow(int count) { return std::rand() % count; }

// 1 + r / 2^31 for r uniform in [0, 2^31): a duration in [1, 2).
float randomSecondsFromOneToTwo() {
    // The 1 is added in double, because RAND_MAX + 1 would overflow an int where RAND_MAX is the
    // largest int.
    return 1.0f + static_cast<float>(static_cast<double>(std::rand()) / (static_cast<double>(RAND_MAX) + 1.0));
}

// A jump in scale as a step of a sequence, so that it happens after the delay and not at the call.
ScaleTo* scaleAtOnce(float scale) { return ScaleTo::create(0, scale); }

}  // namespace

LumoraAnimation* LumoraAnimation::createAnim() {
    auto* animation = new LumoraAnimation();
    if (!animation->animationInit()) {
        delete animation;
        return nullptr;
    }
    animation->autorelease();
    return animation;
}

bool LumoraAnimation::animationInit() { return true; }

// --- endless motions ---

void LumoraAnimation::breatheWithAmplitudes(Node* node, const BreathingAmplitudes& amplitudes) {
    if (!node) return;
    node->stopAllActions();
    // i picks the strength and j the axis that narrows first. With pombleAnimationWithObject's
    // values, i = 1 and j = 0 scale to (0.96, 1.04) in half a second and to (1.04, 0.96) in the
    // next.
    int i = randomBelow(3);
    int j = randomBelow(2);
    float sx = j == 0 ? amplitudes.low[i] : amplitudes.high[i];
    float sy = j == 0 ? amplitudes.high[i] : amplitudes.low[i];
    node->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, sx, sy), ScaleTo::create(0.5f, sy, sx)})));
}

void LumoraAnimation::pombleAnimationWithObject(Node* node) {
    breatheWithAmplitudes(node, {{0.95f, 0.96f, 0.97f}, {1.05f, 1.04f, 1.03f}});
}

void LumoraAnimation::cgdAnimationWithObject(Node* node) {
    breatheWithAmplitudes(node, {{0.92f, 0.93f, 0.94f}, {1.08f, 1.07f, 1.06f}});
}

void LumoraAnimation::pombleFloatAnimationWithObject(Node* node) {
    if (!node) return;
    node->stopAllActions();
    // Both times are drawn once and kept for every round, so nodes started together drift out of
    // step. The moves of +15 and -15 cancel out over a round.
    float up = randomSecondsFromOneToTwo();
    float down = randomSecondsFromOneToTwo();
    node->runAction(
        RepeatForever::create(Sequence::create({MoveBy::create(up, Vec2(0, 15)), MoveBy::create(down, Vec2(0, -15))})));
}

void LumoraAnimation::pombleRotateAnimationWithObject(Node* node) {
    if (!node) return;
    // One turn takes 30 s, 12 degrees a second, in a random direction. Running actions are left
    // alone, so the turn can go along with a scaling motion.
    float degrees = randomBelow(2) == 1 ? 360.0f : -360.0f;
    node->runAction(RepeatForever::create(RotateBy::create(30, degrees)));
}

void LumoraAnimation::skyLightAnimationWithObject(Node* node, float delay) {
    if (!node) return;
    // The delay is inside the repeated sequence and so comes before every fade-in: a delay of 3
    // makes a round of 5 s.
    node->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(delay), FadeIn::create(1), FadeOut::create(1)})));
}

void LumoraAnimation::nightStarAnimationWithObject(Node* node, float /*delay: the waits are random instead*/) {
    if (!node) return;
    // Whole seconds, 0 to 2 and 0 to 4, drawn once per call: a round lasts between 2 and 8 s and
    // keeps that length.
    int beforeShowing = randomBelow(3);
    int whileShown = randomBelow(5);
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(static_cast<float>(beforeShowing)), FadeIn::create(1),
                          DelayTime::create(static_cast<float>(whileShown)), FadeOut::create(1)})));
}

// --- the pressed button ---

void LumoraAnimation::clickAnimationWithObject(Node* node, CallFuncN* callback) {
    if (!node) return;
    // A breathing loop left running would go on scaling the node against the squash.
    node->stopAllActions();
    // The call action holds this instance for as long as the squash runs.
    node->runAction(Sequence::create(
        {ScaleTo::create(0.05f, 0.85f), CallFuncN::create(this, &LumoraAnimation::defaultClickCallback), callback}));
}

// Keeps the pressed look by swinging between 0.87 and 0.83. The loop is an action of its own,
// because as a step of the click sequence it would never end and the caller's callback would not
// be reached. For the same reason it must not stop the node's actions here: that sequence is still
// running.
void LumoraAnimation::defaultClickCallback(Node* node) {
    if (!node) return;
    node->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.1f, 0.87f), ScaleTo::create(0.1f, 0.83f)})));
}

// --- entries and exits ---

void LumoraAnimation::scaleToZeroWithObject(Node* node, CallFuncN* callback, float delay) {
    if (!node) return;
    node->stopAllActions();
    // The node swells to 1.05 for a moment before it shrinks away; the callback follows 0.14 s
    // after the delay.
    node->runAction(Sequence::create(
        {DelayTime::create(delay), ScaleTo::create(0.04f, 1.05f), ScaleTo::create(0.1f, 0), callback}));
}

void LumoraAnimation::scaleToOriginalWithObject(Node* node, CallFuncN* callback, float delay) {
    if (!node) return;
    node->stopAllActions();
    // Swings around full size with less and less swing and ends at 1.0, 0.5 s after the delay.
    // During the delay the node keeps the scale it had.
    node->runAction(Sequence::create({DelayTime::create(delay), scaleAtOnce(0.8f), ScaleTo::create(0.1f, 1.05f),
                                      ScaleTo::create(0.1f, 0.95f), ScaleTo::create(0.1f, 1.03f),
                                      ScaleTo::create(0.1f, 0.97f), ScaleTo::create(0.1f, 1.0f), callback}));
}

// Stretches one axis while it squeezes the other, first by 0.1 and then by 0.05, and settles at
// full size after 0.5 s. With a delay of 0.2 the callback runs at 0.7 s.
void LumoraAnimation::jellyAnimationWithObject(Node* node, CallFuncN* callback, float delay) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(
        Sequence::create({DelayTime::create(delay), scaleAtOnce(0.5f), ScaleTo::create(0.1f, 1.1f, 0.9f),
                          ScaleTo::create(0.1f, 0.9f, 1.1f), ScaleTo::create(0.1f, 1.05f, 0.95f),
                          ScaleTo::create(0.1f, 0.95f, 1.05f), ScaleTo::create(0.1f, 1.0f, 1.0f), callback}));
}

void LumoraAnimation::moveToWithObject(Node* node, CallFuncN* callback, float duration, const Vec2& point,
                                       float delay) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(Sequence::create({DelayTime::create(delay), MoveTo::create(duration, point), callback}));
}

void LumoraAnimation::fadeInWithObject(Node* node, CallFuncN* callback, float duration, float delay) {
    if (!node) return;
    node->runAction(Sequence::create({DelayTime::create(delay), FadeIn::create(duration), callback}));
}

void LumoraAnimation::jumpUpAnimatedWithObject(Node* node, CallFuncN* callback, float delay) {
    if (!node) return;
    // The node's present place is where the jump ends: at y = 300 and a height of 80 it drops to
    // 220 at once, turns opaque and rises back to 300 in 0.2 s.
    float h = node->getContentSize().height;
    node->runAction(
        Sequence::create({DelayTime::create(delay), MoveBy::create(0, Vec2(0, -h)), FadeTo::create(0, kOpaque),
                          EaseIn::create(MoveBy::create(0.2f, Vec2(0, h)), 0.1f), callback}));
}

void LumoraAnimation::moveDownAnimatedWithObject(Node* node, CallFuncN* callback, float delay) {
    if (!node) return;
    float h = node->getContentSize().height;
    // The callback runs while the node is still opaque and one height lower. Only after that is it
    // made transparent and put back at its starting place, from which jumpUpAnimatedWithObject can
    // show it again.
    node->runAction(
        Sequence::create({DelayTime::create(delay), EaseOut::create(MoveBy::create(0.2f, Vec2(0, -h)), 0.1f), callback,
                          FadeTo::create(0, kTransparent), MoveBy::create(0, Vec2(0, h))}));
}

void LumoraAnimation::loginBonusLayerVozidPopoutWithObject(Node* node, CallFuncN* callback, float delay) {
    if (!node) return;
    // The upward jump turned sideways: the node starts one width to the right and slides left into
    // its place.
    float w = node->getContentSize().width;
    node->runAction(
        Sequence::create({DelayTime::create(delay), MoveBy::create(0, Vec2(w, 0)), FadeTo::create(0, kOpaque),
                          EaseIn::create(MoveBy::create(0.2f, Vec2(-w, 0)), 0.1f), callback}));
}

void LumoraAnimation::showHeartAnimatedWithObject(Node* node, CallFuncN* callback, float delay) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(Sequence::create({DelayTime::create(delay), scaleAtOnce(0.8f), ScaleTo::create(0.15f, 1.4f),
                                      ScaleTo::create(0.1f, 1.0f), callback}));
}

void LumoraAnimation::bubblePopoutWithObject(Node* node, CallFuncN* callback, float delay) {
    if (!node) return;
    node->stopAllActions();
    // The branches run side by side. The callback belongs to the scaling and comes 0.2 s after the
    // delay, while the rise goes on for the full second and leaves the node 10 points higher.
    node->runAction(Spawn::create({Sequence::create({DelayTime::create(delay), ScaleTo::create(0.2f, 1.0f), callback}),
                                   Sequence::create({DelayTime::create(delay), MoveBy::create(1.0f, Vec2(0, 10))})}));
}

void LumoraAnimation::fadeOutHeart(Node* node, CallFuncN* callback, float delay) {
    if (!node) return;
    // Each branch carries the same delay, so growing and fading cover the same half second.
    node->runAction(Spawn::create({Sequence::create({DelayTime::create(delay), ScaleTo::create(0.5f, 1.4f), callback}),
                                   Sequence::create({DelayTime::create(delay), FadeOut::create(0.5f)})}));
}

void LumoraAnimation::shineAnimationWithObject(Node* node, float scale, float delay) {
    if (!node) return;
    // After the delay the node is visible within 0.1 s and reaches its final scale at 2.1 + 0.1 =
    // 2.2 s, while the single turn goes on for 20 s, 18 degrees a second.
    node->runAction(Spawn::create(
        {Sequence::create({DelayTime::create(delay), FadeIn::create(0.1f)}),
         Sequence::create({DelayTime::create(delay), RotateBy::create(20, 360)}),
         Sequence::create({DelayTime::create(delay), ScaleTo::create(0.2f, 1.1f), ScaleTo::create(2, scale)})}));
}

// The breathing stops the node's actions, the sequence that calls it included, so this callback
// belongs at the end of a sequence.
CallFuncN* LumoraAnimation::breatheWhenDone() {
    return CallFuncN::create([](Node* node) { pombleAnimationWithObject(node); });
}
