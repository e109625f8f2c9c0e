/*
 * Turns a label's laid-out text into cairo masks, one glyph at a time. paintLabel sizes the font's
 * FreeType face to the scale of the label's matrix, sets clip and colour once, then walks each
 * line with a pen in label points; paintGlyph copies each rendered bitmap into an A8 surface and
 * stamps it in that colour. The face carries its size and shift from call to call, so both must be
 * set before a glyph is loaded.
 */
#include "render/LabelPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/text/Label.h"
#include "render/Canvas.h"
#include "text/Font.h"
#include "text/TextLayout.h"

namespace engine {

namespace {

// Glyphs larger than this on the surface are drawn from a bitmap of this size, scaled up.
constexpr double kMaxGlyphPixels = 1024;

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
    // At font size 100 and scale 20 this lowers sx to 10.24; the 1/sx in the glyph matrix then
    // lets labelToSurface enlarge the bitmap to full size.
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
        // With a line origin at 0, line height 24 and ascent 16, the baseline lies at 8.
        const double baseline = origin.y + label.getLineHeight() - ascent;
        const std::u32string text = TextLayout::decodeUtf8(lines[i].text);
        double pen = origin.x;
        for (std::size_t k = 0; k < text.size(); ++k) {
            // The glyph starts on a whole pixel; FreeType shifts its outline by the rest.
            const double penPixels = pen * sx;
            const double whole = std::floor(penPixels);
            // A pen at 20.6 pixels gives a whole of 20 and a shift of 38, in FreeType's 1/64 pixel
            // units.
            FT_Vector shift{std::lround((penPixels - whole) * 64), 0};
            FT_Set_Transform(face, nullptr, &shift);
            if (FT_Load_Glyph(face, FT_Get_Char_Index(face, text[k]), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
                paintGlyph(cr, *face->glyph,
                           chain({labelToSurface, translation(whole / sx, baseline), scaling(1 / sx, -1 / sy)}));
            }
            pen += font.advance(text[k], fontSize);
            if (k + 1 < text.size()) pen += font.kerning(text[k], text[k + 1], fontSize);
        }
    }
    // The last glyph's shift would otherwise stay on the face for the font's next user.
    FT_Set_Transform(face, nullptr, nullptr);
    cairo_restore(cr);
}

}  // namespace engine
