/*
 * Measures text with FreeType by scaling a font's design-unit metrics to the size asked for. A
 * name is looked up in a cache, then loaded as a file or mapped to a fallback font, and ends in
 * fixed-width measuring when no file loads, so callers get a font in every case. The registry owns
 * the fonts; purging it or changing the fallback lists destroys them, so a reference obtained
 * earlier must not be used afterwards.
 */
#include "text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <memory>

#include "engine/base/Log.h"
#include "storage/ResourcePath.h"

namespace engine {

// Owns FreeType and every loaded face; fonts are looked up by name, and shared by file.
class FontRegistry {
public:
    static FontRegistry& shared() {
        static FontRegistry registry;
        return registry;
    }

    ~FontRegistry() {
        // Fonts release their faces on destruction, which must happen while the library is alive:
        // FT_Done_FreeType frees the remaining faces itself.
        clear();
        if (library_) FT_Done_FreeType(library_);
    }

    const Font& named(const std::string& fontName) {
        auto it = byName_.find(fontName);
        if (it != byName_.end()) return *it->second;
        const Font& font = resolve(fontName);
        // The outcome is remembered even when it is a fallback, so a missing font is tried and
        // logged once per name until the cache is cleared.
        byName_[fontName] = &font;
        return font;
    }

    void clear() {
        // These are plain pointers to fonts owned by the other two members, so they must go
        // together with them.
        byName_.clear();
        byPath_.clear();
        fixed_.reset();
    }

private:
    FontRegistry() {
        // Without the library load() refuses every path, and all names end in fixed-width
        // measuring.
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }

    // "Helvetica-Bold" qualifies; "Arial.ttf" and "fonts/Arial" are taken as files. An empty name
    // is not a system name either: it fails to load and gets the fallback with a log line.
    static bool isSystemFontName(const std::string& name) {
        return !name.empty() && name.find('.') == std::string::npos && name.find('/') == std::string::npos;
    }

    const Font& resolve(const std::string& fontName) {
        // The match is case-sensitive and also picks the bold fallback for a file such as
        // "Title-Bold.ttf" that cannot be loaded.
        bool bold = fontName.find("Bold") != std::string::npos;
        if (isSystemFontName(fontName)) {
            if (const Font* fallback = loadFallback(bold)) return *fallback;
            log("Font: no fallback font for \"%s\"; measuring with a fixed character width", fontName.c_str());
            return fixedWidth();
        }
        if (const Font* font = load(resolveResourcePath(fontName))) return *font;
        if (const Font* fallback = loadFallback(bold)) {
            log("Font: \"%s\" cannot be loaded; using \"%s\"", fontName.c_str(), fallback->getPath().c_str());
            return *fallback;
        }
        log("Font: \"%s\" cannot be loaded and no fallback font can; measuring with a fixed character width",
            fontName.c_str());
        return fixedWidth();
    }

    const Font* loadFallback(bool bold) {
        for (const std::string& path : Font::fallbackPaths(bold))
            if (const Font* font = load(path)) return font;
        return nullptr;
    }

    const Font* load(const std::string& path) {
        if (path.empty() || !library_) return nullptr;
        // Keyed by the resolved path, so several names leading to one file share a face and its
        // cached advances.
        auto it = byPath_.find(path);
        if (it != byPath_.end()) return it->second.get();
        FT_Face face = nullptr;
        if (FT_New_Face(library_, path.c_str(), 0, &face) != 0) return nullptr;
        // Bitmap-only faces have no outline metrics to scale.
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
            FT_Done_Face(face);
            return nullptr;
        }
        // From here the Font owns the face and releases it in its destructor.
        std::unique_ptr<Font> font(new Font(face, path));
        // Taken before the move empties `font`; the object itself stays at the same address when
        // the map grows.
        const Font* result = font.get();
        byPath_[path] = std::move(font);
        return result;
    }

    const Font& fixedWidth() {
        if (!fixed_) fixed_.reset(new Font(nullptr, ""));
        return *fixed_;
    }

    FT_Library library_ = nullptr;
    std::unordered_map<std::string, const Font*> byName_;
    std::unordered_map<std::string, std::unique_ptr<Font>> byPath_;
    std::unique_ptr<Font> fixed_;
};

namespace {

// Debian's fonts-dejavu-core.
const char* const kFallbackRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kFallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct FallbackPaths {
    std::vector<std::string> regular{kFallbackRegular};
    // The regular file comes last for bold, since real glyph widths of the wrong weight are closer
    // than a fixed width.
    std::vector<std::string> bold{kFallbackBold, kFallbackRegular};
};

FallbackPaths& fallbacks() {
    static FallbackPaths paths;
    return paths;
}

}  // namespace

const std::vector<std::string>& Font::fallbackPaths(bool bold) {
    return bold ? fallbacks().bold : fallbacks().regular;
}

void Font::setFallbackPaths(std::vector<std::string> regular, std::vector<std::string> bold) {
    // Names already resolved would otherwise keep the font chosen from the old lists.
    purgeCache();
    fallbacks().regular = std::move(regular);
    fallbacks().bold = std::move(bold);
}

void Font::restoreDefaultFallbackPaths() {
    purgeCache();
    fallbacks() = FallbackPaths{};
}

const Font& Font::named(const std::string& fontName) { return FontRegistry::shared().named(fontName); }

void Font::purgeCache() { FontRegistry::shared().clear(); }

Font::Font(FT_FaceRec_* face, std::string path) : face_(face), path_(std::move(path)) {
    // Without a face the defaults stay, and the measuring methods return before they use them.
    if (!face_) return;
    unitsPerEm_ = face_->units_per_EM;
    height_ = face_->height;
    hasKerning_ = FT_HAS_KERNING(face_);
}

Font::~Font() {
    if (face_) FT_Done_Face(face_);
}

float Font::lineHeight(float fontSize) const {
    if (!face_) return kFixedLineHeight * fontSize;
    // With a height of 2400 units, 2048 units per em and size 16, this gives 2400 * 16 / 2048 =
    // 18.75.
    return height_ * fontSize / unitsPerEm_;
}

float Font::advance(char32_t character, float fontSize) const {
    // Tested before the face, so line breaks take no room in fixed-width measuring either.
    if (character == U'\n' || character == U'\r') return 0;
    if (!face_) return kFixedAdvance * fontSize;
    auto it = advances_.find(character);
    // Advances are cached in font units, so one entry serves every size: 1024 units of 2048 per em
    // give 10 at size 20 and 20 at size 40.
    if (it == advances_.end()) {
        FT_Fixed units = 0;
        // A character the font lacks measures as the font's missing-glyph box (glyph 0).
        FT_UInt glyph = FT_Get_Char_Index(face_, character);
        // FT_LOAD_NO_SCALE returns font units, independent of any size set on the face. A failed
        // query is cached as zero width and not repeated.
        if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &units) != 0) units = 0;
        it = advances_.emplace(character, static_cast<long>(units)).first;
    }
    return static_cast<float>(it->second) * fontSize / unitsPerEm_;
}

// The result is added to the left character's advance and is often negative: -100 units at 1000
// per em and size 20 move the pair 2 closer. A font without kerning data, or a failed query, gives
// 0.
float Font::kerning(char32_t left, char32_t right, float fontSize) const {
    if (!face_ || !hasKerning_) return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face_, FT_Get_Char_Index(face_, left), FT_Get_Char_Index(face_, right), FT_KERNING_UNSCALED,
                       &delta) != 0)
        return 0;
    return static_cast<float>(delta.x) * fontSize / unitsPerEm_;
}

}  // namespace engine
