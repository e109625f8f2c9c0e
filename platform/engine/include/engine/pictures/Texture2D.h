#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;

// A picture ready to be shown: its size in pixels, which is also its content size in points
// (there is no content scale factor), and its pixels. Headless, nothing reads the pixels but
// the software renderer, when a picture of the scene is asked for; so a texture of a picture
// file does not keep them, as a phone's texture keeps none once they are on the graphics chip,
// and the file gives them back when they are drawn.
class Texture2D : public Ref {
public:
    // 8-bit RGBA, not premultiplied, rows from the top.
    using Pixels = std::vector<uint8_t>;

    Texture2D() = default;

    // Autoreleased, or null when the image is null or empty.
    static Texture2D* createWithImage(Image* image);

    bool init() { return true; }
    // Keeps a copy of the image's pixels: nothing else could give them back.
    bool initWithImage(Image* image);
    // The texture of the picture file at `path`, decoded once already to `width` x `height`
    // pixels; false (logged) for no path or an empty size.
    bool initWithPictureFile(const std::string& path, int width, int height);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // The pixels, exactly the texture's size, decoded from its picture file again if it has
    // one: null (logged) when that file no longer decodes to the texture's size. The texture
    // keeps nothing of a decode: a caller drawing it often holds on to what it got.
    std::shared_ptr<const Pixels> loadPixels() const;
    // The file the pixels come from; "" for a texture that keeps its own.
    const std::string& getPictureFile() const { return pictureFile_; }

    // The resource name the texture was first loaded under; "" for one made from bytes.
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<const Pixels> pixels_;  // only without a picture file
    std::string pictureFile_;
    std::string name_;
};

}  // namespace engine
