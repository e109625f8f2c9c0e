/*
 * Drags, flings and animates scroll views and reads the content offset back after passes of a
 * chosen length, so the expected positions can be worked out by hand. The offset is where the
 * container stands in the view: 0 shows the bottom of the content, and view height minus content
 * height, -800 for the usual list, shows its top. A finger moves the offset directly, its release
 * starts a fling, and an offset past an edge is brought back by a short animation; these last two
 * need passes to go on. Other tests put menus inside or behind a view to see who gets a touch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/input/ScrollView.h"
#include "engine/input/ScrollViewDelegate.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "support/EngineFixture.h"
#include "support/EnginePrinters.h"
#include "support/TouchDriver.h"

using namespace engine;
using testing_support::TouchDriver;

namespace {

using Log = std::vector<std::string>;

// Counts the reports it gets. Tests create it as a local variable that dies before the view does,
// so they detach it with setDelegate(nullptr) before they end.
class CountingDelegate : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

// The game's more-games list: registered before the menus, sharing every touch.
class EarlyScrollView : public ScrollView {
public:
    static EarlyScrollView* create(const Size& size) {
        auto* view = createAutoreleased<EarlyScrollView>();
        view->setViewSize(size);
        return view;
    }
    // At -220 the view is served before menus at -128, and the last argument leaves the touch
    // unswallowed, so a button under the finger still gets it.
    void registerWithTouchDispatcher() override {
        Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -220, false);
    }
};

// Takes any touch offered to it, so an entry shows that the scroll view in front did not swallow
// that touch.
class CatchAllLayer : public Layer {
public:
    static CatchAllLayer* create(Log* log, int priority) {
        auto* layer = createAutoreleased<CatchAllLayer>();
        layer->log_ = log;
        layer->setTouchMode(TouchMode::OneByOne);
        layer->setTouchPriority(priority);
        layer->setTouchEnabled(true);
        return layer;
    }
    bool onTouchBegan(Touch*) override {
        log_->push_back("layer began");
        return true;
    }

private:
    Log* log_ = nullptr;
};

class ScrollViewTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
    }

    // A vertical list: a 200 x 200 window at (100, 100) onto a 200 x `height` content,
    // showing the content's top.
    template <class View = ScrollView>
    View* list(float height = 1000) {
        // The view type can be swapped, so a subclass with other registration runs on the same
        // geometry.
        View* view = View::create(Size(200, 200));
        view->setPosition(100, 100);
        view->setDirection(ScrollView::Direction::Vertical);
        view->setContentSize({200, height});
        // Puts the content's top edge at the window's top: 200 - 1000 = -800 for the default
        // height, and +100 for a content of 100, which is shorter than the window.
        view->setContentOffset({0, 200 - height});
        // The insets depend on the view and content sizes, so they are worked out again once both
        // are set.
        view->updateInset();
        scene->addChild(view);
        return view;
    }

    // A drag in steps of `stepY` from `from`, released where it ends.
    static void drag(Vec2 from, float stepY, int steps, int id = 1) {
        // The release is reported at the last move's position and adds no travel, so the size of
        // the last step alone gives the speed of the fling.
        TouchDriver::down(id, from);
        Vec2 at = from;
        for (int i = 0; i < steps; ++i) {
            at.y += stepY;
            TouchDriver::move(id, at);
        }
        TouchDriver::up(id, at);
    }

    Scene* scene = nullptr;
    Log log;
};

// The lowest offset is 200 - 1000 = -800 in y and 200 - 200 = 0 in x. A fifth of the view is 40
// points, which widens the range to -840 to 40 in y and -40 to 40 in x; content may go that far
// past an edge before it is brought back.
TEST_F(ScrollViewTest, OffsetsRunFromViewMinusContentToZeroWithAFifthOfTheViewAsInset) {
    ScrollView* view = list();
    EXPECT_EQ(view->getViewSize(), Size(200, 200));
    EXPECT_EQ(view->getContentSize(), Size(200, 1000)) << "the scroll view's content size is its container's";
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(200, 1000));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -800));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    EXPECT_EQ(view->getMinInset(), Vec2(-40, -840));
    EXPECT_EQ(view->getMaxInset(), Vec2(40, 40));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800));
    EXPECT_EQ(view->getViewRect(), Rect(100, 100, 200, 200));
}

// The finger rises 60 points, so -800 becomes -740, and its 30 points sideways are dropped. The
// step to y 400 leaves the view's 100 to 300 and moves nothing, but the next step counts from
// there: 290 - 400 = -110 gives -850. That is past the inset of -840, which does not hold back a
// finger that is still down.
TEST_F(ScrollViewTest, DragMovesTheContainerAlongTheViewsDirectionOnly) {
    ScrollView* view = list();
    TouchDriver::down(1, {200, 150});
    TouchDriver::move(1, {230, 210});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -740));
    EXPECT_TRUE(view->isDragging());
    TouchDriver::move(1, {230, 400});  // outside the view: no pull, and that stretch is lost
    TouchDriver::move(1, {230, 290});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -850));
    TouchDriver::cancel(1, {230, 290});

    // Now the 50 points in y are dropped and the 10 in x count. The offset is set again first, to
    // clear what the drag before left.
    view->setDirection(ScrollView::Direction::Horizontal);
    view->setContentOffset({0, -800});
    TouchDriver::down(1, {200, 150});
    TouchDriver::move(1, {190, 200});
    EXPECT_EQ(view->getContentOffset(), Vec2(-10, -800));
    TouchDriver::cancel(1, {190, 200});
}

// Runs the same fling with short and long passes. Both must come out at the same distance, so the
// slowing has to be worked out from the time passed and not applied once per pass.
TEST_F(ScrollViewTest, FlingDependsOnTheTimeThatPassesNotOnTheNumberOfPasses) {
    std::vector<float> after;
    for (float dt : {1.0f / 60, 1.0f / 30}) {
        // So tall that the fling meets no edge, where the inset would cut its way short.
        ScrollView* view = list(100000);
        float start = view->getContentOffset().y;
        drag({200, 150}, 10, 5);  // last step 10 points: 600 points a second
        EXPECT_EQ(view->getContentOffset().y, start + 50);
        EXPECT_TRUE(view->isDecelerating());
        float previous = start + 50;
        // Larger than any real step, so the first pass cannot fail the check that the fling slows
        // down.
        float lastTravel = 1e9f;
        // The small slack keeps rounding in the summed time from adding a pass: half a second is
        // 30 short passes or 15 long ones.
        for (float t = 0; t + 1e-4f < 0.5f; t += dt) {
            step(1, dt);
            float travel = view->getContentOffset().y - previous;
            EXPECT_GT(travel, 0) << "keeps the finger's direction";
            EXPECT_LT(travel, lastTravel + 1e-3f) << "slows down";
            lastTravel = travel;
            previous = view->getContentOffset().y;
        }
        after.push_back(view->getContentOffset().y - start);
        step(120, dt);
        EXPECT_FALSE(view->isDecelerating()) << "a fling ends";
        view->removeFromParent();
    }
    ASSERT_EQ(after.size(), 2u);
    // 600 * (1 - 0.046^0.5) / ln(1 / 0.046) past the 50 points of the drag.
    double expected = 50 + 600 * (1 - std::pow(0.046, 0.5)) / -std::log(0.046);
    EXPECT_NEAR(after[0], expected, 0.05);
    EXPECT_NEAR(after[1], expected, 0.05);
}

// The drag ends at -850, beyond the inset, so the first pass sets the offset to -840 and starts
// the way back. The 40 points to the edge take three passes of 0.05 seconds, about 13.33 points
// each, and the last lands on -800 exactly, without a rounding error left over.
TEST_F(ScrollViewTest, ContentPulledPastTheTopBouncesBackWithFixedSteps) {
    ScrollView* view = list();
    drag({200, 250}, -10, 5);  // pulls the top 50 points down past the edge
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -850));
    const float dt = 0.05f;
    step(1, dt);  // the fling meets the inset at once and stops there
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -840));
    EXPECT_TRUE(view->isAnimating());
    std::vector<float> ys;
    for (int i = 0; i < 3; ++i) {
        step(1, dt);
        ys.push_back(view->getContentOffset().y);
    }
    EXPECT_NEAR(ys[0], -840 + 40.0f / 3, 1e-3);
    EXPECT_NEAR(ys[1], -840 + 80.0f / 3, 1e-3);
    EXPECT_EQ(ys[2], -800);
    EXPECT_FALSE(view->isAnimating());
}

// The drag brings -30 to -10, and the fling carries the content past 0. Three seconds of passes
// leave time to reach the inset and come back, after which neither motion may still be running.
TEST_F(ScrollViewTest, FlingPastTheBottomStopsAtTheInsetAndBouncesToTheEnd) {
    ScrollView* view = list();
    view->setContentOffset({0, -30});
    drag({200, 150}, 10, 2);  // at -10, flung upwards at 600 points a second
    step(60, 0.05f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(view->isDecelerating());
    EXPECT_FALSE(view->isAnimating());
}

// The same drag takes a bouncing view to -850. Here the finger itself is held at the edge, and the
// passes afterwards find nothing to correct.
TEST_F(ScrollViewTest, ViewThatDoesNotBounceStopsAtTheEdges) {
    ScrollView* view = list();
    view->setBounceable(false);
    drag({200, 250}, -10, 5);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800));
    step(30, 0.05f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800));
}

// View minus content is +100 here, above the usual upper end of 0, and the top wins: the short
// content hangs from the window's top edge. The offset of -50 set by code is accepted as it is and
// is corrected by the release.
TEST_F(ScrollViewTest, ContentSmallerThanTheViewKeepsToTheTop) {
    ScrollView* view = list(100);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 100));
    view->setContentOffset({0, -50});
    TouchDriver::tap({200, 200});  // a release without a move still puts the content right
    step(10, 0.05f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 100));
}

// The way of 200 points in 0.1 seconds takes four passes of 0.025 seconds at 50 points each. The
// fifth pass finds the animation over: the offset stays and no fifth report comes.
TEST_F(ScrollViewTest, OffsetInDurationMovesInAStraightLineAndReportsEachStep) {
    ScrollView* view = list();
    CountingDelegate delegate;
    view->setDelegate(&delegate);
    view->setContentOffsetInDuration({0, -600}, 0.1f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800)) << "moves from the next pass";
    std::vector<float> ys;
    for (int i = 0; i < 5; ++i) {
        step(1, 0.025f);
        ys.push_back(view->getContentOffset().y);
    }
    EXPECT_NEAR(ys[0], -750, 1e-3);
    EXPECT_NEAR(ys[1], -700, 1e-3);
    EXPECT_NEAR(ys[2], -650, 1e-3);
    EXPECT_EQ(ys[3], -600);
    EXPECT_EQ(ys[4], -600);
    EXPECT_EQ(delegate.scrolls, 4);

    // A duration of 0 sets the offset at once, without waiting for a pass.
    view->setContentOffsetInDuration({0, -700}, 0);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -700));
    // The animated form without a duration is complete after 0.15 seconds, the time the bounce
    // takes as well.
    view->setContentOffset({0, -800}, true);
    step(1, 0.15f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800));
    view->setDelegate(nullptr);
}

// Each of the two moves is reported once; the touch and its cancel add nothing.
TEST_F(ScrollViewTest, DelegateHearsDragsAndZoom) {
    ScrollView* view = list();
    CountingDelegate delegate;
    view->setDelegate(&delegate);
    TouchDriver::down(1, {200, 150});
    TouchDriver::move(1, {200, 160});
    TouchDriver::move(1, {200, 170});
    TouchDriver::cancel(1, {200, 170});
    EXPECT_EQ(delegate.scrolls, 2);
    view->setZoomScale(0.5f);
    EXPECT_EQ(delegate.zooms, 1);
    // At half scale the content measures 100 x 500, so the lowest offset becomes 200 - 100 = 100
    // in x and 200 - 500 = -300 in y. The range follows the scaled size and not the content size
    // that was set.
    EXPECT_EQ(view->minContainerOffset(), Vec2(100, -300));
    view->setDelegate(nullptr);
}

// The point (50, 50) lies outside the view's 100 to 300 and is not claimed; a hidden view does not
// claim a touch inside that area either. The layer goes on logging these touches, but the log is
// compared only after the first.
TEST_F(ScrollViewTest, OnlyTouchesInsideAVisibleViewAreClaimedAndNoneIsSwallowed) {
    ScrollView* view = list();
    scene->addChild(CatchAllLayer::create(&log, 10));
    TouchDriver::down(1, {200, 150});
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(log, (Log{"layer began"})) << "the layer below still gets it";
    TouchDriver::up(1, {200, 150});
    TouchDriver::down(1, {50, 50});
    EXPECT_FALSE(view->isDragging());
    TouchDriver::up(1, {50, 50});
    view->setVisible(false);
    TouchDriver::down(1, {200, 150});
    EXPECT_FALSE(view->isDragging());
    TouchDriver::up(1, {200, 150});
}

// The same tap and drag run against both registrations. Behind the menu the view never gets the
// drag and stays at -800; in front of it the four steps of 10 points bring it to -760. The button
// counts two taps either way.
TEST_F(ScrollViewTest, RegistrationDecidesWhetherADragStartingOnAButtonScrolls) {
    struct Case {
        bool early;
        float endOffsetY;
        int taps;
    };
    // At its default priority the view comes after the menus, which swallow a touch on a
    // button; registered before them without swallowing it scrolls, and a tap still presses.
    for (const Case& c : {Case{false, -800, 2}, Case{true, -760, 2}}) {
        ScrollView* view = c.early ? list<EarlyScrollView>() : list();
        int taps = 0;
        MenuItem* button = MenuItem::create([&taps](Ref*) { ++taps; });
        button->setContentSize({100, 100});
        button->setPosition(100, 850);  // inside the content, shown at (200, 150) on screen
        // The menu is a child of the container, so its button scrolls with the content.
        view->getContainer()->addChild(Menu::create({button}));
        TouchDriver::tap({200, 150});
        // The finger ends at y 170. The button covers y 100 to 200 if the view stood still and 140
        // to 240 if it scrolled along, so both cases release on it.
        drag({200, 130}, 10, 4);  // the button moves with the finger and the end is on it
        // A pass in which no time goes by, so a fling started by the release adds nothing to the
        // offset compared below.
        step(1, 0.0f);
        EXPECT_EQ(view->getContentOffset().y, c.endOffsetY) << "early " << c.early;
        EXPECT_EQ(taps, c.taps) << "early " << c.early;
        view->removeFromParent();
    }
}

// The opposite order to a button in an ordinary menu: the list menu at 100 is served after the
// view, which claims the touch without swallowing it. Both then follow the same finger, and a
// release without movement counts as one tap on the row.
TEST_F(ScrollViewTest, TouchesOnTheViewReachAListMenuServedAfterIt) {
    ScrollView* view = list();
    int taps = 0;
    MenuItem* row = MenuItem::create([&taps](Ref*) { ++taps; });
    row->setContentSize({200, 100});
    row->setPosition(100, 850);
    Menu* rows = Menu::create({row});
    rows->setHandlerPriority(100);
    view->getContainer()->addChild(rows);
    TouchDriver::down(1, {200, 150});
    EXPECT_TRUE(view->isDragging());
    EXPECT_TRUE(rows->isTrackingTouch());
    TouchDriver::up(1, {200, 150});
    EXPECT_EQ(taps, 1);
}

// The drag has pulled the content to -850 when touch is switched off. The view lets go at once,
// ignores the next move and still needs passes to bring the content back to -800. The second part
// has no check at the end: it is enough that the reports do not touch the freed view.
TEST_F(ScrollViewTest, ViewLeavingTheStageOrSwitchedOffDuringADragLetsGo) {
    ScrollView* view = list();
    TouchDriver::down(1, {200, 250});
    TouchDriver::move(1, {200, 200});
    view->setTouchEnabled(false);
    EXPECT_FALSE(view->isDragging());
    TouchDriver::move(1, {200, 150});
    step(10, 0.05f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800)) << "put back at the edge";
    TouchDriver::up(1, {200, 150});

    view->setTouchEnabled(true);
    TouchDriver::down(2, {200, 150});
    view->removeFromParent();  // freed here: the later reports must not reach it
    TouchDriver::move(2, {200, 170});
    TouchDriver::up(2, {200, 170});
}

TEST_F(ScrollViewTest, DumpShowsTheViewSizeAndOffset) {
    ScrollView* view = list();
    // Compares the first line only, as the nodes inside the view are dumped below it.
    EXPECT_EQ(view->dump().substr(0, view->dump().find('\n')), "ScrollView z=0 pos=(100,100) view=(200,200) offset=(0,-800)");
}

}  // namespace
