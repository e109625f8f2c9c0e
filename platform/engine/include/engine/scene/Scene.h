#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows; its size is the window size.
class Scene : public Node {
public:
    static Scene* create() { return createAutoreleased<Scene>(); }
    bool init() override;
    // Transitions override this: the director then leaves the scenes' stage calls to them.
    virtual bool isTransition() const { return false; }
};

}  // namespace engine
