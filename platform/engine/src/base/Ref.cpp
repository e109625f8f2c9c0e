#include "engine/base/Ref.h"

#include <atomic>
#include <cassert>

namespace engine {

// Counting live objects is a debugging aid for the tests' balance checks; release builds,
// where every object creation counts, leave it out.
#ifndef NDEBUG
namespace {
std::atomic<long> gLiveRefs{0};
}

Ref::Ref() { ++gLiveRefs; }

Ref::~Ref() { --gLiveRefs; }

long Ref::liveCount() { return gLiveRefs.load(); }

bool Ref::countsLiveObjects() { return true; }
#else
Ref::Ref() = default;

Ref::~Ref() = default;

long Ref::liveCount() { return 0; }

bool Ref::countsLiveObjects() { return false; }
#endif

void Ref::retain() {
    assert(refs_ > 0 && "retain of a released object");
    ++refs_;
}

void Ref::release() {
    assert(refs_ > 0 && "release of a released object");
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // A destructor may autorelease further objects; keep draining until empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
    }
}

}  // namespace engine
