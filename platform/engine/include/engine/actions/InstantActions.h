#pragma once

#include <functional>
#include <type_traits>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Makes a node visible at once.
class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }

    void update(float progress) override;
    ActionInstant* reverse() const override;
};

// Makes a node invisible at once.
class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }

    void update(float progress) override;
    ActionInstant* reverse() const override;
};

// Flips a node's visibility at once.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }

    void update(float progress) override;
    ToggleVisibility* reverse() const override;
};

// Puts a node at a point at once.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);

    void update(float progress) override;

private:
    Vec2 position_;
};

// Takes the node out of its parent, by default with clean-up, which also stops the
// action that runs this one.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);

    void update(float progress) override;

private:
    bool cleanup_ = true;
};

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
        U* self = owner;
        return createAutoreleased<CallFuncN>(owner, [self, member](Node* node) { (self->*member)(node); });
    }
    static CallFuncN* create(Function function);

    bool init(Ref* owner, Function function);
    CallFuncN* reverse() const override;

protected:
    void execute() override;

private:
    Function function_;
};

// Calls a function at once with the node that runs the action and a pointer given at
// creation. The pointer is passed as it is; what it points to is the caller's to keep alive.
class CallFuncND : public CallFunc {
public:
    using Function = std::function<void(Node*, void*)>;

    template <class T, class U>
    static CallFuncND* create(T* owner, void (U::*member)(Node*, void*), void* data) {
        static_assert(std::is_base_of<U, T>::value && std::is_base_of<Ref, T>::value,
                      "the owner must be a Ref of the member's class");
        if (!owner || !member) return nullptr;
        U* self = owner;
        return createAutoreleased<CallFuncND>(
            owner, [self, member](Node* node, void* d) { (self->*member)(node, d); }, data);
    }
    static CallFuncND* create(Function function, void* data);

    bool init(Ref* owner, Function function, void* data);
    CallFuncND* reverse() const override;

    void* getData() const { return data_; }

protected:
    void execute() override;

private:
    Function function_;
    void* data_ = nullptr;
};

}  // namespace engine
