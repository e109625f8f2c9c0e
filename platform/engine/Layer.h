#pragma once

#include "engine/Node.h"

namespace engine {

// A full-window container; screens and popups derive from it.
class Layer : public Node {
public:
    static Layer* create() { return createAutoreleased<Layer>(); }
    bool init() override;
};

}  // namespace engine
