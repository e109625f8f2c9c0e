/*
 * Keeps animations alive under a name in one shared map that is emptied at a director reset. The
 * hook is registered when the instance is first used.
 */
#include "engine/actions/AnimationCache.h"

#include "engine/scene/Director.h"

namespace engine {

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache cache;
    return &cache;
}

// Animations cached for the old state go at a reset.
AnimationCache::AnimationCache() {
    Director::getInstance()->addResetHook([this] { removeAllAnimations(); });
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation) animations_[name] = animation;
}

// The pointer returned is not retained for the caller; removing or replacing the entry can end its
// life.
Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }

// The map is already empty when the old animations are released at the end of the scope, so code
// run by their destruction can use the cache.
void AnimationCache::removeAllAnimations() {
    std::unordered_map<std::string, RefPtr<Animation>> old;
    old.swap(animations_);
}

}  // namespace engine
