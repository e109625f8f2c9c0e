#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/ScrollView.h"

// The scroll view of the more-games rows: served before the menus of the buttons it holds,
// and never swallowing, so a drag scrolls the rows while a tap still reaches the button
// under the finger. A finger that travels more than kTapSlop while it drags takes back the
// press of the button it started on, since that button moves along under it.
class CGNScrollView : public engine::ScrollView {
public:
    static constexpr int kTouchPriority = -220;
    static constexpr float kTapSlop = 5.0f;

    static CGNScrollView* create();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;

private:
    static void cancelPressesIn(engine::Node* node);

    int touchId_ = -1;
    engine::Vec2 touchStart_;
    bool pressesCancelled_ = false;
};
