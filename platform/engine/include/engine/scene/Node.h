#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Action;

// A node of the scene graph. Children are kept in drawing order: by z-order, then by
// order of arrival (the order they were added or last re-ordered), so equal z is stable.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create() { return createAutoreleased<Node>(); }
    ~Node() override;

    virtual bool init() { return true; }

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    // The first child in drawing order that carries `tag`, or null.
    Node* getChildByTag(int tag) const;
    virtual void reorderChild(Node* child, int zOrder);
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    bool isAncestorOf(const Node* node) const;

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getZOrder() const { return zOrder_; }
    void setZOrder(int zOrder);
    unsigned long getOrderOfArrival() const { return orderOfArrival_; }
    void setOrderOfArrival(unsigned long order);

    // --- geometry ---
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& position) { position_ = position; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }
    Vec2 getAnchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size) { contentSize_ = size; }
    // When on, the position names the node's lower-left corner instead of its anchor point.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    void ignoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }

    float getScale() const { return scaleX_; }
    void setScale(float scale) { setScaleX(scale), setScaleY(scale); }
    void setScale(float sx, float sy) { setScaleX(sx), setScaleY(sy); }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setScaleX(float sx) { scaleX_ = sx; }
    virtual void setScaleY(float sy) { scaleY_ = sy; }
    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    virtual void setRotation(float degrees) { rotation_ = degrees; }

    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point, as a touch test on a centred sprite wants it.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    // The node's own rectangle, in its parent's coordinates.
    Rect boundingBox() const;

    // --- appearance ---
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    // True when this node and every ancestor are visible.
    bool isVisibleOnScreen() const;
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    // With cascading on, children show this node's opacity or colour multiplied into their own.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    Ref* getUserObject() const { return userObject_; }
    void setUserObject(Ref* object);

    // --- stage ---
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and scheduled callback of this node and its descendants.
    virtual void cleanup();

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- scheduling ---
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0, unsigned repeat = Scheduler::kRepeatForever,
                  float delay = 0) {
        T* self = static_cast<T*>(this);
        scheduleCallback(SelectorKey(selector), [self, selector](float dt) { (self->*selector)(dt); }, interval,
                         repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*selector)(float), float delay) {
        schedule(selector, 0, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*selector)(float)) {
        unscheduleCallback(SelectorKey(selector));
    }
    template <class T>
    bool isScheduled(void (T::*selector)(float)) const {
        return isCallbackScheduled(SelectorKey(selector));
    }
    void scheduleCallback(const SelectorKey& key, Scheduler::Callback callback, float interval = 0,
                          unsigned repeat = Scheduler::kRepeatForever, float delay = 0);
    void unscheduleCallback(const SelectorKey& key);
    bool isCallbackScheduled(const SelectorKey& key) const;
    void unscheduleAllSelectors();
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt);

    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- scene dump ---
    // One line per node, children indented under their parent, in drawing order.
    std::string dump() const;
    void dump(std::ostream& out, int depth) const;
    // The class name shown in the dump; by default the dynamic type's name.
    virtual std::string typeName() const;

    Node();

protected:
    // Extra fields for this node's dump line (label text, frame name, ...).
    virtual void describe(std::ostream& out) const;
    void sortChildrenIfNeeded() const;

private:
    void insertChild(Node* child, int zOrder);

    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    unsigned long orderOfArrival_ = 0;
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool ignoreAnchorPointForPosition_ = false;
    bool running_ = false;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool reorderDirty_ = false;
};

}  // namespace engine
