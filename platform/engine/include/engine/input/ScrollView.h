#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

namespace engine {

class ScrollViewDelegate;

// A window of `viewSize` onto a larger container node that the player drags. The view is
// placed by its lower-left corner; the content offset is the container's position in it,
// so (0, viewHeight - contentHeight) shows the top of a tall content.
//
// Offsets: the valid ones run from minContainerOffset() (viewSize - contentSize, scaled by
// the zoom) to maxContainerOffset() (0, 0); a content smaller than the view keeps to the
// top left. A bouncing view lets a drag pull the content past those edges (a fling may
// overshoot up to a fifth of the view, the insets) and then animates it back to the nearest
// valid offset; a view that does not bounce stops at the edges.
//
// Touch: a targeted handler at the layer's priority (0) that does not swallow, so the
// touches it sees still reach the menus in its content (menus, at their own priority, are
// served before it unless a subclass registers it earlier). One finger drives it; a touch
// begins only inside the view's rectangle on screen. On release, the content keeps the
// finger's last speed and slows down exponentially with time, so the motion depends on the
// time that passes, not on the number of passes. Every motion runs from the view's own
// scheduled steps.
class ScrollView : public Layer {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    // A fling slows to this fraction of its speed in one second.
    static constexpr float kDecelerationPerSecond = 0.046f;  // 0.95 per frame at 60 frames a second
    // Below this speed (points per second) a fling stops.
    static constexpr float kStopSpeed = 60;
    static constexpr float kBounceDuration = 0.15f;
    // How far past an edge, as a share of the view size, a fling may carry the content.
    static constexpr float kInsetRatio = 0.2f;

    // A 200 x 200 view with an empty container of its own.
    static ScrollView* create();
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override { return initWithViewSize({200, 200}, nullptr); }
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    // The scrolled node; a new container replaces the old one (which leaves with clean-up)
    // and is placed by its lower-left corner at offset (0, 0).
    Node* getContainer() const { return container_; }
    void setContainer(Node* container);
    // The scroll view's content size is its container's; the view's own area is viewSize
    // (which is also what Node::getContentSize reads through a plain node pointer).
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    // Whether the content is cut to the view's rectangle when drawn (kept for the drawing host).
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // --- offset ---
    // Stops any fling or animation. Animated: moves there in kBounceDuration.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Moves the offset there in a straight line over `duration` seconds (at once for 0).
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // Recomputes how far a fling may overshoot; the view does it when its sizes change,
    // an owner after resizing the container behind the view's back.
    void updateInset();
    const Vec2& getMinInset() const { return minInset_; }
    const Vec2& getMaxInset() const { return maxInset_; }

    void setZoomScale(float scale);
    float getZoomScale() const;

    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    bool isDecelerating() const { return decelerating_; }
    bool isAnimating() const { return animating_; }
    // The view's rectangle in world (design) coordinates.
    Rect getViewRect() const;

    // --- touch ---
    void setTouchEnabled(bool enabled) override;
    void onExit() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    void describe(std::ostream& out) const override;

private:
    void applyOffset(Vec2 offset);
    Vec2 clampToValidOffsets(Vec2 offset) const;
    void relocateContainer(bool animated);
    void startDeceleration();
    void decelerateStep(float dt);
    void animateStep(float dt);
    void stopMotion();
    void dropDrag();

    Size viewSize_;
    Node* container_ = nullptr;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    ScrollViewDelegate* delegate_ = nullptr;
    Vec2 minInset_;
    Vec2 maxInset_;

    RefPtr<Touch> dragTouch_;
    Vec2 touchPoint_;
    Vec2 lastMove_;
    bool dragging_ = false;
    bool touchMoved_ = false;

    bool decelerating_ = false;
    Vec2 velocity_;

    bool animating_ = false;
    Vec2 animationFrom_;
    Vec2 animationTo_;
    double animationElapsed_ = 0;
    double animationDuration_ = 0;
};

}  // namespace engine
