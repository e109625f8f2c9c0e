/*
 * Adds a node argument to the CallFunc scheme: both create() forms end in one stored function,
 * which execute() calls.
 */
#pragma once

#include <functional>
#include <type_traits>

#include "engine/CallFunc.h"

namespace engine {

class Node;

// Calls a function at once with the node that runs the action.
class CallFuncN : public CallFunc {
public:
    using Function = std::function<void(Node*)>;

    template <class T, class U>
    static CallFuncN* create(T* owner, void (U::*member)(Node*)) {
        static_assert(std::is_base_of<U, T>::value && std::is_base_of<Ref, T>::value,
                      "the owner must be a Ref of the member's class");
        if (!owner || !member) return nullptr;
        // The lambda keeps only a raw pointer; the owner passed beside it is what init() retains.
        U* self = owner;
        return createAutoreleased<CallFuncN>(owner, [self, member](Node* node) { (self->*member)(node); });
    }
    static CallFuncN* create(Function function);

    bool init(Ref* owner, Function function);
    CallFuncN* reverse() const override;

protected:
    void execute() override;

private:
    // Separate from the base class's function, which stays empty here because init() does not call
    // CallFunc::init().
    Function function_;
};

}  // namespace engine
