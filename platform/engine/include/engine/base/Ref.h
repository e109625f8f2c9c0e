#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// Intrusive reference count. A new object starts with one reference owned by its
// creator; autorelease() hands that reference to the pool, which drops it at the end
// of the current main-loop pass.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned referenceCount() const { return refs_; }

    // Number of live Ref objects in the process; the tests use it to prove balance. Only
    // debug builds count (release builds answer 0, and countsLiveObjects() says which).
    static long liveCount();
    static bool countsLiveObjects();

    // Every Ref object is allocated through these, so that the ones made inside a
    // RefArena::Scope can be placed together (see RefArena.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size);

protected:
    Ref();

private:
    unsigned refs_ = 1;
};

// The objects autoreleased since the last drain. The director drains it once per pass.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();

    void add(Ref* object) { objects_.push_back(object); }
    void drain();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// The `create` + `init` convention: allocate, run init(args...), and hand back an
// autoreleased object, or nullptr when init refuses.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

inline void safeRelease(Ref* object) {
    if (object) object->release();
}

inline void safeRetain(Ref* object) {
    if (object) object->retain();
}

}  // namespace engine

namespace engine {

// Holds one reference for the length of a scope, so a callback can drop the last outside
// reference to its own object without the object dying under it.
class RefHolder {
public:
    explicit RefHolder(Ref* object) : object_(object) { safeRetain(object_); }
    ~RefHolder() { safeRelease(object_); }
    RefHolder(const RefHolder&) = delete;
    RefHolder& operator=(const RefHolder&) = delete;

private:
    Ref* object_;
};

}  // namespace engine
