#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves a node by a fixed offset. Moves add up: when something else moves the node while
// this runs (another move, a setPosition), this one carries on from the new place.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    MoveBy* reverse() const override;

protected:
    Vec2 delta_;

private:
    Vec2 start_;
    Vec2 previous_;
};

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
