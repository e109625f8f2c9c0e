#pragma once

#include "engine/BezierBy.h"

namespace engine {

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
