/*
 * Stores objects under text keys, holding one reference to each stored value and giving it up on
 * replacement or removal.
 */
#include "engine/Dictionary.h"

#include "engine/String.h"

namespace engine {

Dictionary::~Dictionary() { removeAllObjects(); }

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    // Retained before the old object is released, so storing the same object again cannot free it.
    object->retain();
    auto [it, inserted] = items_.emplace(key, object);
    if (!inserted) {
        Ref* old = it->second;
        it->second = object;
        old->release();
    }
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : it->second;
}

const std::string& Dictionary::valueForKey(const std::string& key) const {
    // Static, because the returned reference must outlive the call.
    static const std::string empty;
    auto* text = objectForKeyAs<String>(key);
    return text ? text->getString() : empty;
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto it = items_.find(key);
    if (it == items_.end()) return;
    Ref* old = it->second;
    // Erased before the release, since a destructor run by it may use this dictionary.
    items_.erase(it);
    old->release();
}

void Dictionary::removeAllObjects() {
    std::map<std::string, Ref*> old;
    // The map is already empty when the releases start, for the same reason.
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
