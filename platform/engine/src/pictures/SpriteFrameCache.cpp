/*
 * Turns property-list sprite sheets into named sprite frames and keeps them for lookup. The
 * loading overloads pair a list with a texture and meet in addFrames, which checks the sheet
 * format and passes the entries to addFrame. That one parses the texts of an entry and stores the
 * frame in frames_ under its name and its aliases. The map holds a reference to each frame until
 * it is removed by name, as unused, or with the whole map, as at a director reset.
 */
#include "engine/pictures/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Bool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/pictures/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/PropertyList.h"
#include "storage/ResourcePath.h"

namespace engine {

namespace {

// The numbers of a "{{x,y},{w,h}}" or "{x,y}" text, when it holds exactly `count` of them.
bool parseNumbers(const std::string& text, std::size_t count, std::vector<float>& numbers) {
    // Braces and spaces are dropped without checking their nesting, so "{{2,3},{40,50}}" becomes
    // "2,3,40,50" and gives four numbers. The same text without braces passes too.
    numbers.clear();
    std::string cleaned;
    for (char c : text)
        if (c != '{' && c != '}' && c != ' ') cleaned += c;
    const char* p = cleaned.c_str();
    while (*p) {
        char* end = nullptr;
        float value = std::strtof(p, &end);
        // strtof leaves end at p when it finds no number, which catches an empty field as in
        // "1,,2". It also reads "inf" and "nan", which are refused here.
        if (end == p || !std::isfinite(value)) return false;
        numbers.push_back(value);
        p = end;
        if (*p == ',') {
            ++p;
            // A comma must be followed by another number, so "1,2," fails instead of passing as
            // two.
            if (!*p) return false;
        } else if (*p) {
            return false;
        }
    }
    return numbers.size() == count;
}

bool parseRect(const std::string& text, Rect& rect) {
    std::vector<float> n;
    if (!parseNumbers(text, 4, n)) return false;
    rect = Rect(n[0], n[1], n[2], n[3]);
    // The rectangle is already written when a negative size makes this false, so callers must go
    // by the result.
    return rect.size.width >= 0 && rect.size.height >= 0;
}

bool parsePoint(const std::string& text, Vec2& point) {
    std::vector<float> n;
    if (!parseNumbers(text, 2, n)) return false;
    point = Vec2(n[0], n[1]);
    return true;
}

bool parseSize(const std::string& text, Size& size) {
    Vec2 point;
    if (!parsePoint(text, point) || point.x < 0 || point.y < 0) return false;
    size = Size(point.x, point.y);
    return true;
}

// Takes a Bool, or an Integer where nonzero means true. A missing key or a value of another type
// counts as false.
bool flag(Dictionary* entry, const std::string& key) {
    if (auto* value = entry->objectForKeyAs<Bool>(key)) return value->getValue();
    if (auto* value = entry->objectForKeyAs<Integer>(key)) return value->getValue() != 0;
    return false;
}

// The format may be stored as an integer or as text. A sheet without metadata, or without a usable
// format entry, is read as format 2.
int sheetFormat(Dictionary* sheet) {
    auto* metadata = sheet->objectForKeyAs<Dictionary>("metadata");
    if (!metadata) return 2;
    if (auto* format = metadata->objectForKeyAs<Integer>("format")) return format->intValue();
    if (auto* format = metadata->objectForKeyAs<String>("format")) return format->intValue();
    return 2;
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    // The slash is kept so that a name can be appended directly: "ui/menu.plist" gives "ui/", and
    // "menu.plist" gives an empty text.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The sheet's picture: the metadata's name, next to the list, or the list's name with ".png".
std::string sheetPicturePath(const std::string& plistPath, Dictionary* sheet) {
    auto* metadata = sheet->objectForKeyAs<Dictionary>("metadata");
    std::string name = metadata ? metadata->valueForKey("textureFileName") : std::string();
    if (name.empty()) {
        std::size_t dot = plistPath.find_last_of('.');
        std::size_t slash = plistPath.find_last_of('/');
        // A dot counts as the start of an extension only after the last slash: "ui/menu.plist"
        // gives "ui/menu.png", while "v1.2/menu" keeps its directory whole and gives
        // "v1.2/menu.png".
        std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                               ? plistPath.substr(0, dot)
                               : plistPath;
        return stem + ".png";
    }
    if (name[0] == '/') return name;
    return directoryOf(plistPath) + name;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

// Frames cached for the old state go at a reset.
SpriteFrameCache::SpriteFrameCache() {
    Director::getInstance()->addResetHook([this] { removeSpriteFrames(); });
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    Dictionary* sheet = PropertyList::dictionaryFromFile(plist);
    if (!sheet) return false;
    // The resolved path is used so that the picture is looked for beside the list actually read,
    // not beside the name as it was given.
    std::string picture = sheetPicturePath(resolveResourcePath(plist), sheet);
    Texture2D* texture = TextureCache::getInstance()->addImage(picture);
    if (!texture) {
        log("SpriteFrameCache: the picture of \"%s\" cannot be loaded", plist.c_str());
        return false;
    }
    return addFrames(plist, sheet, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // The texture comes before the list, so it stays in the texture cache even if the list then
    // cannot be read.
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        log("SpriteFrameCache: the picture of \"%s\" cannot be loaded", plist.c_str());
        return false;
    }
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) return false;
    Dictionary* sheet = PropertyList::dictionaryFromFile(plist);
    return sheet && addFrames(plist, sheet, texture);
}

// True means that the sheet had a frames dictionary and a known format. Malformed entries are
// logged and skipped one by one, so the good ones are still added.
bool SpriteFrameCache::addFrames(const std::string& plist, Dictionary* sheet, Texture2D* texture) {
    auto* frames = sheet->objectForKeyAs<Dictionary>("frames");
    if (!frames) {
        log("SpriteFrameCache: \"%s\" has no \"frames\" dictionary", plist.c_str());
        return false;
    }
    int format = sheetFormat(sheet);
    if (format < 1 || format > 3) {
        log("SpriteFrameCache: \"%s\" is in sheet format %d, which is not read", plist.c_str(), format);
        return false;
    }
    for (const auto& item : *frames) {
        // The cast gives null for a value that is not a dictionary, which is then reported like
        // any other malformed entry.
        auto* entry = dynamic_cast<Dictionary*>(item.second);
        if (!entry || !addFrame(item.first, entry, format, texture))
            log("SpriteFrameCache: frame \"%s\" of \"%s\" is malformed; skipped", item.first.c_str(), plist.c_str());
    }
    return true;
}

bool SpriteFrameCache::addFrame(const std::string& name, Dictionary* entry, int format, Texture2D* texture) {
    // Format 3 names its keys differently; formats 1 and 2 share the other set.
    const bool v3 = format == 3;
    Rect rect;
    Vec2 offset;
    Size original;
    if (!parseRect(entry->valueForKey(v3 ? "textureRect" : "frame"), rect)) return false;
    const std::string& offsetText = entry->valueForKey(v3 ? "spriteOffset" : "offset");
    // A missing offset leaves the zero default, but one that is present and does not parse rejects
    // the whole entry. The size below follows the same rule.
    if (!offsetText.empty() && !parsePoint(offsetText, offset)) return false;
    const std::string& sizeText = entry->valueForKey(v3 ? "spriteSourceSize" : "sourceSize");
    if (sizeText.empty()) {
        // Without a source size the frame counts as untrimmed and takes the size of its rectangle.
        original = rect.size;
    } else if (!parseSize(sizeText, original)) {
        return false;
    }
    bool rotated = flag(entry, v3 ? "textureRotated" : "rotated");
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
    // The frame is autoreleased, so it is the reference taken by the map that keeps it. It is
    // stored only after all the texts have parsed, so a rejected entry leaves nothing behind.
    addSpriteFrame(frame, name);
    // Aliases go straight into the map and share the one frame, which keeps its main name. An
    // alias that is already in use now points to this frame.
    if (auto* aliases = v3 ? entry->objectForKeyAs<Array>("aliases") : nullptr) {
        for (Ref* alias : *aliases)
            if (auto* text = dynamic_cast<String*>(alias)) frames_[text->getString()] = frame;
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // A frame that already has a name, such as one made from a file, keeps it; the map key may
    // then differ from getName(). An earlier frame under the same key is replaced.
    if (frame->getName().empty()) frame->setName(name);
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        log("SpriteFrameCache: no frame named \"%s\"", name.c_str());
        return nullptr;
    }
    // The pointer is borrowed from the cache: retain it to keep the frame past its removal.
    return it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
    // The map is emptied before the frames are released, so code run by a release finds an empty
    // cache and not one half cleared.
    std::unordered_map<std::string, RefPtr<SpriteFrame>> old;
    old.swap(frames_);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A frame under several names (aliases) counts one reference per name.
    std::unordered_map<const SpriteFrame*, unsigned> names;
    // Raw pointers are the keys here, because holding references would raise the very counts
    // compared below.
    for (const auto& entry : frames_) ++names[entry.second.get()];
    // Names are collected first and erased afterwards. A frame with two names and no other user
    // has count 2 and matches twice; erasing the first name at once would drop the count to 1, and
    // the second name would no longer match.
    std::vector<std::string> unused;
    for (const auto& entry : frames_)
        if (entry.second->referenceCount() == names[entry.second.get()]) unused.push_back(entry.first);
    for (const std::string& name : unused) frames_.erase(name);
}

}  // namespace engine
