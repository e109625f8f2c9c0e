#pragma once

// The stored values that more than one part of the app reads or writes.
struct StoredKeys {
    // 0 until the first-play guide was finished: the profile starts in the tutorial.
    static constexpr const char* kFirstLaunch = "firstlaunchkey";
    // 0 until the app once quit on its way to the background; from then on it stays alive.
    static constexpr const char* kShouldKillAndroidApp = "shouldKillAndroidApp";
    static constexpr const char* kGamePlayedOnce = "KEYISGAMEPLAYEDONCE";
};
