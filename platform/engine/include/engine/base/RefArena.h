#pragma once

#include <cstddef>
#include <new>

namespace engine {

// While a Scope is open on a thread, the small Ref objects made on it are placed one after
// another in shared blocks instead of each in an allocation of its own. A reader that makes
// thousands of small records at once (a server answer's list) then makes and frees them in
// a fraction of the time: no allocator call per object, and objects made together lie
// together. Nothing else changes: each object still lives by its own reference count, and
// a block goes back to the system once every object placed in it is gone (so a record kept
// long after its list holds its block, some tens of kilobytes, until then).
// The objects of a scope must be released on the thread that made them, as the main-loop
// objects the readers make are.
class RefArena {
public:
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Memory placed as a Ref object is: for the storage the containers made in a scope hold,
    // which then lies beside their objects. Freed by deallocate, with the same size, on the
    // thread that allocated it; throws std::bad_alloc when no memory is left.
    static void* allocate(std::size_t size);
    static void deallocate(void* memory, std::size_t size);
};

// A standard allocator over RefArena, for the containers' own storage.
template <class T>
struct RefArenaAllocator {
    using value_type = T;

    RefArenaAllocator() = default;
    template <class U>
    RefArenaAllocator(const RefArenaAllocator<U>&) {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / 2 / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(RefArena::allocate(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t count) { RefArena::deallocate(memory, count * sizeof(T)); }

    template <class U>
    bool operator==(const RefArenaAllocator<U>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const RefArenaAllocator<U>&) const {
        return false;
    }
};

}  // namespace engine
