#pragma once

#include "engine/ScrollView.h"

// The scroll view of the more-games rows: served before the menus of the buttons it holds,
// and never swallowing, so a drag scrolls the rows while a tap still reaches the button
// under the finger.
class CGNScrollView : public engine::ScrollView {
public:
    static constexpr int kTouchPriority = -220;

    static CGNScrollView* create();

    void registerWithTouchDispatcher() override;
};
