/*
 * Stores a function and an untyped pointer and passes both target_ and that pointer on when the
 * action executes.
 */
#include "engine/CallFuncND.h"

namespace engine {

CallFuncND* CallFuncND::create(Function function, void* data) {
    if (!function) return nullptr;
    return createAutoreleased<CallFuncND>(nullptr, std::move(function), data);
}

bool CallFuncND::init(Ref* owner, Function function, void* data) {
    setOwner(owner);
    function_ = std::move(function);
    data_ = data;
    return true;
}

void CallFuncND::execute() {
    if (function_) function_(target_, data_);
}

// Shares the owner and the same data pointer; nothing behind it is copied.
CallFuncND* CallFuncND::reverse() const { return createAutoreleased<CallFuncND>(getOwner(), function_, data_); }

}  // namespace engine
