#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

// What one cross-game answer hands to its receiver. `readable` is false for an answer that
// is not JSON, not an object at the top, or in which a field the reader needs is missing or
// of another JSON type; nothing else is set then.
struct CrossGameAnswer {
    bool readable = false;
    // The game list's result on status 1 (null on a refusal); the click report's result.
    engine::RefPtr<engine::Dictionary> result;
    // The game list's refusal reason (null on status 1); the click report's message.
    engine::RefPtr<engine::String> message;
};

// Turns the body of a cross-game answer into engine containers. Every JSON type is checked
// before it is read, so no answer can stop the process; the result and message are
// autoreleased, the values inside them owned by their containers alone.
class CrossGameAnswerReader {
public:
    // Answers whether the Android package of that name is installed.
    using InstalledTest = std::function<bool(const std::string& packageName)>;

    // "status" 1: {"status": 1, "uiText"?: {...}, "gameList"?: [game, ...]}, each game with
    // "isInstall" from `isInstalled`. Otherwise a null result and the answer's "message".
    static CrossGameAnswer readGameList(const char* body, std::size_t length, const InstalledTest& isInstalled);
    // {"status": "<status as %d>", "message": "..."}, whatever the status.
    static CrossGameAnswer readClick(const char* body, std::size_t length);
};
