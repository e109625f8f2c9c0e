#pragma once

// The kill rule of the way to the background and of the back key: the process ends once
// ever, and never while a social-network login is under way, since the login's answer
// must find the process alive.
class AppQuitRule {
public:
    // Asks the Java side to end the process while "shouldKillAndroidApp" is 0 and no
    // social-network login is under way, storing 1 first. True when it asked.
    static bool quitUnlessKeptAlive();

private:
    AppQuitRule() = default;
};
