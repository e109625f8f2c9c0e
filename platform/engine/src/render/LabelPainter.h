#pragma once

#include <cairo.h>

#include "engine/base/Geometry.h"

namespace engine {

class Label;

// Draws a label's laid-out lines with FreeType glyphs of its font, each glyph rendered at
// the size it shows on the surface and placed where the layout's advances and kerning put
// it, so the drawn lines are as wide as the label measured them.
void paintLabel(cairo_t* cr, const Label& label, const cairo_matrix_t& labelToSurface, const Color3B& color,
                uint8_t opacity);

}  // namespace engine
