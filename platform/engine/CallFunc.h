#pragma once

#include <functional>
#include <type_traits>

#include "engine/Action.h"

namespace engine {

// Calls a function at once. The member-function form holds a reference to the object it
// calls for as long as the action lives, so a call can never reach a freed object.
class CallFunc : public ActionInstant {
public:
    template <class T, class U>
    static CallFunc* create(T* owner, void (U::*member)()) {
        static_assert(std::is_base_of<U, T>::value && std::is_base_of<Ref, T>::value,
                      "the owner must be a Ref of the member's class");
        if (!owner || !member) return nullptr;
        U* self = owner;
        return createAutoreleased<CallFunc>(owner, [self, member] { (self->*member)(); });
    }
    static CallFunc* create(std::function<void()> function);

    bool init(Ref* owner, std::function<void()> function);
    ~CallFunc() override;

    void update(float progress) override;
    // The same call: a call has no opposite, and a reversed sequence still makes it.
    CallFunc* reverse() const override;

    Ref* getOwner() const { return owner_; }

protected:
    void setOwner(Ref* owner);
    // Makes the call; the node that runs the action is target_.
    virtual void execute();

private:
    Ref* owner_ = nullptr;
    std::function<void()> function_;
};

}  // namespace engine
