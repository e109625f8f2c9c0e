#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/pictures/SpriteFrame.h"

namespace engine {

class Array;

// A sequence of sprite frames, each shown for the same delay, played `loops` times.
class Animation : public Ref {
public:
    Animation() = default;

    static Animation* create();
    // The sprite frames of the array (other objects in it are skipped).
    static Animation* createWithSpriteFrames(Array* frames, float delayPerUnit = 0, unsigned loops = 1);

    bool init() { return true; }

    void addSpriteFrame(SpriteFrame* frame);
    // A frame of a whole picture file; false (logged, nothing added) when it cannot load.
    bool addSpriteFrameWithFileName(const std::string& file);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    std::size_t getFrameCount() const { return frames_.size(); }
    SpriteFrame* getFrame(std::size_t index) const {
        return index < frames_.size() ? frames_[index].get() : nullptr;
    }

    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds < 0 ? 0 : seconds; }
    unsigned getLoops() const { return loops_; }
    // At least one loop.
    void setLoops(unsigned loops) { loops_ = loops == 0 ? 1 : loops; }
    // Whether the sprite gets back the frame it showed before, once the animation ends.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

    // Of one loop: frames times delay.
    float getDuration() const { return static_cast<float>(frames_.size()) * delayPerUnit_; }

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
