#pragma once

#include <cstddef>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "server/RequestKind.h"

// What one game-server answer hands to its receiver. `readable` is false for an answer
// that cannot be read as its kind (not JSON, not an object at the top, a field the reader
// needs missing or of another JSON type); nothing else is set then.
struct AnswerContents {
    bool readable = false;
    // Profile and simple status answers; null for a refused resume.
    engine::RefPtr<engine::Dictionary> dictionary;
    // List answers: the records, or on a refusal one integer object holding the status.
    engine::RefPtr<engine::Array> records;
    // The friend list's system values and message records; null on a refusal.
    engine::RefPtr<engine::Dictionary> system;
    engine::RefPtr<engine::Array> messages;
    // The server's message; null on status 1 in the answers that carry it only on a refusal.
    engine::RefPtr<engine::String> message;
};

// Turns the body of a game-server answer into engine containers under the client's own
// keys (the server's keys in lower case, a few renamed). Only the keys listed for a kind
// are read; every JSON type is checked before it is read, so no answer can stop the
// process. The top-level containers are autoreleased; the values inside them are owned by
// their containers alone. The text of the body ends at its first zero byte.
class AnswerReader {
public:
    static AnswerContents read(RequestKind kind, const char* body, std::size_t length);

    static AnswerContents readResumeGame(const char* body, std::size_t length);
    static AnswerContents readLogin(const char* body, std::size_t length);
    // The nine answers of a status and a message only.
    static AnswerContents readSimpleStatus(const char* body, std::size_t length);
    // The friends' ranking: sorted friends, the system values and the pending messages.
    static AnswerContents readFriendList(const char* body, std::size_t length);
    // The other six list answers; `kind` names which list and record format.
    static AnswerContents readList(RequestKind kind, const char* body, std::size_t length);

    static bool isSimpleStatusKind(RequestKind kind);
    static bool isListKind(RequestKind kind);
};
