#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Texture2D;

// The drawing surface of one picture and the few cairo steps the renderer takes on it.
// Positions come in design points (origin bottom left, y up); the surface's pixels run from
// the top left, y down, one pixel a point.
class Canvas {
public:
    // Whole points; a size under a point (or not a number) makes no surface, and neither
    // side grows past 16384 pixels.
    explicit Canvas(const Size& size);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool isUsable() const;
    cairo_t* context() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The matrix from a node's own points to the surface's pixels.
    cairo_matrix_t toSurface(const AffineTransform& nodeToWorld) const;
    // False for a matrix that would put the context into its error state (not finite, or
    // squashing the plane to a line): such a node shows nothing.
    static bool isDrawable(const cairo_matrix_t& matrix);

    // The part (x, y, width, height) of a texture whose pixels are `pixels`, in pixels from
    // its top left, tinted, in cairo's premultiplied form; null when the part does not lie
    // within the texture. The caller destroys it.
    cairo_surface_t* surfaceOf(const Texture2D& texture, const std::vector<uint8_t>& pixels, int x, int y, int width,
                               int height, const Color3B& tint) const;
    // The surface's pixels as opaque RGBA rows from the top.
    void copyPixels(uint8_t* rgba) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// The product of matrices, the first applied last: `chain({outer, inner})` maps through
// `inner` first.
cairo_matrix_t chain(std::initializer_list<cairo_matrix_t> matrices);
cairo_matrix_t translation(double x, double y);
cairo_matrix_t scaling(double x, double y);

}  // namespace engine
