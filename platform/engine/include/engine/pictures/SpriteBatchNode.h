#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/pictures/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// A node whose children are sprites of its one texture, drawn together. Headless, it only
// holds them, and refuses (with a log line) a child that is not a sprite of its texture.
class SpriteBatchNode : public Node {
public:
    static constexpr unsigned kDefaultCapacity = 29;

    // Null (logged) when the picture cannot be loaded.
    static SpriteBatchNode* create(const std::string& file, unsigned capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = kDefaultCapacity);

    bool initWithFile(const std::string& file, unsigned capacity);
    bool initWithTexture(Texture2D* texture, unsigned capacity);

    Texture2D* getTexture() const { return texture_.get(); }

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;

protected:
    void describe(std::ostream& out) const override;

private:
    RefPtr<Texture2D> texture_;
    std::string pictureName_;
};

}  // namespace engine
