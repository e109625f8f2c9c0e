#include "render/LabelPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "render/Canvas.h"
#include "text/Font.h"
#include "text/TextLayout.h"

namespace engine {

namespace {

// Glyphs larger than this on the surface are drawn from a bitmap of this size, scaled up.
constexpr double kMaxGlyphPixels = 1024;

// Debian's fonts-ipafont-gothic: Japanese glyphs for the characters a label's own font lacks.
constexpr const char* kGlyphFallbackPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// The face that draws what a label's font has no glyph for, opened once on first need. The
// layout measured such a character as its font's missing-glyph box, so the fallback glyph
// is drawn scaled down into that box's advance, centred on the line; without the font file
// (one log line says so) the box is drawn as before.
class GlyphFallback {
public:
    static GlyphFallback& shared() {
        static GlyphFallback fallback;
        return fallback;
    }

    ~GlyphFallback() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    GlyphFallback(const GlyphFallback&) = delete;
    GlyphFallback& operator=(const GlyphFallback&) = delete;

    // The fallback face when it has `character`, else null.
    FT_Face faceFor(char32_t character) {
        if (!opened_) open();
        if (!face_ || FT_Get_Char_Index(face_, character) == 0) return nullptr;
        return face_;
    }

private:
    GlyphFallback() = default;

    void open() {
        opened_ = true;
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
        } else if (FT_New_Face(library_, kGlyphFallbackPath, 0, &face_) != 0 || !FT_IS_SCALABLE(face_)) {
            if (face_) FT_Done_Face(face_);
            face_ = nullptr;
        }
        if (!face_)
            log("LabelPainter: no fallback font %s; characters a label's font lacks draw as its missing-glyph box",
                kGlyphFallbackPath);
    }

    bool opened_ = false;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

bool isDrawnCharacter(char32_t character) { return character >= 0x20 && character != 0x7F; }

// Where one character of a line goes: its pen position and the advance the layout gave it,
// in label points, and the label's scale onto the surface.
struct GlyphPlace {
    double pen;
    double baseline;
    double advance;
    double sx;
    double sy;
};

// Renders `character` of `face` at the face's size, starting on a whole pixel of the pen
// position, and paints it `lift` points above the baseline.
void paintFaceGlyph(cairo_t* cr, FT_Face face, char32_t character, const cairo_matrix_t& labelToSurface,
                    const GlyphPlace& place, double lift);

void paintFallbackGlyph(cairo_t* cr, FT_Face fallback, char32_t character, float fontSize,
                        const cairo_matrix_t& labelToSurface, const GlyphPlace& place) {
    FT_Fixed units = 0;
    if (FT_Get_Advance(fallback, FT_Get_Char_Index(fallback, character), FT_LOAD_NO_SCALE, &units) != 0 || units <= 0)
        return;
    const double fullAdvance = static_cast<double>(units) * fontSize / fallback->units_per_EM;
    const double scale = std::min(1.0, place.advance / fullAdvance);
    const double size = fontSize * scale;
    if (size * place.sx < 0.5 || size * place.sy < 0.5) return;
    if (FT_Set_Char_Size(fallback, std::lround(size * place.sx * 64), std::lround(size * place.sy * 64), 72, 72) != 0)
        return;
    // The smaller glyph keeps the middle of the full-size one's em box, and the middle of
    // the box the layout gave it.
    const double emMiddle = (fallback->ascender + fallback->descender) / 2.0 * fontSize / fallback->units_per_EM;
    GlyphPlace centred = place;
    centred.pen += (place.advance - fullAdvance * scale) / 2;
    paintFaceGlyph(cr, fallback, character, labelToSurface, centred, emMiddle * (1 - scale));
}

// Takes its colour from the context's current source. A glyph without ink, such as a space, has an
// empty bitmap and draws nothing, though the caller's pen still advances past it.
void paintGlyph(cairo_t* cr, const FT_GlyphSlotRec& slot, const cairo_matrix_t& glyphToSurface) {
    const FT_Bitmap& bitmap = slot.bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0) return;
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, rows);
    if (cairo_surface_status(mask) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(mask);
        unsigned char* data = cairo_image_surface_get_data(mask);
        const int stride = cairo_image_surface_get_stride(mask);
        // Cairo's stride and FreeType's pitch may differ, so rows are copied one by one.
        for (int row = 0; row < rows; ++row)
            std::memcpy(data + static_cast<std::ptrdiff_t>(row) * stride,
                        bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, bitmap.width);
        cairo_surface_mark_dirty(mask);
        cairo_save(cr);
        cairo_set_matrix(cr, &glyphToSurface);
        // bitmap_top counts up from the baseline while the mask's y runs down, hence the minus.
        cairo_mask_surface(cr, mask, slot.bitmap_left, -slot.bitmap_top);
        cairo_restore(cr);
    }
    cairo_surface_destroy(mask);
}

