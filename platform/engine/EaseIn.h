#pragma once

#include "engine/EaseAction.h"

namespace engine {

// Progress t becomes t^rate: with a rate below 1 a fast start, above 1 a slow one.
class EaseIn : public EaseAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);

    float ease(float progress) const override;

    float getRate() const { return rate_; }

private:
    float rate_ = 1;
};

}  // namespace engine
