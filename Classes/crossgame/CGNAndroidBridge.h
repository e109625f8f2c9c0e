#pragma once

#include <string>

// The cross-game network's calls into the app's own Java bridge class: the installed-app
// test and the opening of a page or an app. When the class or a method is missing, the
// installed-app test answers false and the two open calls do nothing.
class CGNAndroidBridge {
public:
    CGNAndroidBridge() = default;
    virtual ~CGNAndroidBridge() = default;

    static bool isAppInstalled(const std::string& packageName);
    static void openUrl(const std::string& url);
    static void openApp(const std::string& packageName);
};
