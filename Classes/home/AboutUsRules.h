#pragma once

#include "engine/base/Geometry.h"

// What the about-us panel decides apart from its nodes: the page each link button leads
// to, where a tap on a link may begin, and which copy of the bottom picture shows.
class AboutUsRules {
public:
    enum class Link { None, ProductSocialPage, MakerWebSite, MakerSocialPage };

    // Buttons 0, 1 and 2 from the top; any other tag leads nowhere.
    static Link linkOfButton(int tag);
    // The page's area on the window, as the panel takes it from the board's place: origin
    // (0, H - bh - 117) and the holder's size (bw - 90, bh - 155).
    static engine::Rect touchFilterRect(const engine::Size& window, const engine::Size& board);
    // Once the page's end is reached or pulled past (offset y of 0 or more), the holder's
    // fixed copy stands in for the content's own bottom picture.
    static bool showsFixedBottomPicture(float contentOffsetY) { return contentOffsetY >= 0; }
};
