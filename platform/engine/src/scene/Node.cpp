/*
 * Keeps a tree of nodes in which a parent retains each child when it is added and releases it on
 * removal. Entering the stage marks a node running, enters its children and then resumes its
 * timers and actions; leaving pauses them first, and cleanup drops them for good. Transforms,
 * displayed opacity and displayed colour are worked out on request by walking up the parents. The
 * child list is kept in draw order and sorted again lazily, on the next read after an arrival
 * number was set by hand.
 */
#include "engine/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/DumpText.h"

namespace engine {

namespace {
// Goes up by one with each insert, so among siblings of equal z the one inserted last draws last.
unsigned long gNextArrival = 1;

bool drawsBefore(const Node* a, const Node* b) {
    if (a->getZOrder() != b->getZOrder()) return a->getZOrder() < b->getZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// The children as they are now, each held for the walk: a stage call may remove a sibling,
// which would otherwise die under the walk.
std::vector<RefPtr<Node>> heldCopy(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
ActionManager& actions() { return *Director::getInstance()->getActionManager(); }
}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child held elsewhere outlives this node, so its parent pointer is cleared before the
    // release. Children get no exit or cleanup calls here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    safeRelease(userObject_);
}

// --- tree ---

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
    // A null child, the node itself and a child that already has a parent are ignored silently; to
    // move a child, remove it from its old parent first.
    if (!child || child == this || child->parent_) return;
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, zOrder);
    // A child added to a running node enters at once; otherwise it waits for this node's own
    // onEnter to reach it.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = gNextArrival++;
    // The binary search below needs a sorted list, so a pending sort must come first. With z
    // values 0, 0, 1, a new child of z 0 lands at index 2, after its equals.
    sortChildrenIfNeeded();
    auto pos = std::upper_bound(children_.begin(), children_.end(), child, drawsBefore);
    children_.insert(pos, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Keeps the child alive through its own callbacks and past the release below, which may drop
    // the last other reference.
    RefHolder hold(child);
    // The child's own state decides: in the middle of this node's onEnter or onExit, the
    // children are not yet (or no longer) where this node is.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, timers and actions stay registered, paused by onExit, and go on when the
    // child next enters a stage.
    if (cleanup) child->cleanup();
    // onExit may have changed the child list; look the child up again.
    it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Walks a copy because removeChild erases from children_, which would break a loop over the
    // list itself.
    for (const RefPtr<Node>& child : heldCopy(children_)) removeChild(child.get(), cleanup);
}

Node* Node::getChildByTag(int tag) const {
    sortChildrenIfNeeded();
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    // Inserting again gives a new arrival number, so even an unchanged z moves the child behind
    // its equals in the list. Ownership does not change, hence no retain or release.
    insertChild(child, zOrder);
}

void Node::setZOrder(int zOrder) {
    if (parent_) {
        parent_->reorderChild(this, zOrder);
    } else {
        zOrder_ = zOrder;
    }
}

void Node::setOrderOfArrival(unsigned long order) {
    orderOfArrival_ = order;
    // Only marks the parent's list; several changes in a row then cost one sort, at the next read.
    if (parent_) parent_->reorderDirty_ = true;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!reorderDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), drawsBefore);
    reorderDirty_ = false;
}

bool Node::isAncestorOf(const Node* node) const {
    // The search starts at the parent, so a node is not its own ancestor, and null gives false.
    for (const Node* p = node ? node->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

// --- geometry ---

AffineTransform Node::nodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    float x = position_.x;
    float y = position_.y;
    // With the flag set, the position names the lower-left corner of an unscaled, unrotated node,
    // so the anchor is added here and cancels out in the translation below.
    if (ignoreAnchorPointForPosition_) {
        x += anchor.x;
        y += anchor.y;
    }
    // Clockwise degrees turn into a negative mathematical angle.
    double radians = -static_cast<double>(rotation_) * M_PI / 180.0;
    float c = static_cast<float>(std::cos(radians));
    float s = static_cast<float>(std::sin(radians));
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // Chooses the translation that puts the anchor at (x, y). For position (100, 100), anchor (20,
    // 10), scale 2 and no rotation, tx = 100 - 2 * 20 = 60 and ty = 100 - 2 * 10 = 80.
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Goes from the node up to the root, putting each parent's transform on the outside, so a
    // point passes through the innermost one first.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return nodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Rect Node::boundingBox() const {
    AffineTransform t = nodeToParentTransform();
    // The box is in the parent's space. Rotation can make any corner the outermost, so all four
    // are compared: a 40 by 20 node turned by 90 degrees gives a box 20 wide and 40 high.
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}), t.apply({0, contentSize_.height}),
                       t.apply({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- appearance ---

bool Node::isVisibleOnScreen() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    // Each level asks its direct parent's flag, so the chain ends at the first parent that does
    // not cascade. An opacity of 128 under a displayed 128 gives 128 * 128 / 255 = 64, rounded
    // down.
    if (parent_ && parent_->cascadeOpacity_) value = value * parent_->getDisplayedOpacity() / 255;
    return static_cast<uint8_t>(value);
}

Color3B Node::getDisplayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Color3B p = parent_->getDisplayedColor();
    return {static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
            static_cast<uint8_t>(color_.b * p.b / 255)};
}

