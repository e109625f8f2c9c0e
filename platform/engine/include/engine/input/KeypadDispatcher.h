#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class KeypadDelegate;
class Ref;

// Hands the back and menu keys to every registered delegate, in order of registration.
// A delegate that is a Ref is retained until it is removed, so an object handed over
// autoreleased lives as long as its registration (for a process-wide handler: the process).
// Delegates may add or remove delegates from their callbacks; an added one first hears the
// next key, a removed one hears nothing more.
class KeypadDispatcher {
public:
    KeypadDispatcher();
    ~KeypadDispatcher();
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    // Adding a delegate that is already registered changes nothing.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const KeypadDelegate* delegate) const;
    std::size_t delegateCount() const { return entries_.size(); }

    // Each answers whether any delegate heard the key.
    bool dispatchBackClicked();
    bool dispatchMenuClicked();

private:
    struct Entry;

    bool dispatch(void (KeypadDelegate::*key)());
    void dropReference(Ref* ref);

    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<Ref*> pendingReleases_;
    int dispatchDepth_ = 0;
};

}  // namespace engine
