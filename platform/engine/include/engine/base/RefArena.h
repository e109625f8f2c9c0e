#pragma once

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
};

}  // namespace engine
