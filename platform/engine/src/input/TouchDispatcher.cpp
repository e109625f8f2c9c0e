/*
 * Turns the host's finger events into callbacks on registered delegates. Each finger id maps to
 * one Touch from its beginning until it ends or is cancelled. An event goes first to the targeted
 * handlers, which claim single touches and may swallow them, and what is left goes to the standard
 * handlers as a list. Callbacks may add or remove delegates: dispatch() works on copies of the
 * lists, removed handlers are flagged dead, and their references are released once the outermost
 * dispatch is over.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/input/TouchDelegate.h"

namespace engine {

// Shared between the registered list and the copies made by dispatch(), so a handler removed
// during a callback can still be read there and skipped through alive.
struct TouchDispatcher::Handler {
    // A delegate that is not a Ref is not kept alive by the dispatcher, so it has to be removed
    // before it is destroyed.
    TouchDelegate* delegate;
    Ref* ref;  // the delegate as a Ref, retained while registered; null for plain objects
    int priority;
    bool swallows;
    bool alive = true;
    // The touches this targeted handler accepted in onTouchBegan(); later phases reach it for
    // these alone.
    std::vector<RefPtr<Touch>> claimed;

    bool claims(const Touch* touch) const {
        return std::any_of(claimed.begin(), claimed.end(), [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
    }
    void unclaim(const Touch* touch) {
        claimed.erase(std::remove_if(claimed.begin(), claimed.end(),
                                     [touch](const RefPtr<Touch>& t) { return t.get() == touch; }),
                      claimed.end());
    }
};

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() { reset(); }

// --- handlers ---

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    add(targeted_, delegate, priority, swallowsTouches);
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    add(standard_, delegate, priority, false);
}

void TouchDispatcher::add(HandlerList& list, TouchDelegate* delegate, int priority, bool swallows) {
    // A delegate is registered once across both lists. Adding it again changes nothing, not even
    // its priority; setPriority() does that.
    if (!delegate || find(delegate)) return;
    auto handler = std::make_shared<Handler>();
    handler->delegate = delegate;
    handler->ref = dynamic_cast<Ref*>(delegate);
    handler->priority = priority;
    handler->swallows = swallows;
    safeRetain(handler->ref);
    insertByPriority(list, std::move(handler));
}

void TouchDispatcher::insertByPriority(HandlerList& list, std::shared_ptr<Handler> handler) {
    // Lower numbers come first, and equal ones keep the order in which they were added: with 0, 0,
    // 5 in the list, another 0 goes in third.
    auto pos = std::upper_bound(list.begin(), list.end(), handler->priority,
                                [](int p, const std::shared_ptr<Handler>& h) { return p < h->priority; });
    list.insert(pos, std::move(handler));
}

TouchDispatcher::Handler* TouchDispatcher::find(const TouchDelegate* delegate) const {
    for (const HandlerList* list : {&targeted_, &standard_})
        for (const auto& handler : *list)
            if (handler->delegate == delegate) return handler.get();
    return nullptr;
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const { return delegate && find(delegate); }

int TouchDispatcher::getPriority(const TouchDelegate* delegate) const {
    Handler* handler = find(delegate);
    // An unregistered delegate also gives 0, so isRegistered() is needed to tell it from one with
    // priority 0.
    return handler ? handler->priority : 0;
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    for (HandlerList* list : {&targeted_, &standard_}) {
        auto it = std::find_if(list->begin(), list->end(),
                               [delegate](const std::shared_ptr<Handler>& h) { return h->delegate == delegate; });
        if (it == list->end()) continue;
        // This copy keeps the handler in existence after the erase, so that its ref can still be
        // read.
        std::shared_ptr<Handler> handler = *it;
        handler->alive = false;
        list->erase(it);
        dropReference(handler->ref);
        return;
    }
}

void TouchDispatcher::removeAllDelegates() {
    HandlerList all;
    // Both lists are emptied before the first release, because a release may destroy a delegate
    // whose destructor calls back into the dispatcher.
    all.swap(targeted_);
    all.insert(all.end(), standard_.begin(), standard_.end());
    standard_.clear();
    for (auto& handler : all) {
        handler->alive = false;
        dropReference(handler->ref);
    }
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    for (HandlerList* list : {&targeted_, &standard_}) {
        auto it = std::find_if(list->begin(), list->end(),
                               [delegate](const std::shared_ptr<Handler>& h) { return h->delegate == delegate; });
        if (it == list->end()) continue;
        std::shared_ptr<Handler> handler = *it;
        if (handler->priority == priority) return;
        // Taken out and inserted again to keep the list sorted. The handler object stays the same,
        // so its claims survive, and a dispatch in progress goes on in the old order.
        list->erase(it);
        handler->priority = priority;
        insertByPriority(*list, std::move(handler));
        return;
    }
}

void TouchDispatcher::dropReference(Ref* ref) {
    if (!ref) return;
    // A handler may unregister itself (or be freed by its parent) from inside its own callback.
    if (dispatchDepth_ > 0) {
        pendingReleases_.push_back(ref);
    } else {
        ref->release();
    }
}

void TouchDispatcher::setDispatchEvents(bool on) {
    // The cancelling has to come before the flag is cleared, since dispatch() returns at once when
    // it is off and the delegates would not hear of it.
    if (!on && dispatchEvents_) cancelAllTouches();
    dispatchEvents_ = on;
}

// --- dispatch ---

void TouchDispatcher::dispatch(Phase phase, const std::vector<Touch*>& touches) {
    if (!dispatchEvents_ || touches.empty()) return;
    // A depth rather than a flag, because a callback may set off another dispatch, and only the
    // outermost one may release.
    ++dispatchDepth_;
    // Snapshots: handlers added now wait for the next event; removed ones are marked dead.
    const HandlerList targeted = targeted_;
    const HandlerList standard = standard_;
    std::vector<Touch*> unswallowed = touches;
    for (Touch* touch : touches) dispatchTargeted(phase, touch, targeted, unswallowed);
    if (!unswallowed.empty()) dispatchStandard(phase, unswallowed, standard);
    if (--dispatchDepth_ == 0) {
        std::vector<Ref*> releases;
        // Swapped out first, because a release may run code that adds to pendingReleases_ while
        // this loop is going.
        releases.swap(pendingReleases_);
        for (Ref* ref : releases) ref->release();
    }
}

// Offers a new touch to the handlers in priority order, and sends later phases only to those that
// claimed it. Once a claiming handler swallows the touch, the handlers after it and the standard
// ones do not get this event.
void TouchDispatcher::dispatchTargeted(Phase phase, Touch* touch, const HandlerList& handlers,
                                       std::vector<Touch*>& unswallowed) {
    RefPtr<Touch> hold(touch);
    for (const auto& handler : handlers) {
        if (!handler->alive) continue;
        bool claimed = false;
        if (phase == Phase::Began) {
            claimed = handler->delegate->onTouchBegan(touch);
            // A handler that removed itself inside onTouchBegan() gets no claim recorded, though
            // its answer still counts for swallowing below.
            if (claimed && handler->alive) handler->claimed.emplace_back(touch);
        } else if (handler->claims(touch)) {
            claimed = true;
            if (phase == Phase::Ended || phase == Phase::Cancelled) handler->unclaim(touch);
            if (phase == Phase::Moved) handler->delegate->onTouchMoved(touch);
            if (phase == Phase::Ended) handler->delegate->onTouchEnded(touch);
            if (phase == Phase::Cancelled) handler->delegate->onTouchCancelled(touch);
        }
        if (claimed && handler->swallows) {
            unswallowed.erase(std::remove(unswallowed.begin(), unswallowed.end(), touch), unswallowed.end());
            return;
        }
    }
}

// Standard handlers claim nothing: each one still alive gets the whole list of unswallowed
// touches.
void TouchDispatcher::dispatchStandard(Phase phase, const std::vector<Touch*>& touches, const HandlerList& handlers) {
    for (const auto& handler : handlers) {
        if (!handler->alive) continue;
        switch (phase) {
            case Phase::Began: handler->delegate->onTouchesBegan(touches); break;
            case Phase::Moved: handler->delegate->onTouchesMoved(touches); break;
            case Phase::Ended: handler->delegate->onTouchesEnded(touches); break;
            case Phase::Cancelled: handler->delegate->onTouchesCancelled(touches); break;
        }
    }
}

// --- the host's fingers ---

void TouchDispatcher::touchBegan(int id, const Vec2& locationInView, const Vec2& location) {
    if (!dispatchEvents_) return;
    auto it = touches_.find(id);
    // The id is still in use, so the end of the earlier touch did not arrive. It is cancelled
    // first, so that its claimants can let go before the new touch begins.
    if (it != touches_.end()) {
        const Touch* lost = it->second.get();
        endTouch(Phase::Cancelled, id, lost->getLocationInView(), lost->getLocation());
    }
    RefPtr<Touch> touch(Touch::create(id, locationInView, location));
    touches_[id] = touch;
    dispatch(Phase::Began, {touch.get()});
}

void TouchDispatcher::touchMoved(int id, const Vec2& locationInView, const Vec2& location) {
    auto it = touches_.find(id);
    // Unknown ids are ignored, such as a finger that went down while dispatching was off.
    if (it == touches_.end()) return;
    // Holds the touch through the dispatch, as a callback may remove the map entry, for instance
    // through cancelAllTouches().
    RefPtr<Touch> touch = it->second;
    touch->moveTo(locationInView, location);
    dispatch(Phase::Moved, {touch.get()});
}

void TouchDispatcher::touchEnded(int id, const Vec2& locationInView, const Vec2& location) {
    endTouch(Phase::Ended, id, locationInView, location);
}

void TouchDispatcher::touchCancelled(int id, const Vec2& locationInView, const Vec2& location) {
    endTouch(Phase::Cancelled, id, locationInView, location);
}

void TouchDispatcher::endTouch(Phase phase, int id, const Vec2& locationInView, const Vec2& location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> touch = it->second;
    // Forget the id first, so a handler may already see a new finger under it.
    touches_.erase(it);
    touch->moveTo(locationInView, location);
    dispatch(phase, {touch.get()});
}

void TouchDispatcher::cancelAllTouches() {
    // Starts from begin() on every round, because endTouch() erases the entry and the callbacks
    // may change the map as well.
    while (!touches_.empty()) {
        const Touch* touch = touches_.begin()->second.get();
        endTouch(Phase::Cancelled, touch->getId(), touch->getLocationInView(), touch->getLocation());
    }
}

void TouchDispatcher::reset() {
    // Touches are dropped without a cancel callback, unlike in setDispatchEvents(false).
    touches_.clear();
    removeAllDelegates();
    dispatchEvents_ = true;
}

}  // namespace engine
