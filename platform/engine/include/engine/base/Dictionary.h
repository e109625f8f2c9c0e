#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefArena.h"

namespace engine {

class String;

// A map from text keys to objects that retains what it holds. Keys iterate in sorted order.
// Kept as one sorted vector: server answers build thousands of small dictionaries, and a
// node per entry would cost more than the parse itself.
class Dictionary : public Ref {
public:
    // Sorted keys held apart from the dictionaries that use them (see adoptObjectsForSharedKeys).
    using KeyList = std::vector<std::string>;

    static Dictionary* create() { return createAutoreleased<Dictionary>(); }
    ~Dictionary() override;

    std::size_t count() const { return sharedKeys_ ? values_.size() : items_.size(); }
    void reserve(std::size_t entries);
    // Replaces (and releases) any object already stored under key; a null object removes the key.
    void setObject(Ref* object, const std::string& key);
    // Adds an entry whose key sorts after every key held, as a reader filling a record in
    // key order does, without the search setObject makes. The order is the caller's promise
    // (checked in debug builds); the object must not be null.
    void appendInKeyOrder(Ref* object, const std::string& key);
    // Fills an empty dictionary with one object per key of `keys` (sorted, no two alike),
    // without copying the keys: for a reader's thousands of records of one format. `keys`
    // must outlive the dictionary. The dictionary takes over one reference to each object
    // (none null), the one a reader holds of an object it has just made. It reads and
    // changes as any other; its first change of keys gives it keys of its own.
    void adoptObjectsForSharedKeys(const KeyList& keys, Ref* const* objects);
    Ref* objectForKey(const std::string& key) const;
    template <class T>
    T* objectForKeyAs(const std::string& key) const {
        return dynamic_cast<T*>(objectForKey(key));
    }
    // The text stored under key, or "" when the key is missing or not a text.
    const std::string& valueForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    std::vector<std::string> allKeys() const;

    // Iterates the entries in key order as (key, object) pairs.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<const std::string&, Ref*>;
        using reference = value_type;
        using pointer = void;
        using difference_type = std::ptrdiff_t;

        const_iterator(const Dictionary* dictionary, std::size_t index) : dictionary_(dictionary), index_(index) {}
        reference operator*() const { return {dictionary_->keyAt(index_), dictionary_->objectAt(index_)}; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }
        bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

    private:
        const Dictionary* dictionary_;
        std::size_t index_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count()}; }

    bool init() { return true; }

private:
    using Entry = std::pair<std::string, Ref*>;
    // A reader's records keep their entries beside them (see RefArena.h).
    using Entries = std::vector<Entry, RefArenaAllocator<Entry>>;
    using Objects = std::vector<Ref*, RefArenaAllocator<Ref*>>;

    const std::string& keyAt(std::size_t index) const {
        return sharedKeys_ ? (*sharedKeys_)[index] : items_[index].first;
    }
    Ref* objectAt(std::size_t index) const { return sharedKeys_ ? values_[index] : items_[index].second; }
    // The index of key, or count() when it is missing.
    std::size_t indexOf(const std::string& key) const;
    // Turns shared keys into keys of its own, before a change of keys.
    void ownKeys();
    Entries::iterator lowerBound(const std::string& key);

    // Either entries with keys of their own, or shared keys and one object per key.
    Entries items_;
    const KeyList* sharedKeys_ = nullptr;
    Objects values_;
};

}  // namespace engine
