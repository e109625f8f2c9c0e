/*
 * Builds sprite frames, each a rectangle of a texture with its rotation flag, offset and original
 * size. The factories that take a file get their texture from the shared texture cache and then
 * name the frame after the file. They end in the five-argument createWithTexture, which fills the
 * frame in and hands it over autoreleased.
 */
#include "engine/pictures/SpriteFrame.h"

#include "engine/pictures/TextureCache.h"

namespace engine {

namespace {
Rect wholeTexture(const Texture2D* texture) {
    Size size = texture->getContentSize();
    return {0, 0, size.width, size.height};
}
}  // namespace

SpriteFrame* SpriteFrame::createWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    // Checked here because wholeTexture reads the size through the pointer.
    if (!texture) return nullptr;
    SpriteFrame* frame = createWithTexture(texture, wholeTexture(texture));
    frame->setName(file);
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    SpriteFrame* frame = createWithTexture(texture, rect);
    frame->setName(file);
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // A plain rectangle counts as untrimmed: no rotation, no offset, and an original size equal to
    // its own.
    return createWithTexture(texture, rect, false, {}, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->initWithTexture(texture, rect, rotated, offset, originalSize);
    // A caller that keeps the frame must retain it.
    frame->autorelease();
    return frame;
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

}  // namespace engine
