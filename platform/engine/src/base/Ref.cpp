#include "engine/base/Ref.h"

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <new>

#include "engine/base/RefArena.h"

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_ARENA_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_ARENA_POISONS 1
#endif
#endif
#ifdef ENGINE_ARENA_POISONS
#include <sanitizer/asan_interface.h>
#endif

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

// --- placement of Ref objects ---

namespace {

// The eight bytes just ahead of every Ref object: the block it was placed in, or null for one
// allocated alone. Objects start on sixteen bytes, as operator new promises, so a placed
// object's slot starts eight bytes before such an address: the many objects of 8 mod 16
// bytes (integers, dictionaries, a record's entries) then waste no room on padding.
struct Block;
struct Placement {
    Block* block;
};
static_assert(sizeof(Placement) == 8, "a placement is the eight bytes ahead of an object");

constexpr std::size_t kAlignment = 16;

// A block of placed objects. `live` counts the objects in it not yet freed; a block that is
// no longer being filled goes when that count reaches zero.
struct alignas(kAlignment) Block {
    std::size_t live = 0;
    bool filling = true;
    char* next = nullptr;
    char* end = nullptr;
};

constexpr std::size_t kBlockSize = 64 * 1024;
// Larger objects are allocated alone even inside a scope. A record's entries (a dozen or so)
// still fit.
constexpr std::size_t kMaxPlacedSize = 512;

Placement* placementOf(void* object) { return static_cast<Placement*>(object) - 1; }

thread_local int tScopeDepth = 0;
thread_local Block* tFilling = nullptr;

// A placed object's slot: its placement and the object, to the next slot's start.
constexpr std::size_t placedSize(std::size_t objectSize) {
    return (sizeof(Placement) + objectSize + kAlignment - 1) & ~(kAlignment - 1);
}
// An object allocated alone: malloc's alignment kept, its placement just ahead of it.
constexpr std::size_t kAloneOffset = kAlignment;

// Emptied blocks kept for the next scope, up to about one long list's worth: handing them
// back to the system at once would have the next list fault its pages in again.
constexpr std::size_t kKeptBlocks = 48;

struct KeptBlocks {
    std::size_t count = 0;
    void* blocks[kKeptBlocks] = {};
    ~KeptBlocks() {
        for (std::size_t i = 0; i < count; ++i) std::free(blocks[i]);
    }
};
thread_local KeptBlocks tKept;

void freeBlock(Block* block) {
#ifdef ENGINE_ARENA_POISONS
    ASAN_UNPOISON_MEMORY_REGION(block, kBlockSize);
#endif
    block->~Block();
    if (tKept.count < kKeptBlocks) {
        tKept.blocks[tKept.count++] = block;
    } else {
        std::free(block);
    }
}

void stopFilling(Block* block) {
    if (!block) return;
    block->filling = false;
    if (block->live == 0) freeBlock(block);
}

Block* newBlock() {
    void* memory = tKept.count > 0 ? tKept.blocks[--tKept.count] : std::malloc(kBlockSize);
    if (!memory) throw std::bad_alloc();
    auto* block = new (memory) Block();
    block->next = static_cast<char*>(memory) + sizeof(Block) + kAlignment - sizeof(Placement);
    block->end = static_cast<char*>(memory) + kBlockSize;
    return block;
}

Placement* placeInScope(std::size_t size) {
    Block* block = tFilling;
    if (!block || static_cast<std::size_t>(block->end - block->next) < size) {
        Block* fresh = newBlock();
        stopFilling(block);
        block = tFilling = fresh;
    }
    auto* placement = reinterpret_cast<Placement*>(block->next);
    block->next += size;
    ++block->live;
    placement->block = block;
    return placement;
}

}  // namespace

RefArena::Scope::Scope() { ++tScopeDepth; }

RefArena::Scope::~Scope() {
    if (--tScopeDepth > 0) return;
    stopFilling(tFilling);
    tFilling = nullptr;
}

void* RefArena::allocate(std::size_t size) {
    // Keeps the header's addition from overflowing.
    if (size > static_cast<std::size_t>(-1) / 2) throw std::bad_alloc();
    const std::size_t total = placedSize(size);
    if (tScopeDepth > 0 && total <= kMaxPlacedSize) return placeInScope(total) + 1;
    void* memory = std::malloc(kAloneOffset + size);
    if (!memory) throw std::bad_alloc();
    void* object = static_cast<char*>(memory) + kAloneOffset;
    placementOf(object)->block = nullptr;
    return object;
}

void RefArena::deallocate(void* memory, std::size_t size) {
    if (!memory) return;
    Placement* placement = placementOf(memory);
    Block* block = placement->block;
    if (!block) {
        std::free(static_cast<char*>(memory) - kAloneOffset);
        return;
    }
#ifdef ENGINE_ARENA_POISONS
    // A use after free of placed memory is caught like one of memory allocated alone.
    ASAN_POISON_MEMORY_REGION(placement, placedSize(size));
#else
    (void)size;
#endif
    if (--block->live == 0 && !block->filling) freeBlock(block);
}

void* Ref::operator new(std::size_t size) { return RefArena::allocate(size); }

void Ref::operator delete(void* object, std::size_t size) { RefArena::deallocate(object, size); }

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
