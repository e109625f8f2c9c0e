#pragma once

#include "engine/Action.h"

namespace engine {

// Flips a node's visibility at once.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }

    void update(float progress) override;
    ToggleVisibility* reverse() const override;
};

}  // namespace engine
