#include "engine/pictures/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/pictures/Image.h"

namespace engine {

Texture2D* Texture2D::createWithImage(Image* image) {
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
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
    pixels_ = image->getData();
    return true;
}

}  // namespace engine
