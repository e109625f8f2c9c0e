#pragma once

#include <string>

// What pressing a more-games row's button does, from the game's record: an installed game
// opens its app, any other game its install page; a game without a link does nothing, and
// only web links (http, https) and the store's install links (market) are ever opened.
class CGNRowPress {
public:
    enum class Action { None, OpenApp, OpenUrl };
    // The press kinds of the click report.
    static constexpr int kPlayPress = 0;
    static constexpr int kInstallPress = 1;

    static CGNRowPress decide(const std::string& link, bool installed, const std::string& packageName);
    static bool isOpenableLink(const std::string& link);

    Action action = Action::None;
    int pressKind = kInstallPress;
    // The package to start or the address to open.
    std::string target;
};
