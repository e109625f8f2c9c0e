#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {

class LayerColor;

// Fades a curtain of one colour (black by default) over the outgoing scene for the first
// half, then shows the incoming scene and lifts the curtain for the second half.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::black());
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    LayerColor* getCurtain() const { return curtain_; }

protected:
    void updateProgress(float progress) override;
    void restoreScenes() override;

private:
    LayerColor* curtain_ = nullptr;
};

}  // namespace engine
