#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Scales a node to a size, both axes alike or each its own.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    float startX_ = 1;
    float startY_ = 1;
    float endX_ = 1;
    float endY_ = 1;
};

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
