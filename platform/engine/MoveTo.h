#pragma once

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace engine {

// Moves a node in a straight line to a point and ends exactly on it.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    Vec2 start_;
    Vec2 end_;
};

}  // namespace engine
