#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"

namespace engine {

class Ref;
class TouchDelegate;

// Hands the host's touches to the registered handlers (see TouchDelegate).
//
// Targeted handlers are served first, in order of priority (lower value first; equal
// priorities in order of registration). A handler claims a touch by answering true when it
// begins; a claimed touch on a swallowing handler goes to no later handler. Standard handlers
// then receive, as one set, the touches that were not swallowed.
//
// A delegate that is a Ref is retained while registered, so no callback can reach a freed
// object; layers unregister when they leave the stage. A handler removed during a dispatch
// receives nothing more, even in that dispatch, and its reference is dropped only once the
// dispatch is over; one added during a dispatch is first offered the next touch event.
//
// Main thread only.
class TouchDispatcher {
public:
    // Menus are served before ordinary layers (priority 0), so a button on a layer that
    // also takes touches gets the tap; a modal box registers below this value to cover menus.
    static constexpr int kMenuHandlerPriority = -128;

    enum class Phase { Began, Moved, Ended, Cancelled };

    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // --- handlers ---
    // A delegate is registered at most once; adding it again changes nothing.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    bool isRegistered(const TouchDelegate* delegate) const;
    // The priority of a registered delegate, or 0.
    int getPriority(const TouchDelegate* delegate) const;
    std::size_t handlerCount() const { return targeted_.size() + standard_.size(); }

    // While off, new touches are ignored; switching off cancels the touches in progress,
    // so no handler is left waiting for an end that will not come (transitions use this).
    void setDispatchEvents(bool on);
    bool isDispatchEvents() const { return dispatchEvents_; }

    // --- the host's fingers (see Input.h) ---
    // A finger that begins under an id still in progress means the host lost the earlier
    // one's end: that touch is cancelled first. Reports for unknown ids are ignored.
    void touchBegan(int id, const Vec2& locationInView, const Vec2& location);
    void touchMoved(int id, const Vec2& locationInView, const Vec2& location);
    void touchEnded(int id, const Vec2& locationInView, const Vec2& location);
    void touchCancelled(int id, const Vec2& locationInView, const Vec2& location);
    void cancelAllTouches();
    std::size_t activeTouchCount() const { return touches_.size(); }

    // One event for a set of touches, for hosts that report several fingers at once.
    void dispatch(Phase phase, const std::vector<Touch*>& touches);

    // Forgets every handler and touch without calling anyone (the director's reset).
    void reset();

private:
    struct Handler;
    using HandlerList = std::vector<std::shared_ptr<Handler>>;

    void add(HandlerList& list, TouchDelegate* delegate, int priority, bool swallows);
    static void insertByPriority(HandlerList& list, std::shared_ptr<Handler> handler);
    Handler* find(const TouchDelegate* delegate) const;
    void dropReference(Ref* ref);
    void dispatchTargeted(Phase phase, Touch* touch, const HandlerList& handlers, std::vector<Touch*>& unswallowed);
    static void dispatchStandard(Phase phase, const std::vector<Touch*>& touches, const HandlerList& handlers);
    void endTouch(Phase phase, int id, const Vec2& locationInView, const Vec2& location);

    HandlerList targeted_;
    HandlerList standard_;
    std::map<int, RefPtr<Touch>> touches_;
    std::vector<Ref*> pendingReleases_;
    int dispatchDepth_ = 0;
    bool dispatchEvents_ = true;
};

}  // namespace engine
