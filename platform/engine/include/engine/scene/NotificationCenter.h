#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Delivers named notifications to the observers registered for them, on the main thread.
//
// Observers are NOT retained: whoever registers must remove itself before it is destroyed
// (in its destructor at the latest). Within one post, an observer removed by an earlier
// callback is not called, and observers added during the post are first called by the
// next post; callbacks may add and remove observers freely. The target is referenced for
// the length of its own callback, so a callback may drop the last outside reference to it.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();

    // Calls `(target->*member)(object)` for each post of `name` whose object matches: an
    // observer registered with an object hears only posts of that object or of none, one
    // registered without hears every post of the name. The argument is the posted object,
    // or the registered one when the post has none. A second registration of the same
    // target and name is ignored.
    template <class T, class U>
    void addObserver(T* target, void (U::*member)(Ref*), const std::string& name, Ref* object = nullptr) {
        static_assert(std::is_base_of<U, T>::value && std::is_base_of<Ref, T>::value,
                      "the observer must be a Ref of the member's class");
        if (!target || !member) return;
        U* self = target;
        addObserver(target, Callback([self, member](Ref* o) { (self->*member)(o); }), name, object);
    }
    void addObserver(Ref* target, Callback callback, const std::string& name, Ref* object = nullptr);

    void removeObserver(Ref* target, const std::string& name);
    // Returns how many registrations were removed.
    std::size_t removeAllObservers(Ref* target);

    void postNotification(const std::string& name, Ref* object = nullptr);

    bool hasObserver(const Ref* target, const std::string& name) const;
    std::size_t getObserverCount() const { return observers_.size(); }

private:
    struct Observer {
        Ref* target;
        std::string name;
        Ref* object;
        Callback callback;
        bool removed = false;
    };

    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
