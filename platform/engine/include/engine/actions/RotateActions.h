#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Turns a node by an angle (degrees, clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    RotateBy* reverse() const override;

private:
    float start_ = 0;
    float turn_ = 0;
};

// Turns a node to an angle (degrees, clockwise) the short way round and ends exactly on it.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    float start_ = 0;
    float turn_ = 0;
    float end_ = 0;
};

}  // namespace engine
