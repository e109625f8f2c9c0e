#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;

// A picture ready to be shown: its pixels, and its size in pixels, which is also its content
// size in points (there is no content scale factor). Headless, nothing reads the pixels but
// the software renderer, when a picture of the scene is asked for.
class Texture2D : public Ref {
public:
    Texture2D() = default;

    // Autoreleased, or null when the image is null or empty.
    static Texture2D* createWithImage(Image* image);

    bool init() { return true; }
    bool initWithImage(Image* image);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // 8-bit RGBA, not premultiplied, rows from the top.
    const std::vector<uint8_t>& getPixels() const { return pixels_; }

    // The resource name the texture was first loaded under; "" for one made from bytes.
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string name_;
};

}  // namespace engine
