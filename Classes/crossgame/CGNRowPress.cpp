#include "crossgame/CGNRowPress.h"

#include <cctype>

namespace {

// `prefix` must be lower case, since only `text` is lowered before the comparison.
bool startsWithIgnoringCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

CGNRowPress CGNRowPress::decide(const std::string& link, bool installed, const std::string& packageName) {
    CGNRowPress press;
    // Tested before `installed`, so even an installed game is not opened when its link is empty.
    if (link.empty()) return press;
    if (installed) {
        press.action = Action::OpenApp;
        press.pressKind = kPlayPress;
        press.target = packageName;
    } else if (isOpenableLink(link)) {
        press.action = Action::OpenUrl;
        press.pressKind = kInstallPress;
        press.target = link;
    }
    return press;
}

bool CGNRowPress::isOpenableLink(const std::string& link) {
    // Web pages, and the store's own install links ("market://details?id=..."), which open
    // the store app on the game's page. A link must name something after the scheme;
    // "https://" alone opens nothing.
    for (const char* scheme : {"http://", "https://", "market://"}) {
        std::string::size_type length = std::char_traits<char>::length(scheme);
        if (startsWithIgnoringCase(link, scheme) && link.size() > length) return true;
    }
    return false;
}
