#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// The drawing surface: its frame in pixels and the design resolution the game lays out in.
// The design area is shown whole, scaled uniformly, with borders where the aspect differs.
class View : public Ref {
public:
    static View* create() { return createAutoreleased<View>(); }
    // The process's one drawing surface, made on first use and kept for the whole process:
    // the host sizes it before the app exists, and the app attaches it to the director.
    static View* getShared();
    bool init() { return true; }

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height);
    // The design size once set, else the frame size.
    Size getDesignResolutionSize() const;
    float getScale() const { return scale_; }
    // A point of the frame (origin top left, y down, pixels) in design points (origin bottom left).
    Vec2 convertToDesign(const Vec2& framePoint) const;

private:
    void updateScale();

    Size frameSize_;
    Size designSize_;
    float scale_ = 1;
    Vec2 offset_;
};

}  // namespace engine
