#pragma once

#include <string>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/Ref.h"
#include "engine/base/String.h"

namespace server_testing {

// A compact text of an engine container, so a test can compare a whole answer at once:
// dictionaries as {key:value,...} in key order, arrays as [a,b], texts quoted, integers
// bare, null as null. Anything else shows as ?, which no expectation contains.
inline std::string containerText(const engine::Ref* object) {
    if (!object) return "null";
    if (auto* text = dynamic_cast<const engine::String*>(object)) return "\"" + text->getString() + "\"";
    if (auto* integer = dynamic_cast<const engine::Integer*>(object)) return std::to_string(integer->getValue());
    if (auto* array = dynamic_cast<const engine::Array*>(object)) {
        std::string out = "[";
        for (engine::Ref* item : *array) out += (out.size() > 1 ? "," : "") + containerText(item);
        return out + "]";
    }
    if (auto* dictionary = dynamic_cast<const engine::Dictionary*>(object)) {
        std::string out = "{";
        for (const auto& [key, value] : *dictionary) out += (out.size() > 1 ? "," : "") + key + ":" + containerText(value);
        return out + "}";
    }
    return "?";
}

}  // namespace server_testing
