#pragma once

namespace engine {
class Dictionary;
}

// Reading the values of a parsed answer dictionary by the types the screens expect. The
// reader leaves out what the server did not send, so a missing key reads as 0 or "".
class AnswerFields {
public:
    // An integer object, or a text holding one ("dbid", "countdown"); 0 otherwise.
    static int intValue(engine::Dictionary* answer, const char* key);
    // A text object's characters; "" otherwise. Valid while the answer lives.
    static const char* textValue(engine::Dictionary* answer, const char* key);
};
