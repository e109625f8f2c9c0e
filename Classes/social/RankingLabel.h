#pragma once

#include <string>

#include "core/Fonts.h"
#include "engine/base/Geometry.h"
#include "engine/text/Label.h"

// The labels of the rankings and the friend card: a text in a box of the given size, aligned
// and coloured, added to its parent.
class RankingLabel {
public:
    static constexpr const char* kCaptionFont = Fonts::kCaption;
    static constexpr const char* kNumberFont = Fonts::kNumber;

    static engine::Label* add(engine::Node* parent, const std::string& text, const char* font, float size,
                              const engine::Size& box, engine::TextHAlignment horizontal,
                              engine::TextVAlignment vertical, const engine::Color3B& colour);

private:
    RankingLabel() = default;
};
