#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class String;

// A map from text keys to objects that retains what it holds. Keys iterate in sorted order.
class Dictionary : public Ref {
public:
    static Dictionary* create() { return createAutoreleased<Dictionary>(); }
    ~Dictionary() override;

    std::size_t count() const { return items_.size(); }
    // Replaces (and releases) any object already stored under key; a null object removes the key.
    void setObject(Ref* object, const std::string& key);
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

    std::map<std::string, Ref*>::const_iterator begin() const { return items_.begin(); }
    std::map<std::string, Ref*>::const_iterator end() const { return items_.end(); }

    bool init() { return true; }

private:
    std::map<std::string, Ref*> items_;
};

}  // namespace engine
