/*
 * Scrolls a container node behind a fixed view by moving the container's position, which is the
 * content offset. A drag moves it with the finger, a release after movement starts a slow-down,
 * and a timed animation serves scripted scrolls and the return from a bounce. The slow-down and
 * the animation are scheduled steps that stopMotion() ends together, and both move the content
 * through applyOffset(), which clamps when bouncing is off and tells the delegate. The limits
 * depend on view size, content size and scale, so updateInset() follows a change to any of them.
 */
#include "engine/input/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/ScrollViewDelegate.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// Same tolerance as the scheduler: fixed float steps add up to a hair under a duration.
constexpr double kTimeEpsilon = 1e-6;

// Turns the share of speed kept per second into an exponential rate: a share of 0.5 would give
// 0.693, and exp(-0.693) is 0.5 again. The share must lie between 0 and 1, both excluded, as
// decelerateStep() divides by the rate.
const double kDecay = -std::log(static_cast<double>(ScrollView::kDecelerationPerSecond));

float clampAxis(float value, float low, float high) {
    // With a content smaller than the view low > high: the low side (top, left) wins.
    return std::max(std::min(value, high), low);
}

void writeNumber(std::ostream& out, float value) {
    float rounded = std::round(value * 100) / 100;
    if (rounded == 0) rounded = 0;  // no "-0"
    out << rounded;
}

}  // namespace

ScrollView* ScrollView::create() { return create({200, 200}); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    // A container that already has a parent is refused, which leaves the view without one. That is
    // why the methods below check container_.
    setContainer(container ? container : Layer::create());
    setViewSize(viewSize);
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

// --- sizes ---

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // Calls the Node version directly, because the override here resizes the container instead of
    // the view.
    Node::setContentSize(size);
    updateInset();
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_ || container->getParent()) return;
    stopMotion();
    if (container_) removeChild(container_, true);
    container_ = container;
    container_->ignoreAnchorPointForPosition(false);
    container_->setAnchorPoint({0, 0});
    container_->setPosition(0, 0);
    addChild(container_);
    updateInset();
}

void ScrollView::setContentSize(const Size& size) {
    // During the layer's own set-up there is no container yet; the view size follows.
    if (!container_) return;
    container_->setContentSize(size);
    updateInset();
}

const Size& ScrollView::getContentSize() const { return container_ ? container_->getContentSize() : viewSize_; }

// --- offsets ---

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

// The offset at which the far edges of content and view meet. A 200 high view over 500 high
// content at scale 1 gives -300; 150 high content gives 50, which is above the maximum of 0 and is
// the case clampAxis() settles.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return {};
    const Size& content = container_->getContentSize();
    return {viewSize_.width - content.width * container_->getScaleX(),
            viewSize_.height - content.height * container_->getScaleY()};
}

Vec2 ScrollView::maxContainerOffset() const { return {0, 0}; }

// These wider limits bound a fling while bouncing is on: the valid range plus a share of the view
// size on each side.
void ScrollView::updateInset() {
    Vec2 margin(viewSize_.width * kInsetRatio, viewSize_.height * kInsetRatio);
    maxInset_ = maxContainerOffset() + margin;
    minInset_ = minContainerOffset() - margin;
}

