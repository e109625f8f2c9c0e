#pragma once

#include <vector>

namespace engine {

class Touch;

// What the touch dispatcher calls. One object can be registered in one of two ways:
// - targeted: offered each touch on its own; it claims a touch by answering true to
//   onTouchBegan and then receives that touch's moves, end or cancellation;
// - standard: receives every touch that no swallowing targeted handler took, as a set.
// Only the callbacks of the chosen way are called.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    // --- targeted ---
    virtual bool onTouchBegan(Touch*) { return false; }
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}

    // --- standard ---
    virtual void onTouchesBegan(const std::vector<Touch*>&) {}
    virtual void onTouchesMoved(const std::vector<Touch*>&) {}
    virtual void onTouchesEnded(const std::vector<Touch*>&) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>&) {}
};

}  // namespace engine
