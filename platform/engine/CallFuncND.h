#pragma once

#include <functional>
#include <type_traits>

#include "engine/CallFunc.h"

namespace engine {

class Node;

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
