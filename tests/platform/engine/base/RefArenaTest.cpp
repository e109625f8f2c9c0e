#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/RefArena.h"
#include "engine/base/String.h"

using namespace engine;

namespace {

// Enough records to fill several blocks.
Array* newRecords(int count) {
    auto* records = new Array();
    for (int i = 0; i < count; ++i) {
        auto* record = new Dictionary();
        auto* name = new String();
        name->init("friend " + std::to_string(i) + " with a name too long for the string's own room");
        record->setObject(name, "name");
        name->release();
        auto* score = new Integer();
        score->init(i);
        record->setObject(score, "score");
        score->release();
        records->addObject(record);
        record->release();
    }
    return records;
}

}  // namespace

// Objects placed together live by their own counts: any of them may outlive the scope, its
// list and every other object of its block (the sanitizers watch every one of them).
TEST(RefArena, PlacedObjectsLiveByTheirOwnCountsWhateverOutlivesWhat) {
    const long before = Ref::liveCount();
    Array* records = nullptr;
    {
        RefArena::Scope placed;
        records = newRecords(3000);
        {
            RefArena::Scope nested;
            records->addObject(Integer::create(-1));
        }
        records->addObject(String::create("after a nested scope"));
    }
    auto* kept = records->objectAtIndexAs<Dictionary>(1234);
    auto* keptName = records->objectAtIndexAs<Dictionary>(10)->objectForKeyAs<String>("name");
    kept->retain();
    keptName->retain();
    records->release();
    AutoreleasePool::shared().drain();
    EXPECT_EQ(kept->objectForKeyAs<Integer>("score")->getValue(), 1234);
    EXPECT_EQ(keptName->getString().rfind("friend 10 ", 0), 0u);
    kept->release();
    keptName->release();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(RefArena, ObjectsMadeOutsideAScopeAndAfterItAreOrdinary) {
    const long before = Ref::liveCount();
    {
        RefArena::Scope placed;
        newRecords(10)->release();
    }
    Array* records = newRecords(10);
    {
        RefArena::Scope placed;
        records->addObject(String::create("placed"));
    }
    records->release();
    AutoreleasePool::shared().drain();
    EXPECT_EQ(Ref::liveCount(), before);
}

// Storage from the allocator may be made in a scope and grown or freed outside it, and the
// other way round.
TEST(RefArena, AllocatorStorageOutlivesItsScopeAndGrowsAnywhere) {
    std::vector<std::string, RefArenaAllocator<std::string>> made;
    {
        RefArena::Scope placed;
        made.reserve(4);
        for (int i = 0; i < 4; ++i) made.push_back("placed text " + std::to_string(i) + " beyond the short room");
    }
    for (int i = 4; i < 100; ++i) made.push_back("text " + std::to_string(i));
    EXPECT_EQ(made[3], "placed text 3 beyond the short room");
    EXPECT_EQ(made[99], "text 99");

    std::vector<int, RefArenaAllocator<int>> outside(8, 7);
    {
        RefArena::Scope placed;
        outside.resize(64, 9);
        std::vector<int, RefArenaAllocator<int>> large(100000, 1);  // too large to be placed
        EXPECT_EQ(large.back(), 1);
    }
    EXPECT_EQ(outside[7], 7);
    EXPECT_EQ(outside[63], 9);
    EXPECT_THROW(RefArenaAllocator<int>().allocate(static_cast<std::size_t>(-1) / 2), std::bad_alloc);
}

// Every allocation keeps the alignment operator new promises, whatever its size, placed in
// a block or made alone.
TEST(RefArena, EveryAllocationStartsOnSixteenBytes) {
    auto allocateEverySize = [] {
        std::vector<std::pair<void*, std::size_t>> made;
        for (std::size_t size = 1; size <= 600; ++size) made.emplace_back(RefArena::allocate(size), size);
        for (const auto& memory : made) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory.first) % 16, 0u) << memory.second;
            static_cast<char*>(memory.first)[memory.second - 1] = 1;
        }
        for (const auto& memory : made) RefArena::deallocate(memory.first, memory.second);
    };
    allocateEverySize();
    RefArena::Scope placed;
    allocateEverySize();
}
