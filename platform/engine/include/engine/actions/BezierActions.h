#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// A cubic curve's two control points and its end point.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Moves a node along a cubic curve whose points are offsets from where the node starts.
// Moves add up like MoveBy's.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    BezierBy* reverse() const override;

protected:
    BezierConfig config_;

private:
    Vec2 start_;
    Vec2 previous_;
};

// Moves a node along a cubic curve given in its parent's coordinates, ending on the
// curve's end point; the curve is taken relative to the node when the action starts.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    BezierBy* reverse() const override { return nullptr; }

private:
    BezierConfig absolute_;
};

}  // namespace engine
