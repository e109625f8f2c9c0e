#pragma once

#include <cstdint>

#include "engine/actions/Action.h"

namespace engine {

// Changes a node's opacity from what it is to a value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    uint8_t start_ = 255;
    uint8_t end_ = 255;
};

// Fades a node to full opacity from the opacity it has (the game sets 0 first where it
// wants a fade from nothing), so a node already shown does not flicker.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration);

    FadeTo* reverse() const override;
};

// Fades a node to full transparency from the opacity it has.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration);

    FadeTo* reverse() const override;
};

}  // namespace engine