void paintFaceGlyph(cairo_t* cr, FT_Face face, char32_t character, const cairo_matrix_t& labelToSurface,
                    const GlyphPlace& place, double lift) {
    // The glyph starts on a whole pixel; FreeType shifts its outline by the rest.
    const double penPixels = place.pen * place.sx;
    const double whole = std::floor(penPixels);
    FT_Vector shift{std::lround((penPixels - whole) * 64), 0};
    FT_Set_Transform(face, nullptr, &shift);
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, character), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        paintGlyph(cr, *face->glyph,
                   chain({labelToSurface, translation(whole / place.sx, place.baseline + lift),
                          scaling(1 / place.sx, -1 / place.sy)}));
    }
    FT_Set_Transform(face, nullptr, nullptr);
}

}  // namespace

void paintLabel(cairo_t* cr, const Label& label, const cairo_matrix_t& labelToSurface, const Color3B& color,
                uint8_t opacity) {
    const Font& font = Font::named(label.getFontName());
    FT_Face face = font.getFace();
    const float fontSize = label.getFontSize();
    if (!face || opacity == 0 || fontSize <= 0 || label.getLines().empty()) return;
    // How many surface pixels a point of the label spans, along each of its axes.
    double sx = std::hypot(labelToSurface.xx, labelToSurface.yx);
    double sy = std::hypot(labelToSurface.xy, labelToSurface.yy);
    sx = std::min(sx, kMaxGlyphPixels / fontSize);
    sy = std::min(sy, kMaxGlyphPixels / fontSize);
    if (fontSize * sx < 0.5 || fontSize * sy < 0.5) return;
    if (FT_Set_Char_Size(face, std::lround(fontSize * sx * 64), std::lround(fontSize * sy * 64), 72, 72) != 0) return;

    cairo_save(cr);
    const Size& box = label.getContentSize();
    if (label.getDimensions().height > 0) {
        // A box of fixed height shows only what lies inside it.
        cairo_set_matrix(cr, &labelToSurface);
        cairo_rectangle(cr, 0, 0, box.width, box.height);
        cairo_clip(cr);
    }
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, opacity / 255.0);
    const float ascent = static_cast<float>(face->ascender) * fontSize / static_cast<float>(face->units_per_EM);
    const std::vector<TextLine>& lines = label.getLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Vec2 origin = label.getLineOrigin(i);
        const double baseline = origin.y + label.getLineHeight() - ascent;
        const std::u32string text = TextLayout::decodeUtf8(lines[i].text);
        double pen = origin.x;
        for (std::size_t k = 0; k < text.size(); ++k) {
            const GlyphPlace place{pen, baseline, font.advance(text[k], fontSize), sx, sy};
            FT_Face fallback = nullptr;
            if (isDrawnCharacter(text[k]) && FT_Get_Char_Index(face, text[k]) == 0)
                fallback = GlyphFallback::shared().faceFor(text[k]);
            if (fallback) {
                paintFallbackGlyph(cr, fallback, text[k], fontSize, labelToSurface, place);
            } else {
                paintFaceGlyph(cr, face, text[k], labelToSurface, place, 0);
            }
            pen += place.advance;
            if (k + 1 < text.size()) pen += font.kerning(text[k], text[k + 1], fontSize);
        }
    }
    cairo_restore(cr);
}

}  // namespace engine
