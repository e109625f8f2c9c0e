#pragma once

#include "engine/Action.h"

namespace engine {

// Makes a node invisible at once.
class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }

    void update(float progress) override;
    ActionInstant* reverse() const override;
};

}  // namespace engine
