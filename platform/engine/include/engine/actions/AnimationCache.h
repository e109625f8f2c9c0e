#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/actions/Animation.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Animations by name, kept until removed.
class AnimationCache {
public:
    static AnimationCache* getInstance();
    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

    // Replaces an animation of the same name.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is none: callers build the animation and add it.
    Animation* animationByName(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();
    std::size_t count() const { return animations_.size(); }

private:
    AnimationCache();
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
