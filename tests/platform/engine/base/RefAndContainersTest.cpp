/*
 * Pins down the reference counting of Ref, the autorelease pool and RefPtr, then how Array,
 * Dictionary and String behave on top of it. Probe objects make the moment of destruction visible,
 * while the shared-keys test compares Ref::liveCount() before and after. Objects from the create()
 * functions belong to the shared pool until it drains, so the container tests end by draining it.
 * The largest test applies the same change to two dictionaries built in different ways and expects
 * them to stay indistinguishable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

using namespace engine;

namespace {

// Adds one to the caller's counter on destruction. The counter is a local of the test, so a probe
// has to be destroyed before that test returns.
class Probe : public Ref {
public:
    explicit Probe(int* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { ++*destroyed_; }

private:
    int* destroyed_;
};

TEST(RefTest, AutoreleasedObjectLivesUntilThePoolDrains) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    // A new object starts with one reference, and autorelease hands that one to the pool, so the
    // test must not release it as well.
    probe->autorelease();
    EXPECT_EQ(destroyed, 0);
    AutoreleasePool::shared().drain();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefTest, RetainedObjectSurvivesTheDrain) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    probe->autorelease();
    // The count goes from 1 to 2 here. The drain takes back the pool's reference, leaving 1, and
    // the release below destroys the object.
    probe->retain();
    AutoreleasePool::shared().drain();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(probe->referenceCount(), 1u);
    probe->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefTest, RefPtrBalancesItsReference) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    {
        RefPtr<Probe> a(probe);
        RefPtr<Probe> b = a;
        // One reference from new, plus one each for a and b. Moving b into c passes its reference
        // along, so the count stays at 3.
        EXPECT_EQ(probe->referenceCount(), 3u);
        RefPtr<Probe> c = std::move(b);
        EXPECT_EQ(probe->referenceCount(), 3u);
    }
    // At the end of the block a and c give up one reference each and the moved-from b has none to
    // give, so 3 becomes 1.
    EXPECT_EQ(probe->referenceCount(), 1u);
    probe->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(ContainerTest, ArrayRetainsWhatItHoldsAndReleasesOnRemoval) {
    int destroyed = 0;
    Array* array = Array::create();
    // The test takes its own reference beside the pool's, so the array needs both the release and
    // the drain at the end.
    array->retain();
    auto* probe = new Probe(&destroyed);
    array->addObject(probe);
    probe->release();  // the array's reference is now the only one
    EXPECT_EQ(array->count(), 1u);
    EXPECT_EQ(destroyed, 0);
    array->removeObjectAtIndex(0);
    EXPECT_EQ(destroyed, 1);
    array->release();
    AutoreleasePool::shared().drain();
}

TEST(ContainerTest, ArrayInsertAndOutOfRangeAccess) {
    Array* array = Array::create();
    array->addObject(String::create("a"));
    array->addObject(String::create("c"));
    array->insertObject(String::create("b"), 1);
    // An index past the end appends: the list a, b, c simply gains d.
    array->insertObject(String::create("d"), 99);
    ASSERT_EQ(array->count(), 4u);
    std::string joined;
    for (Ref* item : *array) joined += static_cast<String*>(item)->getString();
    EXPECT_EQ(joined, "abcd");
    // With four items the last index is 3, so 4 is the first one out of range; reading there gives
    // null.
    EXPECT_EQ(array->objectAtIndex(4), nullptr);
    array->removeObjectAtIndex(10);  // ignored
    EXPECT_EQ(array->count(), 4u);
    AutoreleasePool::shared().drain();
}

TEST(ContainerTest, DictionaryReplacesAndReleasesOldValues) {
    int destroyed = 0;
    Dictionary* dict = Dictionary::create();
    auto* first = new Probe(&destroyed);
    dict->setObject(first, "k");
    // The dictionary now holds the only reference, so replacing the value under the same key must
    // destroy the probe at once, without a drain.
    first->release();
    dict->setObject(Integer::create(7), "k");
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(dict->objectForKeyAs<Integer>("k")->getValue(), 7);
    // Asking for the wrong type gives null, as a missing key does, and valueForKey gives an empty
    // string when the value is not a String.
    EXPECT_EQ(dict->objectForKeyAs<String>("k"), nullptr);
    EXPECT_EQ(dict->objectForKey("missing"), nullptr);
    EXPECT_EQ(dict->valueForKey("k"), "");
    dict->setObject(String::create("v"), "s");
    EXPECT_EQ(dict->valueForKey("s"), "v");
    EXPECT_EQ(dict->allKeys(), (std::vector<std::string>{"k", "s"}));
    AutoreleasePool::shared().drain();
}

TEST(ContainerTest, DictionaryAppendedInKeyOrderReadsAsSetOne) {
    Dictionary* appended = Dictionary::create();
    // The keys are given in ascending order, as appendInKeyOrder expects: "a" sorts before "ab",
    // and "ab" before "b".
    for (const char* key : {"a", "ab", "b"}) appended->appendInKeyOrder(String::create(key), key);
    EXPECT_EQ(appended->allKeys(), (std::vector<std::string>{"a", "ab", "b"}));
    EXPECT_EQ(appended->valueForKey("ab"), "ab");
    // Ordinary setting must still work after appending: "aa" is placed between "a" and "ab", and
    // setting "b" again replaces its value without adding a second key.
    appended->setObject(String::create("0"), "aa");
    appended->setObject(String::create("c"), "b");
    EXPECT_EQ(appended->allKeys(), (std::vector<std::string>{"a", "aa", "ab", "b"}));
    EXPECT_EQ(appended->valueForKey("b"), "c");
    AutoreleasePool::shared().drain();
}

// A dictionary on shared keys reads and changes exactly as one that was given the same
// entries one by one, whatever is done to it first.
TEST(ContainerTest, DictionaryOnSharedKeysReadsAndChangesAsAnOrdinaryOne) {
    // Sorted, with gaps left on purpose, so that the changes below can put a key before all of
    // them (a), between two (c) or after all (g).
    static const Dictionary::KeyList kKeys = {"b", "d", "f"};
    // Flattens a dictionary to its entries in iteration order followed by the count; the untouched
    // one reads "b=B;d=Dv;f=F;3".
    auto text = [](const Dictionary* dictionary) {
        std::string out;
        for (const auto& [key, value] : *dictionary) out += key + "=" + static_cast<String*>(value)->getString() + ";";
        return out + std::to_string(dictionary->count());
    };
    struct Change {
        const char* name;
        void (*apply)(Dictionary*);
    };
    const std::vector<Change> changes = {
        {"nothing", [](Dictionary*) {}},
        {"a held key set anew", [](Dictionary* d) { d->setObject(String::create("D"), "d"); }},
        {"a key before all", [](Dictionary* d) { d->setObject(String::create("A"), "a"); }},
        {"a key between", [](Dictionary* d) { d->setObject(String::create("C"), "c"); }},
        {"a key after all", [](Dictionary* d) { d->appendInKeyOrder(String::create("G"), "g"); }},
        {"a held key removed", [](Dictionary* d) { d->removeObjectForKey("b"); }},
        {"a held key set to null", [](Dictionary* d) { d->setObject(nullptr, "f"); }},
        {"a missing key removed", [](Dictionary* d) { d->removeObjectForKey("e"); }},
        {"all removed", [](Dictionary* d) { d->removeAllObjects(); }},
        {"room reserved", [](Dictionary* d) { d->reserve(10); }},
    };
    // Taken before any object is made, so a reference lost in any of the changes shows up as a
    // higher count at the end.
    const long before = Ref::liveCount();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Dictionary* shared = Dictionary::create();
        Dictionary* ordinary = Dictionary::create();
        Ref* values[] = {String::create("B"), String::create("Dv"), String::create("F")};
        for (std::size_t i = 0; i < kKeys.size(); ++i) ordinary->setObject(values[i], kKeys[i]);
        // adoptObjectsForSharedKeys takes over one reference to each value instead of adding its
        // own, so that reference is made here. Without it the dictionary would later give up
        // references it never had.
        for (Ref* value : values) value->retain();
        shared->adoptObjectsForSharedKeys(kKeys, values);
        change.apply(shared);
        change.apply(ordinary);
        EXPECT_EQ(text(shared), text(ordinary));
        EXPECT_EQ(shared->allKeys(), ordinary->allKeys());
        // Covers held keys as well as absent ones before, between and after them, and the empty
        // key.
        for (const char* key : {"", "a", "b", "c", "d", "e", "f", "g", "h"}) {
            EXPECT_EQ(shared->objectForKey(key) == nullptr, ordinary->objectForKey(key) == nullptr) << key;
            EXPECT_EQ(shared->valueForKey(key), ordinary->valueForKey(key)) << key;
        }
        // One more entry shows that the dictionary is still usable after each change; after "all
        // removed" both read "e=last;1".
        shared->setObject(String::create("last"), "e");
        ordinary->setObject(String::create("last"), "e");
        EXPECT_EQ(text(shared), text(ordinary));
        // Frees both dictionaries and their values before the next change starts with new ones.
        AutoreleasePool::shared().drain();
    }
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(ContainerTest, StringNumbersAndFormat) {
    // Reading stops at the first character that is not part of the number, so "-7x" gives -7. Text
    // without a leading number gives 0, and values too large for an int stop at its limits.
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"42", 42}, {"-7x", -7}, {"", 0}, {"abc", 0}, {"99999999999999", INT_MAX}, {"-99999999999999", INT_MIN}};
    for (const Case& c : cases) EXPECT_EQ(String::create(c.text)->intValue(), c.value) << c.text;
    // The precision pads with zeros to three digits, so 12 and 5 become "12,005", as in a number
    // grouped by thousands.
    EXPECT_EQ(String::createWithFormat("%ld,%.3ld", 12L, 5L)->getString(), "12,005");
    AutoreleasePool::shared().drain();
}

}  // namespace
