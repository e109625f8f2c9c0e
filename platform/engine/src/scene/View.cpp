/*
 * Fits a design-sized area into the frame and maps frame points back to it. Changing either size
 * recomputes scale and offset; without a valid design size the frame size stands in.
 */
#include "engine/scene/View.h"

#include <algorithm>

namespace engine {

View* View::getShared() {
    // Never released: the director and the host may hold it until the process ends.
    static View* shared = [] {
        auto* view = new View();
        view->init();
        return view;
    }();
    return shared;
}

void View::setFrameSize(float width, float height) {
    frameSize_ = {width, height};
    updateScale();
}

void View::setDesignResolutionSize(float width, float height) {
    designSize_ = {width, height};
    updateScale();
}

Size View::getDesignResolutionSize() const {
    return designSize_.width > 0 && designSize_.height > 0 ? designSize_ : frameSize_;
}

void View::updateScale() {
    Size design = getDesignResolutionSize();
    if (design.width <= 0 || design.height <= 0 || frameSize_.width <= 0 || frameSize_.height <= 0) {
        // A scale of 1 keeps convertToDesign from dividing by zero before the sizes are known.
        scale_ = 1;
        offset_ = {};
        return;
    }
    // The smaller ratio shows the whole design: 480 by 320 in a 1000 by 600 frame gives 1.875,
    // with 50 left free on either side.
    scale_ = std::min(frameSize_.width / design.width, frameSize_.height / design.height);
    offset_ = {(frameSize_.width - design.width * scale_) / 2, (frameSize_.height - design.height * scale_) / 2};
}

Vec2 View::convertToDesign(const Vec2& framePoint) const {
    Size design = getDesignResolutionSize();
    float x = (framePoint.x - offset_.x) / scale_;
    float yDown = (framePoint.y - offset_.y) / scale_;
    // Frame y grows downwards and design y upwards, hence the flip.
    return {x, design.height - yDown};
}

}  // namespace engine
