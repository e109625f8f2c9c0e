/*
 * Keeps raw Ref pointers in a vector, with lookups that answer null instead of failing and
 * iteration straight over that vector. Since the iterators are the vector's own, adding or
 * removing objects inside a loop over the list can invalidate them.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// An ordered list that retains what it holds.
class Array : public Ref {
public:
    static Array* create() { return createAutoreleased<Array>(); }
    ~Array() override;

    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void reserve(std::size_t objects) { items_.reserve(objects); }
    // nullptr when index is out of range.
    Ref* objectAtIndex(std::size_t index) const;
    template <class T>
    T* objectAtIndexAs(std::size_t index) const {
        // A null from the lookup passes through the cast, so null means either a bad index or an
        // object that is not a T.
        return dynamic_cast<T*>(objectAtIndex(index));
    }
    Ref* lastObject() const { return items_.empty() ? nullptr : items_.back(); }

    void addObject(Ref* object);
    // index past the end appends.
    void insertObject(Ref* object, std::size_t index);
    void removeObjectAtIndex(std::size_t index);
    void removeObject(Ref* object);
    void removeAllObjects();
    bool containsObject(const Ref* object) const;
    long indexOfObject(const Ref* object) const;

    std::vector<Ref*>::const_iterator begin() const { return items_.begin(); }
    std::vector<Ref*>::const_iterator end() const { return items_.end(); }

    bool init() { return true; }

private:
    std::vector<Ref*> items_;
};

}  // namespace engine
