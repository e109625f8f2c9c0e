#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once per pass. Targets and actions are retained while an
// action runs. Actions added during a pass start in the next one; actions may add, stop or
// remove anything during the pass. Every action gets stop() once, when it finishes or is
// removed.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Running {
        Action* action;  // null once removed
        bool fresh;
    };
    struct TargetActions {
        std::vector<Running> actions;
        bool paused = false;
        bool hasGaps = false;  // removed actions still leave null slots
        std::size_t live = 0;
        std::size_t orderIndex = 0;  // its slot in order_
    };

    TargetActions* find(const Node* target);
    const TargetActions* find(const Node* target) const;
    void removeAt(Node* target, TargetActions& entry, std::size_t index, bool stopAction = true);
    void stepTarget(Node* target, TargetActions& entry, float dt);
    void compact();

    // Entries are only erased by compact(), never during a pass, so a pointer to one stays
    // good for the whole pass (the map's nodes do not move when it grows).
    std::unordered_map<const Node*, TargetActions> targets_;
    // Targets in the order they first got an action; a target that has none left leaves a
    // null slot, squeezed out once half the slots are empty, so that removing the actions of
    // many nodes one by one (a list torn down) costs no pass over all the others each time.
    std::vector<Node*> order_;
    std::size_t emptySlots_ = 0;
    std::vector<Node*> withGaps_;  // targets whose entries compact() must tidy
    bool inPass_ = false;
    bool addedInPass_ = false;
};

}  // namespace engine
