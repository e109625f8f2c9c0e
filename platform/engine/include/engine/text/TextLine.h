#pragma once

#include <string>

namespace engine {

// One line of a label's text as laid out, with its width in points.
struct TextLine {
    std::string text;  // UTF-8
    float width = 0;
};

}  // namespace engine
