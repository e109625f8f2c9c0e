#pragma once

#include <ostream>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

// Shared spelling of values on scene-dump lines, so dumps stay stable and readable.

// Whole numbers without decimals, others with at most two.
void writeDumpNumber(std::ostream& out, float value);
// In double quotes, with quotes, backslashes and line breaks escaped: one node, one line.
void writeDumpText(std::ostream& out, const std::string& text);
// "(r,g,b)".
void writeDumpColor(std::ostream& out, const Color3B& color);

}  // namespace engine
