/*
 * Wraps a cairo image surface as an opaque canvas whose origin is at the bottom left, and supplies
 * the pieces for drawing textures on it. toSurface maps node coordinates to cairo's, isDrawable
 * screens a matrix before use, and surfaceOf turns part of a texture into a cairo source.
 * copyPixels reads the finished picture back as RGBA.
 */
#include "render/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/pictures/Texture2D.h"

namespace engine {

namespace {

// Fractions are cut off, so 99.9 gives 99. Sizes below 1 or not finite give 0, which leaves the
// canvas without a surface; larger ones stop at 16384.
int pixelsFor(float points) {
    if (!std::isfinite(points) || points < 1) return 0;
    return static_cast<int>(std::min(points, 16384.0f));
}

// Multiplies two values of 0 to 255 as fractions of 255, rounded: 200 by 128 is 25727 / 255, so
// 100. Scaling by 255 changes nothing.
uint8_t scaled(unsigned value, unsigned by) { return static_cast<uint8_t>((value * by + 127) / 255); }

}  // namespace

Canvas::Canvas(const Size& size) : width_(pixelsFor(size.width)), height_(pixelsFor(size.height)) {
    if (width_ == 0 || height_ == 0) return;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cr_ = cairo_create(surface_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    // A new surface is transparent; copyPixels relies on this opaque black ground.
    cairo_paint(cr_);
}

Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

bool Canvas::isUsable() const {
    // Cairo errors stick to the context, so one failed call makes the canvas unusable from then
    // on.
    return cr_ && cairo_status(cr_) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
}

cairo_matrix_t Canvas::toSurface(const AffineTransform& t) const {
    cairo_matrix_t flip;
    // Cairo counts y downwards from the top: on a canvas 480 high, y = 100 becomes 380.
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, height_);
    cairo_matrix_t node;
    cairo_matrix_init(&node, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return chain({flip, node});
}

bool Canvas::isDrawable(const cairo_matrix_t& m) {
    for (double v : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0})
        if (!std::isfinite(v) || std::fabs(v) > 1e7) return false;
    cairo_matrix_t inverse = m;
    // Setting a matrix without an inverse, such as a scale of 0, would put the cairo context into
    // a lasting error.
    return cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
}

// The caller owns the returned surface and must destroy it. Null means an empty part, one reaching
// outside the texture, pixels that do not match the texture's size, or a cairo failure.
cairo_surface_t* Canvas::surfaceOf(const Texture2D& texture, const std::vector<uint8_t>& pixels, int x, int y,
                                   int width, int height, const Color3B& tint) const {
    const int textureWidth = texture.getPixelsWide();
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > textureWidth ||
        y + height > texture.getPixelsHigh() ||
        pixels.size() != static_cast<std::size_t>(textureWidth) * static_cast<std::size_t>(texture.getPixelsHigh()) * 4)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < height; ++row) {
        // In a texture 64 wide, the part at x = 8, y = 2 starts at byte (2 * 64 + 8) * 4 = 544.
        const uint8_t* from = &pixels[(static_cast<std::size_t>(y + row) * static_cast<std::size_t>(textureWidth) +
                                       static_cast<std::size_t>(x)) * 4];
        unsigned char* to = data + static_cast<std::ptrdiff_t>(row) * stride;
        for (int column = 0; column < width; ++column, from += 4, to += 4) {
            const unsigned alpha = from[3];
            // ARGB32 wants premultiplied colour, so the tint comes first and alpha second: red 200
            // with tint 128 and alpha 128 goes to 100, then 50. Alpha itself is not tinted.
            const uint32_t argb = alpha << 24 | uint32_t{scaled(scaled(from[0], tint.r), alpha)} << 16 |
                                  uint32_t{scaled(scaled(from[1], tint.g), alpha)} << 8 |
                                  scaled(scaled(from[2], tint.b), alpha);
            std::memcpy(to, &argb, sizeof argb);
        }
    }
    // Cairo must be told of pixels written behind its back.
    cairo_surface_mark_dirty(surface);
    return surface;
}

// The buffer needs width * height * 4 bytes. Rows are written from the top without the padding
// that the stride may hold.
void Canvas::copyPixels(uint8_t* rgba) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int row = 0; row < height_; ++row) {
        const unsigned char* from = data + static_cast<std::ptrdiff_t>(row) * stride;
        for (int column = 0; column < width_; ++column, from += 4, rgba += 4) {
            uint32_t argb;
            std::memcpy(&argb, from, sizeof argb);
            // The picture starts opaque and every drawing step keeps it so.
            rgba[0] = static_cast<uint8_t>(argb >> 16);
            rgba[1] = static_cast<uint8_t>(argb >> 8);
            rgba[2] = static_cast<uint8_t>(argb);
            rgba[3] = 255;
        }
    }
}

// The last matrix listed is applied to a point first, so {flip, node} places the node and then
// flips. An empty list gives the identity.
cairo_matrix_t chain(std::initializer_list<cairo_matrix_t> matrices) {
    cairo_matrix_t result;
    cairo_matrix_init_identity(&result);
    for (const cairo_matrix_t& m : matrices) {
        cairo_matrix_t next;
        // cairo_matrix_multiply(r, a, b) applies a first, then b.
        cairo_matrix_multiply(&next, &m, &result);
        result = next;
    }
    return result;
}

cairo_matrix_t translation(double x, double y) {
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, x, y);
    return m;
}

cairo_matrix_t scaling(double x, double y) {
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, x, y);
    return m;
}

}  // namespace engine
