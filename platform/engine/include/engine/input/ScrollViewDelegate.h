#pragma once

namespace engine {

class ScrollView;

// Hears a scroll view move its content. The view does not own its delegate: an owner
// clears the delegate before it lets the view go.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // After every change of the content offset (drag, deceleration, bounce, animation, set).
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

}  // namespace engine
