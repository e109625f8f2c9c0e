#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/pictures/SpriteFrame.h"
#include "engine/pictures/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// A node that shows a rectangle of a texture. Its anchor is its centre. Texture rectangles
// are in the texture's points with the origin at the texture's top-left corner, so
// Rect(0, 0, w, 60) is the top 60 points of the picture.
class Sprite : public Node {
public:
    // A sprite without a picture of its own (animations and effects give it one).
    static Sprite* create();
    // The whole picture of a file, through the texture cache; null (logged) when it cannot load.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache; null (logged) when the cache has none of that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    Texture2D* getTexture() const { return texture_.get(); }
    // Puts another texture under the same rectangle: size, anchor and scale stay.
    void setTexture(Texture2D* texture);

    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    // The content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);

    // Shows the frame: its texture and rectangle, at its original (untrimmed) size.
    void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // A new frame (autoreleased) of what the sprite shows now, size included.
    SpriteFrame* displayFrame() const;
    const Vec2& getOffsetPosition() const { return offset_; }

    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }

    // The picture file or frame name shown, "" when unknown.
    const std::string& getPictureName() const { return pictureName_; }

protected:
    void describe(std::ostream& out) const override;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    bool flipX_ = false;
    bool flipY_ = false;
    std::string pictureName_;
};

}  // namespace engine
