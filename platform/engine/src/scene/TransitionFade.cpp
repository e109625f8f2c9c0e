/*
 * Fades through a solid colour: a curtain layer turns opaque over the outgoing scene's half, the
 * scenes swap visibility at the midpoint, and the curtain clears again. The curtain is made during
 * initialisation, before any progress call needs it.
 */
#include "engine/scene/TransitionFade.h"

#include "engine/scene/LayerColor.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* transition = new TransitionFade();
    if (!transition->initWithDuration(duration, scene, color)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    curtain_ = LayerColor::create({color.r, color.g, color.b, 0});
    addChild(curtain_);
    return true;
}

void TransitionFade::updateProgress(float progress) {
    bool firstHalf = progress < 0.5f;
    if (getOutScene()) getOutScene()->setVisible(firstHalf);
    getInScene()->setVisible(!firstHalf);
    // Rises to 1 at the midpoint and falls back: progress 0.25 and 0.75 both give 0.5, an opacity
    // of 128 after rounding.
    float cover = firstHalf ? progress * 2 : (1 - progress) * 2;
    curtain_->setOpacity(static_cast<uint8_t>(cover * 255 + 0.5f));
}

void TransitionFade::restoreScenes() {
    if (getOutScene()) getOutScene()->setVisible(true);
    getInScene()->setVisible(true);
}

}  // namespace engine
