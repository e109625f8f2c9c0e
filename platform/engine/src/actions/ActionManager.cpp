/*
 * Steps the running actions of many nodes once per update, in the order the nodes joined. targets_
 * maps a node to its actions, order_ keeps the sequence, and an entry's orderIndex is its place
 * there. Removal only clears a slot and notes the node in withGaps_; compact later erases the gaps
 * and drops nodes left without actions. While inPass_ is set that tidying waits, so a step can add
 * or remove actions without shifting the slots being looped over.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::TargetActions* ActionManager::find(const Node* target) {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : &it->second;
}

const ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : &it->second;
}

// The node is retained once, when its entry is made, however many actions it gets. paused counts
// only then too: a node already listed keeps its current state.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto [it, inserted] = targets_.emplace(target, TargetActions{});
    TargetActions& entry = it->second;
    if (inserted) {
        entry.paused = paused;
        target->retain();
        entry.orderIndex = order_.size();
        order_.push_back(target);
    }
    action->retain();
    // An action added during a pass is marked fresh, so it gets no step until the next pass, even
    // if its node's turn is still to come.
    entry.actions.push_back({action, inPass_});
    addedInPass_ = addedInPass_ || inPass_;
    ++entry.live;
    action->startWithTarget(target);
}

void ActionManager::removeAt(Node* target, TargetActions& entry, std::size_t index, bool stopAction) {
    Action* action = entry.actions[index].action;
    if (!action) return;
    // Cleared before stop() runs, so a nested removal of the same action finds an empty slot and
    // returns instead of releasing it twice.
    entry.actions[index].action = nullptr;
    --entry.live;
    if (!entry.hasGaps) {
        entry.hasGaps = true;
        withGaps_.push_back(target);
    }
    // Read now because entry must not be touched after stop(): outside a pass, code run from there
    // may compact and erase it.
    const bool targetDone = entry.live == 0;
    // A removed action is told so: a composite then stops at once, even in the middle of its
    // own step, and an action that changed the node for a while (blinking) puts it back.
    if (stopAction) action->stop();
    action->release();
    if (targetDone && !inPass_) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getTarget();
    TargetActions* entry = find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i)
        if (entry->actions[i].action == action) return removeAt(target, *entry, i);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetActions* entry = find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        Action* action = entry->actions[i].action;
        if (action && action->getTag() == tag) return removeAt(target, *entry, i);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetActions* entry = find(target);
    if (!entry) return;
    RefHolder hold(target);
    bool wasInPass = inPass_;
    inPass_ = true;  // defer compaction until every action is cut
    for (std::size_t i = 0; i < entry->actions.size(); ++i) removeAt(target, *entry, i);
    // Restores the earlier value rather than false, so a call made from inside update leaves
    // compaction to the end of that pass.
    inPass_ = wasInPass;
    if (!inPass_) compact();
}

void ActionManager::removeAllActions() {
    // Works on a copy, since each removal outside a pass may compact order_ and move its elements.
    std::vector<Node*> targets = order_;
    for (Node* target : targets)
        if (target) removeAllActionsFromTarget(target);
    if (!inPass_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetActions* entry = find(target);
    if (!entry) return nullptr;
    for (const Running& running : entry->actions)
        if (running.action && running.action->getTag() == tag) return running.action;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const TargetActions* entry = find(target);
    return entry ? entry->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetActions* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetActions* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const TargetActions* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::stepTarget(Node* target, TargetActions& entry, float dt) {
    // The pause flag is tested before each action, so one that pauses its own node holds back the
    // rest in the same pass.
    const std::size_t count = entry.actions.size();
    for (std::size_t i = 0; i < count && !entry.paused; ++i) {
        // By index: a step may add actions and move the vector.
        Action* action = entry.actions[i].action;
        if (!action || entry.actions[i].fresh) continue;
        RefHolder hold(action);
        action->step(dt);
        // The slot no longer holds the action if its own step removed it; it was then stopped
        // already and must not be stopped again.
        if (!action->isDone() || entry.actions[i].action != action) continue;
        action->stop();
        // Passes false because stop() was called just above.
        removeAt(target, entry, i, false);
    }
}

void ActionManager::update(float dt) {
    inPass_ = true;
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Node* target = order_[i];
        if (!target) continue;
        TargetActions* entry = find(target);
        if (!entry || entry->live == 0 || entry->paused) continue;
        RefHolder hold(target);
        stepTarget(target, *entry, dt);
    }
    if (addedInPass_) {
        for (auto& entry : targets_)
            for (Running& running : entry.second.actions) running.fresh = false;
        addedInPass_ = false;
    }
    inPass_ = false;
    compact();
}

void ActionManager::compact() {
    std::vector<Node*> tidy;
    tidy.swap(withGaps_);
    std::vector<Node*> released;
    for (Node* target : tidy) {
        TargetActions* entry = find(target);
        if (!entry) continue;
        entry->hasGaps = false;
        auto& actions = entry->actions;
        actions.erase(std::remove_if(actions.begin(), actions.end(), [](const Running& r) { return !r.action; }),
                      actions.end());
        if (!actions.empty()) continue;
        // Emptied in place, which keeps the orderIndex of the other nodes valid without a search.
        order_[entry->orderIndex] = nullptr;
        ++emptySlots_;
        targets_.erase(target);
        released.push_back(target);
    }
    if (released.empty()) return;
    // Sweeps only when more than half the slots are empty: with 10 slots, 5 empty ones stay, while
    // a sixth triggers the sweep and leaves 4 nodes to renumber.
    if (emptySlots_ * 2 > order_.size()) {
        order_.erase(std::remove(order_.begin(), order_.end(), nullptr), order_.end());
        for (std::size_t i = 0; i < order_.size(); ++i) find(order_[i])->orderIndex = i;
        emptySlots_ = 0;
    }
    // Release last: a target's destructor may stop actions of other nodes.
    for (Node* target : released) target->release();
}

}  // namespace engine
