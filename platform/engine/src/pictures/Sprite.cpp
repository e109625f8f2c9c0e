/*
 * Shows a rectangle of a texture as a scene node and remembers a picture name for dumps. The
 * create functions go through makeSprite, and the init variants lead to the initWithTexture
 * overload that takes a rectangle, which resets the node, texture, name, offset and rectangle
 * together. File and frame variants then put their own name over the texture's. displayFrame packs
 * the current state into a new frame, the reverse of setDisplayFrame.
 */
#include "engine/pictures/Sprite.h"

#include "engine/pictures/SpriteFrameCache.h"
#include "engine/pictures/TextureCache.h"
#include "engine/scene/DumpText.h"

namespace engine {

namespace {

// Shared by the create functions: init receives the new sprite and returns whether it is usable. A
// failed sprite is deleted and null returned; a good one is autoreleased.
template <class Init>
Sprite* makeSprite(Init init) {
    auto* sprite = new Sprite();
    if (!init(*sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Rect wholeTexture(const Texture2D* texture) {
    if (!texture) return {};
    Size size = texture->getContentSize();
    return {0, 0, size.width, size.height};
}

}  // namespace

Sprite* Sprite::create() {
    return makeSprite([](Sprite& s) { return s.init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return makeSprite([&](Sprite& s) { return s.initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return makeSprite([&](Sprite& s) { return s.initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite([&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return makeSprite([&](Sprite& s) { return s.initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite([&](Sprite& s) { return s.initWithSpriteFrameName(name); });
}

// A sprite without a texture is valid, so this succeeds and a texture or frame can be set later.
bool Sprite::init() { return initWithTexture(nullptr, {}); }

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    initWithTexture(texture);
    // Set after initWithTexture, which would otherwise replace the file with the texture's own
    // name.
    pictureName_ = file;
    return true;
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    initWithTexture(texture, rect);
    pictureName_ = file;
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) { return initWithTexture(texture, wholeTexture(texture)); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    Node::init();
    setAnchorPoint({0.5f, 0.5f});
    texture_ = texture;
    pictureName_ = texture ? texture->getName() : std::string();
    // setTextureRect leaves the offset alone, so one from an earlier frame has to be reset here.
    offset_ = {};
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
    // Adds what initWithTexture does not take from the frame: its offset, its original size in
    // place of the rectangle's, and its name.
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    // A null result from the cache needs no check here, as initWithSpriteFrame turns it into
    // false.
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(name));
}

// Swaps texture and name but keeps the rectangle, rotation, offset and content size. For a texture
// with another layout, call setTextureRect as well.
void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    pictureName_ = texture ? texture->getName() : std::string();
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// rect is the area within the texture, while untrimmedSize becomes the node's size. They differ
// for a frame whose empty border was trimmed: a 40 by 30 area cut from a 64 by 64 picture still
// gives a 64 by 64 node.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Keeps the frame alive to the end of the method, even if a step below drops the last other
    // reference to it.
    RefPtr<SpriteFrame> hold(frame);
    texture_ = frame->getTexture();
    offset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    pictureName_ = frame->getName();
}

// Compares texture, rectangle and rotation, but not name, offset or original size, so two frames
// that differ in those alone both count as displayed.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rotated_;
}

SpriteFrame* Sprite::displayFrame() const {
    // The content size goes in as the original size, matching the way setDisplayFrame reads it
    // back.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture_.get(), rect_, rotated_, offset_, getContentSize());
    frame->setName(pictureName_);
    return frame;
}

void Sprite::describe(std::ostream& out) const {
    if (!pictureName_.empty()) {
        out << " picture=";
        writeDumpText(out, pictureName_);
    } else if (texture_) {
        out << " picture=<" << texture_->getPixelsWide() << 'x' << texture_->getPixelsHigh() << '>';
    }
    // The rectangle is written when it covers less or other than the full texture, which keeps
    // dumps of plain sprites short.
    if (texture_ && !(rect_ == wholeTexture(texture_.get()))) {
        out << " rect=(";
        writeDumpNumber(out, rect_.origin.x);
        out << ',';
        writeDumpNumber(out, rect_.origin.y);
        out << ',';
        writeDumpNumber(out, rect_.size.width);
        out << ',';
        writeDumpNumber(out, rect_.size.height);
        out << ')';
    }
    if (flipX_) out << " flipX";
    if (flipY_) out << " flipY";
    if (getColor() != Color3B::white()) {
        out << " color=";
        writeDumpColor(out, getColor());
    }
}

}  // namespace engine
