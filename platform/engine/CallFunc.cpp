#include "engine/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    if (!function) return nullptr;
    return createAutoreleased<CallFunc>(nullptr, std::move(function));
}

bool CallFunc::init(Ref* owner, std::function<void()> function) {
    setOwner(owner);
    function_ = std::move(function);
    return true;
}

CallFunc::~CallFunc() { safeRelease(owner_); }

void CallFunc::setOwner(Ref* owner) {
    safeRetain(owner);
    safeRelease(owner_);
    owner_ = owner;
}

void CallFunc::update(float) {
    // The call may stop this action or drop the last reference to whatever holds it.
    RefHolder hold(this);
    execute();
}

void CallFunc::execute() {
    if (function_) function_();
}

CallFunc* CallFunc::reverse() const { return createAutoreleased<CallFunc>(owner_, function_); }

}  // namespace engine
