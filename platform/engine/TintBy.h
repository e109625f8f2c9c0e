#pragma once

#include <cstdint>

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace engine {

// Shifts a node's colour by signed amounts per channel; each channel stops at 0 and 255.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t red, int16_t green, int16_t blue);
    bool init(float duration, int16_t red, int16_t green, int16_t blue);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    TintBy* reverse() const override;

private:
    int16_t deltaR_ = 0;
    int16_t deltaG_ = 0;
    int16_t deltaB_ = 0;
    Color3B start_;
};

}  // namespace engine
