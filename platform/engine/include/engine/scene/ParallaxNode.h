#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

// Shows each child, in the parallax node's parent's coordinates, at the child's offset plus
// the node's position multiplied (per axis) by the child's ratio: a child of ratio 0.5
// moves half as far as the node. The children are placed again whenever the node moves.
class ParallaxNode : public Node {
public:
    static ParallaxNode* create() { return createAutoreleased<ParallaxNode>(); }

    void addChild(Node* child, int zOrder, const Vec2& ratio, const Vec2& offset);
    // A child added without a ratio moves with the node (ratio 1, offset its position).
    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;

    using Node::setPosition;
    void setPosition(const Vec2& position) override;

    // The ratio and offset of a child; false when it is not a child.
    bool getParallax(const Node* child, Vec2& ratio, Vec2& offset) const;

protected:
    void describe(std::ostream& out) const override;

private:
    struct Layer {
        Node* child;  // not retained: the child list holds it
        Vec2 ratio;
        Vec2 offset;
    };
    void place(const Layer& layer) const;

    std::vector<Layer> layers_;
};

}  // namespace engine
