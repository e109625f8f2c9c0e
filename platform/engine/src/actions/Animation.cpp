/*
 * Builds an ordered list of sprite frames with a delay and a loop count, the data that an animate
 * action plays. Frames that are null or fail to load are left out.
 */
#include "engine/actions/Animation.h"

#include "engine/base/Array.h"

namespace engine {

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

// A null array gives an animation without frames rather than null, and elements that are not
// sprite frames are skipped, so the frame count can be lower than the array's.
Animation* Animation::createWithSpriteFrames(Array* frames, float delayPerUnit, unsigned loops) {
    Animation* animation = create();
    if (frames) {
        for (Ref* object : *frames)
            if (auto* frame = dynamic_cast<SpriteFrame*>(object)) animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

bool Animation::addSpriteFrameWithFileName(const std::string& file) {
    SpriteFrame* frame = SpriteFrame::createWithFile(file);
    if (!frame) return false;
    addSpriteFrame(frame);
    return true;
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    if (texture) addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

}  // namespace engine
