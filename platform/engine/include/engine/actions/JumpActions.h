#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves a node by an offset in `jumps` hops of the given height (parabolic arcs). Moves
// add up like MoveBy's.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, unsigned jumps);
    bool init(float duration, const Vec2& delta, float height, unsigned jumps);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    JumpBy* reverse() const override;

protected:
    Vec2 delta_;

private:
    float height_ = 0;
    unsigned jumps_ = 1;
    Vec2 start_;
    Vec2 previous_;
};

// Hops a node to a point; the offset is taken when the action starts.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, unsigned jumps);
    bool init(float duration, const Vec2& position, float height, unsigned jumps);

    void startWithTarget(Node* target) override;
    JumpBy* reverse() const override { return nullptr; }

private:
    Vec2 end_;
};

}  // namespace engine
