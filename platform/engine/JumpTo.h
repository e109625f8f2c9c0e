#pragma once

#include "engine/JumpBy.h"

namespace engine {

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
