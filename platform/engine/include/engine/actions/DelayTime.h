#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Does nothing for its duration; the pause between the members of a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    void update(float) override {}
    DelayTime* reverse() const override;
};

}  // namespace engine