void Node::setUserObject(Ref* object) {
    // Retaining first matters when the same object is set again: releasing first could free it.
    safeRetain(object);
    safeRelease(userObject_);
    userObject_ = object;
}

// --- stage ---

void Node::onEnter() {
    // Set before the walk, so a child added by a callback meanwhile is entered by addChild; the
    // copy taken below does not hold it and will not enter it twice.
    running_ = true;
    for (const RefPtr<Node>& child : heldCopy(getChildren()))
        if (child->parent_ == this) child->onEnter();
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    for (const RefPtr<Node>& child : heldCopy(getChildren()))
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (const RefPtr<Node>& child : heldCopy(getChildren()))
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children leave, so that a child added during their callbacks is not put
    // on the stage.
    running_ = false;
    // A child removed meanwhile has left the stage already.
    for (const RefPtr<Node>& child : heldCopy(getChildren()))
        if (child->running_) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    // Drops the reference the scheduler holds on a node with timers, so the caller must hold one
    // of its own, as removeChild does.
    unscheduleAllSelectors();
    for (const RefPtr<Node>& child : heldCopy(getChildren()))
        if (child->parent_ == this) child->cleanup();
}

// --- actions ---

Action* Node::runAction(Action* action) {
    // Off the stage the action starts paused, and the resume in onEnter sets it going.
    if (action) actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { actions().removeAction(action); }

void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }

std::size_t Node::numberOfRunningActions() const { return actions().numberOfRunningActionsInTarget(this); }

// --- scheduling ---

void Node::scheduleCallback(const SelectorKey& key, Scheduler::Callback callback, float interval, unsigned repeat,
                            float delay) {
    // The last argument makes a node off the stage start paused, but the scheduler reads it only
    // for a target's first entry.
    scheduler().schedule(this, key, std::move(callback), interval, repeat, delay, !running_);
}

void Node::unscheduleCallback(const SelectorKey& key) { scheduler().unschedule(this, key); }

bool Node::isCallbackScheduled(const SelectorKey& key) const { return scheduler().isScheduled(this, key); }

void Node::unscheduleAllSelectors() { scheduler().unscheduleAllForTarget(this); }

void Node::scheduleUpdate(int priority) {
    // The lambda captures a bare pointer; it stays valid because the scheduler retains the node
    // while the entry is scheduled.
    scheduler().scheduleUpdate(this, priority, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::pauseSchedulerAndActions() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

// --- scene dump ---

std::string Node::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangled name comes from malloc, hence std::free as the deleter. If demangling fails,
    // the raw name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const std::string prefix = "engine::";
    // Turns engine::LayerColor into LayerColor; types from other namespaces keep their full name.
    if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
    return name;
}

void Node::describe(std::ostream&) const {}


void Node::dump(std::ostream& out, int depth) const {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << typeName();
    if (tag_ != kInvalidTag) out << " tag=" << tag_;
    out << " z=" << zOrder_ << " pos=(";
    writeDumpNumber(out, position_.x);
    out << ',';
    writeDumpNumber(out, position_.y);
    out << ')';
    // Values at their default are left out to keep the dump short, and equal scales on both axes
    // print as one number.
    if (scaleX_ != 1 || scaleY_ != 1) {
        out << " scale=";
        writeDumpNumber(out, scaleX_);
        if (scaleY_ != scaleX_) {
            out << 'x';
            writeDumpNumber(out, scaleY_);
        }
    }
    if (rotation_ != 0) {
        out << " rot=";
        writeDumpNumber(out, rotation_);
    }
    if (opacity_ != 255) out << " opacity=" << static_cast<int>(opacity_);
    if (!visible_) out << " hidden";
    describe(out);
    out << '\n';
    // getChildren sorts first if needed, so siblings appear in draw order, each indented two
    // spaces deeper than its parent.
    for (Node* child : getChildren()) child->dump(out, depth + 1);
}

std::string Node::dump() const {
    std::ostringstream out;
    dump(out, 0);
    return out.str();
}

}  // namespace engine
