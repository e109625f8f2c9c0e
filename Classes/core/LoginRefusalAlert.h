#pragma once

namespace engine {
class Dictionary;
class String;
}  // namespace engine

class BaseAlertLayer;

// The box for a login the game server refused: titled ALERT_CONNECTION, the server's
// message as its text and the answer's status as its error code.
class LoginRefusalAlert {
public:
    // Unattached and autoreleased; null when the box cannot be built.
    static BaseAlertLayer* create(engine::Dictionary* answer, engine::String* message);
};
