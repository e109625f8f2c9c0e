#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Runs its members together from the same start; it lasts as long as the longest, and each
// member finishes (instant ones run) exactly once. Null members are left out.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    // Every member reversed, the shorter ones delayed so that all of them end together,
    // as they began together; null when a member has no reverse.
    Spawn* reverse() const override;

    std::size_t getActionCount() const { return actions_.size(); }

private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

}  // namespace engine
