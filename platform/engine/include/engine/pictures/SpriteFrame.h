#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/pictures/Texture2D.h"

namespace engine {

// A part of a texture shown by a sprite. The rectangle is in the texture's points with its
// origin at the texture's top-left corner. A rotated frame lies turned by 90 degrees in the
// texture; the rectangle still gives its unturned width and height. The original size is
// the size of the picture before any transparent border was trimmed off, and the offset
// says how far the trimmed part's centre lies from the original's centre.
class SpriteFrame : public Ref {
public:
    SpriteFrame() = default;

    // The whole picture of a file, through the texture cache; null (logged) when it cannot load.
    static SpriteFrame* createWithFile(const std::string& file);
    static SpriteFrame* create(const std::string& file, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    bool init() { return true; }
    // A null texture makes a frame of nothing, which shows a sprite without a picture.
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

    // The name it is known by (sheet frame name or picture file name), for the scene dump.
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace engine
