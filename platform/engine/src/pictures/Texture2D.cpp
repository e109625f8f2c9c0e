/*
 * Makes textures that either hold their pixels in memory or only remember a picture file and its
 * size. The two init methods each set one source and clear the other, and loadPixels tests
 * pictureFile_ to tell which applies.
 */
#include "engine/pictures/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/pictures/Image.h"

namespace engine {

Texture2D* Texture2D::createWithImage(Image* image) {
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        // Deleted directly, as it has not yet been given to the autorelease pool.
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->isEmpty()) {
        log("Texture2D: no picture to make a texture from");
        return false;
    }
    width_ = image->getWidth();
    height_ = image->getHeight();
    pixels_ = std::make_shared<const Pixels>(image->getData());
    pictureFile_.clear();
    return true;
}

bool Texture2D::initWithPictureFile(const std::string& path, int width, int height) {
    if (path.empty() || width <= 0 || height <= 0) {
        log("Texture2D: no picture file of a size to make a texture from");
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_.reset();
    pictureFile_ = path;
    return true;
}

// A texture from a file is decoded anew on each call, and the texture keeps no hold on the result.
// Callers must expect null when the file cannot be read.
std::shared_ptr<const Texture2D::Pixels> Texture2D::loadPixels() const {
    if (pictureFile_.empty()) return pixels_;
    Image image;
    if (!image.initWithImageFile(pictureFile_)) return nullptr;
    // A file replaced since, say from 64x64 to 128x128, would no longer fit the recorded size.
    if (image.getWidth() != width_ || image.getHeight() != height_) {
        log("Texture2D: \"%s\" is no longer %dx%d pixels; it is not drawn", pictureFile_.c_str(), width_, height_);
        return nullptr;
    }
    return std::make_shared<const Pixels>(image.takeData());
}

}  // namespace engine
