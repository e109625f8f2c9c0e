#pragma once

#include "engine/base/Ref.h"

namespace engine {

// A reference-counted integer, as carried in arrays and dictionaries.
class Integer : public Ref {
public:
    static Integer* create(long long value) { return createAutoreleased<Integer>(value); }

    long long getValue() const { return value_; }
    int intValue() const { return static_cast<int>(value_); }

    bool init(long long value) {
        value_ = value;
        return true;
    }

private:
    long long value_ = 0;
};

}  // namespace engine
