#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger on the screen, from the moment it lands until it lifts or the system cancels it.
// Positions come in two spaces: design points (origin bottom left, what layouts use) and the
// frame's pixels "in view" (origin top left, y down, as the device reports them).
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& locationInView, const Vec2& location);
    bool init(int id, const Vec2& locationInView, const Vec2& location);

    int getId() const { return id_; }

    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previousLocation_; }
    const Vec2& getStartLocation() const { return startLocation_; }
    // How far the last report moved the finger, in design points.
    Vec2 getDelta() const { return location_ - previousLocation_; }

    const Vec2& getLocationInView() const { return locationInView_; }
    const Vec2& getPreviousLocationInView() const { return previousLocationInView_; }
    const Vec2& getStartLocationInView() const { return startLocationInView_; }

    // A new report of the finger: the current position becomes the previous one.
    void moveTo(const Vec2& locationInView, const Vec2& location);

    Touch() = default;

private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previousLocation_;
    Vec2 startLocation_;
    Vec2 locationInView_;
    Vec2 previousLocationInView_;
    Vec2 startLocationInView_;
};

}  // namespace engine
