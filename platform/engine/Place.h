#pragma once

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace engine {

// Puts a node at a point at once.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);

    void update(float progress) override;

private:
    Vec2 position_;
};

}  // namespace engine
