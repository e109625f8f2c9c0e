/*
 * Builds a layer filled with one colour, sized to the window unless the caller gives a size. Both
 * create paths allocate, initialise and autorelease the layer, so a caller that wants to keep it
 * must retain it or add it to a parent.
 */
#include "engine/scene/LayerColor.h"

#include "engine/scene/Director.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    Layer::init();
    // Colour layers place by their lower-left corner, like plain layers.
    setAnchorPoint({0, 0});
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    // Alpha is stored apart from the colour, as the node's opacity, so later fades leave red,
    // green and blue alone.
    setOpacity(color.a);
    return true;
}

void LayerColor::describe(std::ostream& out) const {
    const Color3B& c = getColor();
    // The channels are bytes, which a stream would print as characters without the casts.
    out << " color=(" << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ") size=(" << getContentSize().width
        << ',' << getContentSize().height << ')';
}

}  // namespace engine
