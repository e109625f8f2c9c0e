/*
 * Carries out one-off changes to a node, or calls a function, each time update runs, whatever
 * progress it is given. Visibility, placing and removal act directly on the target. The
 * function-calling actions share an owner reference and an update that goes through a
 * virtual-style execute step, with variants that also pass the target and a data pointer.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() { return createAutoreleased<Show>(); }

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createAutoreleased<Hide>(); }

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return createAutoreleased<ToggleVisibility>(); }

// Each update flips the state again, so two updates cancel out; its own reverse is therefore
// another toggle.
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

Place* Place::create(const Vec2& position) { return createAutoreleased<Place>(position); }

bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

// An empty function gives null, so callers must check the result before using it.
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
    // Retaining comes before releasing so that setting the same owner again cannot destroy it when
    // this action holds its last reference.
    safeRetain(owner);
    safeRelease(owner_);
    owner_ = owner;
}

void CallFunc::update(float) {
    // The call may stop this action or drop the last reference to whatever holds it.
    RefHolder hold(this);
    execute();
}

// Replaced in the variants below to pass more arguments; update calls it while holding a reference
// to this action.
void CallFunc::execute() {
    if (function_) function_();
}

// A call cannot be undone, so the reverse calls the same function again, with a copy of it and the
// same owner.
CallFunc* CallFunc::reverse() const { return createAutoreleased<CallFunc>(owner_, function_); }

CallFuncN* CallFuncN::create(Function function) {
    if (!function) return nullptr;
    return createAutoreleased<CallFuncN>(nullptr, std::move(function));
}

bool CallFuncN::init(Ref* owner, Function function) {
    setOwner(owner);
    function_ = std::move(function);
    return true;
}

// Passes target_ without a null check, so the function has to cope with what it receives.
void CallFuncN::execute() {
    if (function_) function_(target_);
}

CallFuncN* CallFuncN::reverse() const { return createAutoreleased<CallFuncN>(getOwner(), function_); }

CallFuncND* CallFuncND::create(Function function, void* data) {
    if (!function) return nullptr;
    return createAutoreleased<CallFuncND>(nullptr, std::move(function), data);
}

// The data pointer is stored as given and not freed here; whoever supplies it must keep it valid
// for as long as this action or its reverse may run.
bool CallFuncND::init(Ref* owner, Function function, void* data) {
    setOwner(owner);
    function_ = std::move(function);
    data_ = data;
    return true;
}

void CallFuncND::execute() {
    if (function_) function_(target_, data_);
}

CallFuncND* CallFuncND::reverse() const { return createAutoreleased<CallFuncND>(getOwner(), function_, data_); }

}  // namespace engine
