#pragma once

#include "engine/Action.h"

namespace engine {

// Takes the node out of its parent, by default with clean-up, which also stops the
// action that runs this one.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);

    void update(float progress) override;

private:
    bool cleanup_ = true;
};

}  // namespace engine
