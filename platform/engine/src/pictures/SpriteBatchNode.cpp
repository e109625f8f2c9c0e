/*
 * Groups sprites that share one texture. Both create functions lead to initWithTexture, which sets
 * the texture that addChild later compares each new child against, so a batch has to be
 * initialised before children are added. The picture name serves the log and the dump.
 */
#include "engine/pictures/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/TextureCache.h"
#include "engine/scene/DumpText.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned capacity) {
    auto* batch = new SpriteBatchNode();
    if (!batch->initWithFile(file, capacity)) {
        delete batch;
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
    auto* batch = new SpriteBatchNode();
    if (!batch->initWithTexture(texture, capacity)) {
        delete batch;
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

bool SpriteBatchNode::initWithFile(const std::string& file, unsigned capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    // A failed load stops before initWithTexture. On success the file name is stored afterwards,
    // since initWithTexture writes the texture's own name first.
    if (!texture || !initWithTexture(texture, capacity)) return false;
    pictureName_ = file;
    return true;
}

// The capacity only sizes the drawing buffers, which a headless batch does not have.
bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned) {
    if (!texture) {
        log("SpriteBatchNode: no texture given");
        return false;
    }
    Node::init();
    texture_ = texture;
    pictureName_ = texture->getName();
    return true;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // Textures are compared as objects, not by name, so an equal picture held in another texture
    // is refused. A refused child is logged and not attached. Null passes this test and is left to
    // Node::addChild.
    if (child && (!sprite || sprite->getTexture() != texture_.get())) {
        log("SpriteBatchNode: refused a child that is not a sprite of \"%s\"", pictureName_.c_str());
        return;
    }
    Node::addChild(child, zOrder, tag);
}

void SpriteBatchNode::describe(std::ostream& out) const {
    out << " picture=";
    writeDumpText(out, pictureName_);
}

}  // namespace engine
