/*
 * Creates a label, colours it and attaches it to the parent. It sets no position, so that is left
 * to the caller.
 */
#include "social/RankingLabel.h"

engine::Label* RankingLabel::add(engine::Node* parent, const std::string& text, const char* font, float size,
                                 const engine::Size& box, engine::TextHAlignment horizontal,
                                 engine::TextVAlignment vertical, const engine::Color3B& colour) {
    engine::Label* label = engine::Label::create(text, font, size, box, horizontal, vertical);
    label->setColor(colour);
    parent->addChild(label);
    return label;
}
