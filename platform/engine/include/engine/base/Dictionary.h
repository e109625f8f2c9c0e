#pragma once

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
    static Dictionary* create() { return createAutoreleased<Dictionary>(); }
    ~Dictionary() override;

    std::size_t count() const { return items_.size(); }
    void reserve(std::size_t entries) { items_.reserve(entries); }
    // Replaces (and releases) any object already stored under key; a null object removes the key.
    void setObject(Ref* object, const std::string& key);
    // Adds an entry whose key sorts after every key held, as a reader filling a record in
    // key order does, without the search setObject makes. The order is the caller's promise
    // (checked in debug builds); the object must not be null.
    void appendInKeyOrder(Ref* object, const std::string& key);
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

    using Entry = std::pair<std::string, Ref*>;
    // A reader's records keep their entries beside them (see RefArena.h).
    using Entries = std::vector<Entry, RefArenaAllocator<Entry>>;
    Entries::const_iterator begin() const { return items_.begin(); }
    Entries::const_iterator end() const { return items_.end(); }

    bool init() { return true; }

private:
    Entries::iterator lowerBound(const std::string& key);
    Entries::const_iterator find(const std::string& key) const;

    Entries items_;
};

}  // namespace engine
