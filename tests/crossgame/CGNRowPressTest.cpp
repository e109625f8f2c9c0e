#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crossgame/CGNRowPress.h"

namespace {

using Action = CGNRowPress::Action;

TEST(CGNRowPressTest, ActionFollowsLinkAndInstallation) {
    struct Case {
        const char* link;
        bool installed;
        Action action;
        int pressKind;
        std::string target;
    };
    const std::vector<Case> cases = {
        {"https://store/x", true, Action::OpenApp, CGNRowPress::kPlayPress, "com.x"},
        {"https://store/x", false, Action::OpenUrl, CGNRowPress::kInstallPress, "https://store/x"},
        {"HTTP://store/x", false, Action::OpenUrl, CGNRowPress::kInstallPress, "HTTP://store/x"},
        // No link: nothing, even for an installed game.
        {"", true, Action::None, CGNRowPress::kInstallPress, ""},
        {"", false, Action::None, CGNRowPress::kInstallPress, ""},
        // The store's install links open the store on the game's page.
        {"market://details?id=com.x", false, Action::OpenUrl, CGNRowPress::kInstallPress,
         "market://details?id=com.x"},
        {"Market://details?id=com.x", false, Action::OpenUrl, CGNRowPress::kInstallPress,
         "Market://details?id=com.x"},
        {"market://", false, Action::None, CGNRowPress::kInstallPress, ""},
        // No other scheme is opened.
        {"javascript:alert(1)", false, Action::None, CGNRowPress::kInstallPress, ""},
        {"JavaScript:alert(1)", false, Action::None, CGNRowPress::kInstallPress, ""},
        {"data:text/html,<script>alert(1)</script>", false, Action::None, CGNRowPress::kInstallPress, ""},
        {"content://com.x.provider/file", false, Action::None, CGNRowPress::kInstallPress, ""},
        {"tel:123", false, Action::None, CGNRowPress::kInstallPress, ""},
        {"market:details?id=com.x", false, Action::None, CGNRowPress::kInstallPress, ""},
        {"//store/x", false, Action::None, CGNRowPress::kInstallPress, ""},
        {"file:///data/data/app/shared_prefs", false, Action::None, CGNRowPress::kInstallPress, ""},
        {"intent://x#Intent;end", false, Action::None, CGNRowPress::kInstallPress, ""},
        {"https://", false, Action::None, CGNRowPress::kInstallPress, ""},
        {" https://store/x", false, Action::None, CGNRowPress::kInstallPress, ""},
        // An installed game opens by its package, whatever its link.
        {"market://details?id=com.x", true, Action::OpenApp, CGNRowPress::kPlayPress, "com.x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.link) + (c.installed ? " installed" : ""));
        CGNRowPress press = CGNRowPress::decide(c.link, c.installed, "com.x");
        EXPECT_EQ(press.action, c.action);
        if (c.action != Action::None) {
            EXPECT_EQ(press.pressKind, c.pressKind);
        }
        EXPECT_EQ(press.target, c.target);
    }
}

}  // namespace
