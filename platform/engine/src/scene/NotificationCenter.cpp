#include "engine/scene/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    // Never destroyed: objects torn down at exit (screens, the game's own singletons) still
    // use it from their destructors, after function-local statics made later are gone.
    static NotificationCenter* const center = new NotificationCenter();
    return center;
}

void NotificationCenter::addObserver(Ref* target, Callback callback, const std::string& name, Ref* object) {
    if (!target || !callback || hasObserver(target, name)) return;
    observers_.push_back(std::make_shared<Observer>(Observer{target, name, object, std::move(callback)}));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    auto it = std::find_if(observers_.begin(), observers_.end(),
                           [&](const auto& o) { return o->target == target && o->name == name; });
    if (it == observers_.end()) return;
    // A post that is running holds its own list; the flag tells it to skip this one.
    (*it)->removed = true;
    observers_.erase(it);
}

std::size_t NotificationCenter::removeAllObservers(Ref* target) {
    std::size_t removed = 0;
    for (auto& observer : observers_) {
        if (observer->target != target) continue;
        observer->removed = true;
        ++removed;
    }
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [](const auto& o) { return o->removed; }),
                     observers_.end());
    return removed;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // A copy: callbacks may change the list, and the ones added now wait for the next post.
    const std::vector<std::shared_ptr<Observer>> listening = observers_;
    for (const auto& observer : listening) {
        if (observer->removed || observer->name != name) continue;
        if (object && observer->object && object != observer->object) continue;
        RefHolder hold(observer->target);
        observer->callback(object ? object : observer->object);
    }
}

bool NotificationCenter::hasObserver(const Ref* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const auto& o) { return o->target == target && o->name == name; });
}

}  // namespace engine
