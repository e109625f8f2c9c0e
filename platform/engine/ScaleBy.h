#pragma once

#include "engine/ScaleTo.h"

namespace engine {

// Multiplies a node's scale by a factor, both axes alike or each its own.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);

    void startWithTarget(Node* target) override;
    // Divides by the same factors; a zero factor has no inverse and reverses to itself.
    ScaleBy* reverse() const override;

private:
    float factorX_ = 1;
    float factorY_ = 1;
};

}  // namespace engine
