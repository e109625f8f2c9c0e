#pragma once

// The notifications the application posts on its way to the background and back, and
// after the resume answer's bonus was credited; screens observe them by these names.
struct AppNotifications {
    static constexpr const char* kAppDidEnterBackground = "appdidenterbackground";
    static constexpr const char* kAppDidBecomeActive = "appdidbecomeactive";
    static constexpr const char* kResumeGameDidGetBonus = "resumegamedidgetbonus";
};
