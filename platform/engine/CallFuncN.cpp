/*
 * Stores a function that takes a node and calls it with target_ when the inherited update() runs
 * execute().
 */
#include "engine/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(Function function) {
    if (!function) return nullptr;
    return createAutoreleased<CallFuncN>(nullptr, std::move(function));
}

bool CallFuncN::init(Ref* owner, Function function) {
    setOwner(owner);
    function_ = std::move(function);
    return true;
}

void CallFuncN::execute() {
    if (function_) function_(target_);
}

// The copy retains the same owner.
CallFuncN* CallFuncN::reverse() const { return createAutoreleased<CallFuncN>(getOwner(), function_); }

}  // namespace engine
