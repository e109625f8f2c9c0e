#pragma once

namespace engine {
class Dictionary;
}

// The game's use of the analytics client: the session start-up and the events, whose
// parameters are engine dictionaries of string values. Nothing here can fail visibly.
class GameAnalytics {
public:
    // App version, debug log off, session continuation, secure transport on, then the
    // session with the build's application key, in that order.
    static void startSession();
    static void logEvent(const char* name, engine::Dictionary* params);
    static void logTimedEvent(const char* name, engine::Dictionary* params);
    static void endTimedEvent(const char* name);
    // A one-key dictionary {"Section": section}, the form every event of the game takes.
    static engine::Dictionary* sectionParams(const char* section);
};