Vec2 ScrollView::clampToValidOffsets(Vec2 offset) const {
    Vec2 low = minContainerOffset();
    Vec2 high = maxContainerOffset();
    return {clampAxis(offset.x, low.x, high.x), clampAxis(offset.y, low.y, high.y)};
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    stopMotion();
    applyOffset(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    stopMotion();
    if (duration <= 0) {
        applyOffset(offset);
        return;
    }
    animationFrom_ = getContentOffset();
    animationTo_ = offset;
    animationElapsed_ = 0;
    animationDuration_ = duration;
    animating_ = true;
    schedule(&ScrollView::animateStep);
}

// With bouncing on, an offset outside the valid range is accepted as it is, and
// relocateContainer() has to bring the content back later.
void ScrollView::applyOffset(Vec2 offset) {
    if (!container_) return;
    if (!bounceable_) offset = clampToValidOffsets(offset);
    container_->setPosition(offset);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::relocateContainer(bool animated) {
    Vec2 valid = clampToValidOffsets(getContentOffset());
    // Content already in range is left alone, so a call then neither stops a running motion nor
    // notifies the delegate.
    if (valid != getContentOffset()) setContentOffset(valid, animated);
}

void ScrollView::setZoomScale(float scale) {
    if (!container_) return;
    container_->setScale(scale);
    // The limits use the scaled content size. The offset itself stays as it is, even where the new
    // scale narrows the valid range.
    updateInset();
    if (delegate_) delegate_->scrollViewDidZoom(this);
}

float ScrollView::getZoomScale() const { return container_ ? container_->getScale() : 1; }

Rect ScrollView::getViewRect() const {
    Vec2 origin = convertToWorldSpace({0, 0});
    float scaleX = 1;
    float scaleY = 1;
    // Scales multiply from this node up to the root: a 200 wide view at scale 1 under a parent at
    // 0.5 covers 100 in the world.
    for (const Node* n = this; n; n = n->getParent()) {
        scaleX *= n->getScaleX();
        scaleY *= n->getScaleY();
    }
    return {origin.x, origin.y, viewSize_.width * scaleX, viewSize_.height * scaleY};
}

// --- motion ---

void ScrollView::startDeceleration() {
    // The host reports a move at most once a frame: the last one over a frame is the speed.
    double frame = Director::getInstance()->getAnimationInterval();
    // A last move of 5 units at a frame interval of 1/60 s gives 300 units per second. An interval
    // of zero or less counts as 60 frames per second.
    velocity_ = lastMove_ * static_cast<float>(frame > 0 ? 1 / frame : 60);
    decelerating_ = true;
    schedule(&ScrollView::decelerateStep);
}

void ScrollView::decelerateStep(float dt) {
    if (dragging_ || !container_) {
        stopMotion();
        return;
    }
    // Exact integration of an exponential slow-down: the same time in any steps ends alike.
    double keep = std::exp(-kDecay * dt);
    // The integral of the fading speed over dt. At a rate of 2 and a dt of 0.5, keep is 0.368 and
    // this is 0.316, so a speed of 300 moves the content by about 95 and drops to about 110.
    auto travelled = static_cast<float>((1 - keep) / kDecay);
    Vec2 offset = getContentOffset() + velocity_ * travelled;
    velocity_ = velocity_ * static_cast<float>(keep);

    Vec2 low = bounceable_ ? minInset_ : minContainerOffset();
    Vec2 high = bounceable_ ? maxInset_ : maxContainerOffset();
    Vec2 limited(clampAxis(offset.x, low.x, high.x), clampAxis(offset.y, low.y, high.y));
    // Hitting a limit ends the movement on that axis only; the other one glides on.
    if (limited.x != offset.x) velocity_.x = 0;
    if (limited.y != offset.y) velocity_.y = 0;
    applyOffset(limited);

    if (std::fabs(velocity_.x) < kStopSpeed && std::fabs(velocity_.y) < kStopSpeed) {
        // Stops first, since relocateContainer() may start the animation that carries the content
        // back from the bounce margin.
        stopMotion();
        relocateContainer(true);
    }
}

void ScrollView::animateStep(float dt) {
    animationElapsed_ += dt;
    bool done = animationElapsed_ + kTimeEpsilon >= animationDuration_;
    auto progress = static_cast<float>(done ? 1.0 : animationElapsed_ / animationDuration_);
    Vec2 to = animationTo_;
    // Stopping comes before the last offset, so a delegate that starts a new scroll from
    // scrollViewDidScroll() does not have it cancelled here.
    if (done) stopMotion();
    applyOffset(animationFrom_ + (to - animationFrom_) * progress);
}

void ScrollView::stopMotion() {
    if (decelerating_) unschedule(&ScrollView::decelerateStep);
    if (animating_) unschedule(&ScrollView::animateStep);
    decelerating_ = false;
    animating_ = false;
    velocity_ = {};
}

// --- touch ---

bool ScrollView::onTouchBegan(Touch* touch) {
    // One finger drags at a time; a second one is refused until the first is dropped.
    if (dragTouch_ || !isVisibleOnScreen() || !container_) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    // The finger catches the content wherever a fling or a bounce had it.
    stopMotion();
    dragTouch_ = touch;
    // Measured in the view's space rather than the container's, so the content's own movement does
    // not disturb the next difference.
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    lastMove_ = {};
    dragging_ = true;
    touchMoved_ = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (touch != dragTouch_.get() || !dragging_) return;
    Vec2 point = convertToNodeSpace(touch->getLocation());
    Vec2 move = point - touchPoint_;
    // Updated even while the finger is outside the view, so that coming back does not make the
    // content jump by the whole way travelled outside.
    touchPoint_ = point;
    // Outside the view the finger no longer pulls the content.
    if (!getViewRect().containsPoint(touch->getLocation())) return;
    if (direction_ == Direction::Vertical || direction_ == Direction::None) move.x = 0;
    if (direction_ == Direction::Horizontal || direction_ == Direction::None) move.y = 0;
    if (move == Vec2()) return;
    touchMoved_ = true;
    lastMove_ = move;
    applyOffset(getContentOffset() + move);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (touch != dragTouch_.get()) return;
    // Read before dropDrag() clears it. The drag must be over before the slow-down starts, because
    // decelerateStep() stops as soon as it sees dragging_ set.
    bool moved = touchMoved_;
    dropDrag();
    if (moved) {
        startDeceleration();
    } else {
        relocateContainer(true);
    }
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (touch != dragTouch_.get()) return;
    dropDrag();
    // A cancelled drag gets no fling, only the return into range.
    relocateContainer(true);
}

void ScrollView::dropDrag() {
    dragTouch_ = nullptr;
    dragging_ = false;
    touchMoved_ = false;
}

void ScrollView::setTouchEnabled(bool enabled) {
    if (!enabled && dragTouch_) {
        dropDrag();
        relocateContainer(true);
    }
    Layer::setTouchEnabled(enabled);
}

void ScrollView::onExit() {
    // A drag left over from here would make onTouchBegan() refuse every finger after the view
    // enters again.
    dropDrag();
    Layer::onExit();
}

void ScrollView::describe(std::ostream& out) const {
    out << " view=(";
    writeNumber(out, viewSize_.width);
    out << ',';
    writeNumber(out, viewSize_.height);
    out << ") offset=(";
    Vec2 offset = getContentOffset();
    writeNumber(out, offset.x);
    out << ',';
    writeNumber(out, offset.y);
    out << ')';
}

}  // namespace engine
