#include "engine/base/Dictionary.h"

#include <algorithm>
#include <cassert>

#include "engine/base/String.h"

namespace engine {

namespace {
bool keyBefore(const Dictionary::Entry& entry, const std::string& key) { return entry.first < key; }
}  // namespace

Dictionary::~Dictionary() { removeAllObjects(); }

Dictionary::Entries::iterator Dictionary::lowerBound(const std::string& key) {
    return std::lower_bound(items_.begin(), items_.end(), key, keyBefore);
}

Dictionary::Entries::const_iterator Dictionary::find(const std::string& key) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), key, keyBefore);
    return it != items_.end() && it->first == key ? it : items_.end();
}

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    object->retain();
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

void Dictionary::appendInKeyOrder(Ref* object, const std::string& key) {
    assert(object && "appendInKeyOrder of a null object");
    assert((items_.empty() || items_.back().first < key) && "appendInKeyOrder out of key order");
    object->retain();
    items_.emplace_back(key, object);
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = find(key);
    return it == items_.end() ? nullptr : it->second;
}

const std::string& Dictionary::valueForKey(const std::string& key) const {
    static const std::string empty;
    auto* text = objectForKeyAs<String>(key);
    return text ? text->getString() : empty;
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto it = lowerBound(key);
    if (it == items_.end() || it->first != key) return;
    Ref* old = it->second;
    items_.erase(it);
    old->release();
}

void Dictionary::removeAllObjects() {
    Entries old;
    old.swap(items_);
    for (auto& entry : old) entry.second->release();
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(items_.size());
    for (auto& entry : items_) keys.push_back(entry.first);
    return keys;
}

}  // namespace engine
