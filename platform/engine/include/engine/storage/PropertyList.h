#pragma once

#include <string>

namespace engine {

class Array;
class Dictionary;
class Ref;

// Reads property-list files (the XML form) into engine containers: dict -> Dictionary,
// array -> Array, string and date -> String, integer -> Integer, real -> Double,
// true/false -> Bool, data -> String of its base64 text. A missing file, malformed XML or a
// malformed value gives null and one log line. Results are autoreleased.
class PropertyList {
public:
    static Ref* objectFromFile(const std::string& name);
    // Null as well when the top level is not of the kind asked for.
    static Array* arrayFromFile(const std::string& name);
    static Dictionary* dictionaryFromFile(const std::string& name);
};

}  // namespace engine
