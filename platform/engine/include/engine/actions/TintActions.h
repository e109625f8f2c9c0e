#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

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

// Changes a node's colour from what it is to a colour.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool init(float duration, const Color3B& color);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    Color3B start_;
    Color3B end_;
};

}  // namespace engine
