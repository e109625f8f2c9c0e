/*
 * An ordered list that holds one reference per entry: adding retains, removing releases, and null
 * is not stored. An object added twice is held twice.
 */
#include "engine/base/Array.h"

#include <algorithm>

namespace engine {

Array::~Array() { removeAllObjects(); }

Ref* Array::objectAtIndex(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }

void Array::addObject(Ref* object) {
    if (!object) return;
    object->retain();
    items_.push_back(object);
}

void Array::insertObject(Ref* object, std::size_t index) {
    if (!object) return;
    object->retain();
    // An index past the end is cut to the size, which appends the object.
    items_.insert(items_.begin() + static_cast<long>(std::min(index, items_.size())), object);
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index >= items_.size()) return;
    Ref* object = items_[index];
    items_.erase(items_.begin() + static_cast<long>(index));
    // Released last, when the entry is already gone, because the release may destroy the object.
    object->release();
}

void Array::removeObject(Ref* object) {
    long index = indexOfObject(object);
    if (index >= 0) removeObjectAtIndex(static_cast<std::size_t>(index));
}

void Array::removeAllObjects() {
    std::vector<Ref*> old;
    // Emptied before the releases, so a destructor that comes back to this array finds no entries.
    old.swap(items_);
    for (Ref* object : old) object->release();
}

bool Array::containsObject(const Ref* object) const { return indexOfObject(object) >= 0; }

long Array::indexOfObject(const Ref* object) const {
    auto it = std::find(items_.begin(), items_.end(), object);
    return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
}

}  // namespace engine
