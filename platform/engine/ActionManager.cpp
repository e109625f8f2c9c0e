/*
 * Keeps the running actions of each node and steps them once per update. addAction() files an
 * action under its target, update() goes through the targets in the order they were added, and
 * compact() drops emptied slots and finished targets. During a pass, removeAt() only empties a
 * slot, and an added action is marked fresh to wait for the next pass. The manager holds a
 * reference to each target with an entry and to each action in a slot.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Node.h"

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

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto [it, inserted] = targets_.emplace(target, TargetActions{});
    TargetActions& entry = it->second;
    // The paused argument counts only when the target gets a new entry; an existing entry keeps
    // its own state.
    if (inserted) {
        entry.paused = paused;
        target->retain();
        order_.push_back(target);
    }
    action->retain();
    entry.actions.push_back({action, inPass_});
    ++entry.live;
    action->startWithTarget(target);
}

void ActionManager::removeAt(Node* target, TargetActions& entry, std::size_t index, bool stopAction) {
    Action* action = entry.actions[index].action;
    if (!action) return;
    // The slot is emptied before stop() runs, so a nested removal of the same action finds nothing
    // to do.
    entry.actions[index].action = nullptr;
    --entry.live;
    // Read before stop(), which may remove the target's other actions and with them the entry.
    const bool targetDone = entry.live == 0;
    // A removed action is told so: a composite then stops at once, even in the middle of its
    // own step, and an action that changed the node for a while (blinking) puts it back.
    if (stopAction) action->stop();
    action->release();
    if (targetDone && !inPass_) compact();
    (void)target;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getTarget();
    TargetActions* entry = find(target);
    if (!entry) return;
    // Returns right after the removal, because compaction may have destroyed the entry the loop
    // reads.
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
    // The size is read anew on each turn, so an action added by another's stop() is removed too.
    inPass_ = true;  // defer compaction until every action is cut
    for (std::size_t i = 0; i < entry->actions.size(); ++i) removeAt(target, *entry, i);
    inPass_ = wasInPass;
    if (!inPass_) compact();
}

void ActionManager::removeAllActions() {
    // Works on a copy, since compaction erases from order_ while the targets are being cleared.
    std::vector<Node*> targets = order_;
    for (Node* target : targets) removeAllActionsFromTarget(target);
    compact();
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
    // Counts live actions, not slots, as some slots may be empty until the next compaction.
    return entry ? entry->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    // Pausing is remembered only in an entry: for a target without actions this does nothing.
    if (TargetActions* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetActions* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const TargetActions* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::stepTarget(Node* target, float dt) {
    TargetActions* entry = find(target);
    if (!entry || entry->paused) return;
    // Fixed before the loop, so actions appended by a step are not reached in this pass.
    const std::size_t count = entry->actions.size();
    for (std::size_t i = 0; i < count; ++i) {
        entry = find(target);  // a step may add actions and move the vector
        if (!entry || entry->paused) return;
        Running& running = entry->actions[i];
        if (!running.action || running.fresh) continue;
        Action* action = running.action;
        // The step may remove its own action; the hold keeps it alive for the isDone() check.
        RefHolder hold(action);
        action->step(dt);
        if (!action->isDone()) continue;
        entry = find(target);
        // If the step already removed the action, its slot no longer matches and there is nothing
        // left to finish.
        if (!entry || i >= entry->actions.size() || entry->actions[i].action != action) continue;
        action->stop();
        // Passes false because stop() has just been called; a second call would undo the action's
        // effects twice.
        removeAt(target, *entry, i, false);
    }
}

void ActionManager::update(float dt) {
    inPass_ = true;
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Node* target = order_[i];
        // An earlier target's step may have taken this entry away, so it is looked up before the
        // target is touched.
        if (!find(target)) continue;
        RefHolder hold(target);
        stepTarget(target, dt);
    }
    // Actions added during this pass become ordinary ones and get their first step in the next
    // update.
    for (auto& entry : targets_)
        for (Running& running : entry.second.actions) running.fresh = false;
    inPass_ = false;
    compact();
}

void ActionManager::compact() {
    std::vector<Node*> released;
    for (auto it = order_.begin(); it != order_.end();) {
        Node* target = *it;
        TargetActions* entry = find(target);
        if (!entry) {
            it = order_.erase(it);
            continue;
        }
        auto& actions = entry->actions;
        // Slots holding A, null, B become A, B; a target left with no slots loses its entry and
        // its place in order_.
        actions.erase(std::remove_if(actions.begin(), actions.end(), [](const Running& r) { return !r.action; }),
                      actions.end());
        if (actions.empty()) {
            targets_.erase(target);
            released.push_back(target);
            it = order_.erase(it);
        } else {
            ++it;
        }
    }
    // Release last: a target's destructor may stop actions of other nodes.
    for (Node* target : released) target->release();
}

}  // namespace engine
