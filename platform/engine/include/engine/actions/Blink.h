#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Hides and shows a node `times` times over the duration, then leaves its visibility as
// it was before the blinking started (also when stopped early).
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    bool init(float duration, unsigned times);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    Blink* reverse() const override;

private:
    unsigned times_ = 0;
    bool wasVisible_ = true;
};

}  // namespace engine
