#pragma once

#include "engine/base/Ref.h"

namespace engine {

// A reference-counted truth value, as carried in arrays and dictionaries.
class Bool : public Ref {
public:
    static Bool* create(bool value) { return createAutoreleased<Bool>(value); }

    bool getValue() const { return value_; }

    bool init(bool value) {
        value_ = value;
        return true;
    }

private:
    bool value_ = false;
};

}  // namespace engine
