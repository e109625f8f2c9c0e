/*
 * Maps string keys to retained objects in ascending key order, so that lookups are binary
 * searches. Storage has two forms: items_ owns pairs of key and object, or sharedKeys_ points to a
 * key list held elsewhere while values_ holds the objects at the same indexes. Reading and
 * replacing work in both forms; adding or removing a key first calls ownKeys, which turns the
 * shared form into the owned one.
 */
#include "engine/base/Dictionary.h"

#include <algorithm>
#include <cassert>
#include <functional>

#include "engine/base/String.h"

namespace engine {

namespace {
bool keyBefore(const std::pair<std::string, Ref*>& entry, const std::string& key) { return entry.first < key; }
}  // namespace

Dictionary::~Dictionary() { removeAllObjects(); }

void Dictionary::reserve(std::size_t entries) {
    ownKeys();
    items_.reserve(entries);
}

Dictionary::Entries::iterator Dictionary::lowerBound(const std::string& key) {
    return std::lower_bound(items_.begin(), items_.end(), key, keyBefore);
}

// Returns count() for a key not held, which the callers test as the not-found value.
std::size_t Dictionary::indexOf(const std::string& key) const {
    if (sharedKeys_) {
        auto it = std::lower_bound(sharedKeys_->begin(), sharedKeys_->end(), key);
        return it != sharedKeys_->end() && *it == key ? static_cast<std::size_t>(it - sharedKeys_->begin())
                                                      : count();
    }
    auto it = std::lower_bound(items_.begin(), items_.end(), key, keyBefore);
    return it != items_.end() && it->first == key ? static_cast<std::size_t>(it - items_.begin()) : count();
}

// Copies the keys but moves the references from values_ into the new pairs, so no retain or
// release is needed.
void Dictionary::ownKeys() {
    if (!sharedKeys_) return;
    Entries owned;
    owned.reserve(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i) owned.emplace_back((*sharedKeys_)[i], values_[i]);
    items_.swap(owned);
    Objects().swap(values_);
    sharedKeys_ = nullptr;
}

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    // Retained before any old object is released, so setting the object already held cannot
    // destroy it.
    object->retain();
    // A new object under a key held keeps the keys as they are.
    if (sharedKeys_) {
        std::size_t index = indexOf(key);
        if (index < values_.size()) {
            Ref* old = values_[index];
            values_[index] = object;
            old->release();
            return;
        }
        ownKeys();
    }
    // Records are mostly filled in key order; then each key goes at the end.
    if (items_.empty() || items_.back().first < key) {
        items_.emplace_back(key, object);
        return;
    }
    auto it = lowerBound(key);
    if (it != items_.end() && it->first == key) {
        Ref* old = it->second;
        it->second = object;
        old->release();
        return;
    }
    items_.emplace(it, key, object);
}

// Appends without a search, for callers that produce keys in strictly ascending order. The checks
// are asserts, so under NDEBUG the caller alone keeps the order that the binary searches rely on.
void Dictionary::appendInKeyOrder(Ref* object, const std::string& key) {
    assert(object && "appendInKeyOrder of a null object");
    ownKeys();
    assert((items_.empty() || items_.back().first < key) && "appendInKeyOrder out of key order");
    object->retain();
    items_.emplace_back(key, object);
}

// Takes over one reference per object without retaining it. Only the address of keys is stored, so
// that list must outlive its use here. objects needs one entry per key, in the same order.
void Dictionary::adoptObjectsForSharedKeys(const KeyList& keys, Ref* const* objects) {
    assert(count() == 0 && "adoptObjectsForSharedKeys on a dictionary that holds entries");
    // Looks for neighbours where the first key is not smaller than the second, so duplicates fail
    // as well as a wrong order.
    assert(std::adjacent_find(keys.begin(), keys.end(), std::greater_equal<std::string>()) == keys.end() &&
           "shared keys out of order");
    assert(std::find(objects, objects + keys.size(), nullptr) == objects + keys.size() &&
           "adoptObjectsForSharedKeys of a null object");
    Entries().swap(items_);
    sharedKeys_ = &keys;
    values_.assign(objects, objects + keys.size());
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    std::size_t index = indexOf(key);
    return index < count() ? objectAt(index) : nullptr;
}

// The reference points into the String held, or to a static empty string when no String is found
// under the key.
const std::string& Dictionary::valueForKey(const std::string& key) const {
    static const std::string empty;
    auto* text = objectForKeyAs<String>(key);
    return text ? text->getString() : empty;
}

void Dictionary::removeObjectForKey(const std::string& key) {
    if (indexOf(key) == count()) return;
    ownKeys();
    auto it = lowerBound(key);
    Ref* old = it->second;
    items_.erase(it);
    old->release();
}

void Dictionary::removeAllObjects() {
    // Released only once the dictionary is empty: a release may come back to it.
    Entries oldEntries;
    oldEntries.swap(items_);
    Objects oldObjects;
    oldObjects.swap(values_);
    sharedKeys_ = nullptr;
    for (auto& entry : oldEntries) entry.second->release();
    for (Ref* object : oldObjects) object->release();
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(count());
    for (std::size_t i = 0; i < count(); ++i) keys.push_back(keyAt(i));
    return keys;
}

}  // namespace engine
