#pragma once

#include <string>

#include "server/RapidJsonDocument.h"

// Members of a parsed JSON object, read with their type checked first: the answer readers
// and the settings' own records read their fields the same way.
namespace json_members {

// The value under `key`, or null when the object has no such member.
inline const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// False, leaving `into` as it was, when the member is missing or not a string.
inline bool readText(const rapidjson::Value& object, const char* key, std::string& into) {
    const rapidjson::Value* value = member(object, key);
    if (!value || !value->IsString()) return false;
    into.assign(value->GetString(), value->GetStringLength());
    return true;
}

// False, leaving `into` as it was, when the member is missing or not a 64-bit integer.
inline bool readInt64(const rapidjson::Value& object, const char* key, long& into) {
    const rapidjson::Value* value = member(object, key);
    if (!value || !value->IsInt64()) return false;
    into = static_cast<long>(value->GetInt64());
    return true;
}

}  // namespace json_members
