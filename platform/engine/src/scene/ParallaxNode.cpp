/*
 * Moves each child at its own fraction of this node's movement. Every child added has a layer
 * record with its ratio and offset, and each change of this node's position recomputes the child
 * positions from those records, so a position set directly on a child lasts only until then.
 */
#include "engine/scene/ParallaxNode.h"

#include <algorithm>

#include "engine/scene/DumpText.h"

namespace engine {

void ParallaxNode::addChild(Node* child, int zOrder, const Vec2& ratio, const Vec2& offset) {
    if (!child || child->getParent()) return;
    Node::addChild(child, zOrder, child->getTag());
    if (child->getParent() != this) return;
    layers_.push_back({child, ratio, offset});
    place(layers_.back());
}

void ParallaxNode::addChild(Node* child, int zOrder, int tag) {
    if (!child || child->getParent()) return;
    Vec2 offset = child->getPosition();
    Node::addChild(child, zOrder, tag);
    // The base call can refuse the child, and its enter callbacks can remove it again; neither
    // case may leave a record behind.
    if (child->getParent() != this) return;
    layers_.push_back({child, {1, 1}, offset});
    place(layers_.back());
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    // The record holds a bare pointer, so it goes before the base call can free the child.
    layers_.erase(std::remove_if(layers_.begin(), layers_.end(), [child](const Layer& l) { return l.child == child; }),
                  layers_.end());
    Node::removeChild(child, cleanup);
}

void ParallaxNode::setPosition(const Vec2& position) {
    Node::setPosition(position);
    for (const Layer& layer : layers_) place(layer);
}

// The child sits inside this node, which itself stands at its position, so its own position
// takes that back out.
void ParallaxNode::place(const Layer& layer) const {
    const Vec2& p = getPosition();
    // With position 100, ratio 0.5 and offset 10, the child gets 10 + 50 - 100 = -40, which the
    // parent sees at 100 - 40 = 60, that is 10 + 50.
    layer.child->setPosition(layer.offset.x + p.x * layer.ratio.x - p.x, layer.offset.y + p.y * layer.ratio.y - p.y);
}

bool ParallaxNode::getParallax(const Node* child, Vec2& ratio, Vec2& offset) const {
    for (const Layer& layer : layers_) {
        if (layer.child != child) continue;
        ratio = layer.ratio;
        offset = layer.offset;
        return true;
    }
    return false;
}

void ParallaxNode::describe(std::ostream& out) const { out << " layers=" << layers_.size(); }

}  // namespace engine
