#pragma once

#include "engine/base/Ref.h"

namespace engine {

// A reference-counted floating-point number, as carried in arrays and dictionaries.
class Double : public Ref {
public:
    static Double* create(double value) { return createAutoreleased<Double>(value); }

    double getValue() const { return value_; }

    bool init(double value) {
        value_ = value;
        return true;
    }

private:
    double value_ = 0;
};

}  // namespace engine
