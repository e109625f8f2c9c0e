#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/pictures/SpriteFrame.h"

namespace engine {

class Dictionary;

// Sprite frames by name: the frames of sprite-sheet property lists, and any frame added
// by hand (a whole picture file, for instance).
//
// A sheet is a property list with a "frames" dictionary, one entry per frame name, each with
// "frame" ("{{x,y},{w,h}}"), "offset" ("{x,y}"), "rotated" and "sourceSize" ("{w,h}")
// (formats 1 and 2; format 3's "textureRect", "spriteOffset", "textureRotated",
// "spriteSourceSize" and "aliases" are read too), and a "metadata" dictionary whose
// "textureFileName" names the sheet's picture, next to the list.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // False (logged) when the list or its picture cannot be read. Without metadata the
    // picture is the list's name with ".png". A malformed frame entry is logged and skipped.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null, with a log line, when no frame has that name.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    // Drops the frames that nothing but the cache holds.
    void removeUnusedSpriteFrames();
    std::size_t frameCount() const { return frames_.size(); }

private:
    SpriteFrameCache();
    bool addFrames(const std::string& plist, Dictionary* sheet, Texture2D* texture);
    bool addFrame(const std::string& name, Dictionary* entry, int format, Texture2D* texture);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine
