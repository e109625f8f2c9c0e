#pragma once

#include <cstddef>

#include "engine/actions/Action.h"
#include "engine/actions/Animation.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Sprite;

// Plays an animation on a sprite: frame i shows from i x delay seconds into each loop, the
// first one as soon as the action starts and the last one when it ends. With the
// animation's restore option the sprite gets back what it showed before, once the action
// has run to its end. On a node that is not a sprite it only takes its time.
class Animate : public ActionInterval {
public:
    // Null for a null animation.
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }
    // Which frame shows at a progress in [0, 1].
    std::size_t frameIndexAt(float progress) const;

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    Sprite* sprite_ = nullptr;
    std::size_t shown_ = 0;
    bool showing_ = false;
};

}  // namespace engine
