/*
 * Passes back and menu key presses to its delegates in the order they were added. The list may
 * change while a key is being handled: dispatch walks a copy, the shared Entry tells whether a
 * delegate was removed meanwhile, and references given up during the walk wait in pendingReleases_
 * until the outermost dispatch ends.
 */
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/input/KeypadDelegate.h"

namespace engine {

struct KeypadDispatcher::Entry {
    KeypadDelegate* delegate;
    // The delegate seen as a Ref, or null if it is not one. In that case nothing is retained, and
    // the delegate must be removed before it is destroyed.
    Ref* ref;
    bool alive = true;
};

KeypadDispatcher::KeypadDispatcher() = default;

KeypadDispatcher::~KeypadDispatcher() { removeAllDelegates(); }

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate || hasDelegate(delegate)) return;
    auto entry = std::make_shared<Entry>(Entry{delegate, dynamic_cast<Ref*>(delegate)});
    safeRetain(entry->ref);
    entries_.push_back(std::move(entry));
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [delegate](const std::shared_ptr<Entry>& e) { return e->delegate == delegate; });
    if (it == entries_.end()) return;
    std::shared_ptr<Entry> entry = *it;
    // A running dispatch shares this entry through its copy and skips it from now on.
    entry->alive = false;
    entries_.erase(it);
    dropReference(entry->ref);
}

void KeypadDispatcher::removeAllDelegates() {
    std::vector<std::shared_ptr<Entry>> old;
    old.swap(entries_);
    for (auto& entry : old) {
        entry->alive = false;
        dropReference(entry->ref);
    }
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [delegate](const std::shared_ptr<Entry>& e) { return e->delegate == delegate; });
}

bool KeypadDispatcher::dispatchBackClicked() { return dispatch(&KeypadDelegate::keyBackClicked); }

bool KeypadDispatcher::dispatchMenuClicked() { return dispatch(&KeypadDelegate::keyMenuClicked); }

bool KeypadDispatcher::dispatch(void (KeypadDelegate::*key)()) {
    ++dispatchDepth_;
    // A delegate added during the walk is not in the copy and first hears a later dispatch.
    const auto snapshot = entries_;
    bool heard = false;
    for (const auto& entry : snapshot) {
        if (!entry->alive) continue;
        (entry->delegate->*key)();
        heard = true;
    }
    // A nested dispatch leaves the releases to the outer one, which may still be inside a method
    // of such an object.
    if (--dispatchDepth_ == 0) {
        std::vector<Ref*> releases;
        releases.swap(pendingReleases_);
        for (Ref* ref : releases) ref->release();
    }
    return heard;
}

void KeypadDispatcher::dropReference(Ref* ref) {
    if (!ref) return;
    if (dispatchDepth_ > 0) {
        pendingReleases_.push_back(ref);
    } else {
        ref->release();
    }
}

}  // namespace engine
