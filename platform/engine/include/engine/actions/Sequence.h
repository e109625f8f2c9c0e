#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Runs its members one after another. Each member starts when the one before it ends and
// reads the node's state then; instant and zero-length members run exactly once each, in
// order, even when several fall into one step. Null members (a failed create) are left out.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    // The reversed members in the opposite order; null when a member has no reverse.
    Sequence* reverse() const override;

    std::size_t getActionCount() const { return actions_.size(); }

private:
    void startCurrent();
    void finishCurrent();

    std::vector<FiniteTimeAction*> actions_;
    std::vector<double> ends_;  // when each member ends, from the sequence's start
    std::size_t current_ = 0;   // the first member that has not finished
    bool currentStarted_ = false;
};

}  // namespace engine
