/*
 * Checks which handlers get a touch, in what order and for how long. Targeted handlers are offered
 * each touch by rising priority and may claim it, and swallow it too if registered so; standard
 * handlers then get the touches left over as a set. Recorders write the calls they receive into
 * one log, and hooks let a test change the registrations in the middle of a dispatch. The rest
 * covers how long the dispatcher keeps a handler alive, how frame positions become design points,
 * and what happens to touches that are lost, unknown or cut off.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "support/EngineFixture.h"
#include "support/EnginePrinters.h"
#include "support/TouchDriver.h"

using namespace engine;
using testing_support::TouchDriver;

namespace {

using Log = std::vector<std::string>;

// A handler that writes every call it gets into a log, and claims touches when told to.
class Recorder : public Ref, public TouchDelegate {
public:
    // The recorder is autoreleased, so once the pool is emptied only its registration, or a
    // pointer kept by the test, holds it.
    static Recorder* create(Log* log, std::string name, bool claims = true) {
        auto* recorder = new Recorder();
        recorder->log_ = log;
        recorder->name_ = std::move(name);
        recorder->claims_ = claims;
        recorder->autorelease();
        return recorder;
    }

    bool onTouchBegan(Touch* touch) override {
        // The entry is written before the hook runs, so it stands ahead of anything the hook logs.
        // The hook in turn runs before the claim is returned, that is, while the dispatcher is
        // still offering the touch.
        write("began", touch);
        if (whenBegan) whenBegan();
        // A `claimIf` that is set takes the place of the fixed answer, so a recorder can claim one
        // finger and refuse another.
        return claimIf ? claimIf(touch) : claims_;
    }
    void onTouchMoved(Touch* touch) override { write("moved", touch); }
    void onTouchEnded(Touch* touch) override {
        write("ended", touch);
        // Comes last because the hook may remove this recorder from the dispatcher; nothing of the
        // object is used afterwards.
        if (whenEnded) whenEnded();
    }
    void onTouchCancelled(Touch* touch) override { write("cancelled", touch); }

    void onTouchesBegan(const std::vector<Touch*>& touches) override { writeSet("began", touches); }
    void onTouchesMoved(const std::vector<Touch*>& touches) override { writeSet("moved", touches); }
    void onTouchesEnded(const std::vector<Touch*>& touches) override { writeSet("ended", touches); }
    void onTouchesCancelled(const std::vector<Touch*>& touches) override { writeSet("cancelled", touches); }

    // Reports the destruction to a flag owned by the test, which therefore has to live longer than
    // the recorder.
    ~Recorder() override {
        if (freed) *freed = true;
    }

    bool* freed = nullptr;
    std::function<bool(Touch*)> claimIf;
    std::function<void()> whenBegan;
    std::function<void()> whenEnded;
    // Not retained: the test that reads through it does so only while the finger is still down.
    Touch* lastTouch = nullptr;

private:
    void write(const char* what, Touch* touch) {
        lastTouch = touch;
        log_->push_back(name_ + " " + what + " " + std::to_string(touch->getId()));
    }
    // Writes one entry for the whole set, with the ids in the order given: two touches in one call
    // would read "first began 1 2". This tells one call with two touches from two calls.
    void writeSet(const char* what, const std::vector<Touch*>& touches) {
        std::string ids;
        for (Touch* t : touches) ids += " " + std::to_string(t->getId());
        log_->push_back(name_ + " " + what + ids);
    }

    Log* log_ = nullptr;
    std::string name_;
    bool claims_ = true;
};

// Registers recorders under short names and keeps the log they write to. The helpers return the
// recorder so that a test can set hooks on it or remove it later.
class TouchTest : public testing_support::EngineFixture {
protected:
    static TouchDispatcher* touches() { return director()->getTouchDispatcher(); }

    Recorder* targeted(const std::string& name, int priority, bool swallows, bool claims = true) {
        Recorder* r = Recorder::create(&log, name, claims);
        touches()->addTargetedDelegate(r, priority, swallows);
        return r;
    }
    // Standard handlers return no answer when a touch begins, so there is no claim to set here.
    Recorder* standard(const std::string& name, int priority = 0) {
        Recorder* r = Recorder::create(&log, name);
        touches()->addStandardDelegate(r, priority);
        return r;
    }

    Log log;
};

// All four refuse, so the touch passes along the whole row and shows the order. They are
// registered out of priority order on purpose, and the two at 0 keep the order in which they were
// added.
TEST_F(TouchTest, TargetedHandlersAreServedByPriorityThenOrderOfRegistration) {
    targeted("p5", 5, false, false);
    targeted("p-10", -10, false, false);
    targeted("p0-first", 0, false, false);
    targeted("p0-second", 0, false, false);
    TouchDriver::down(1, {10, 10});
    EXPECT_EQ(log, (Log{"p-10 began 1", "p0-first began 1", "p0-second began 1", "p5 began 1"}));
}

// The menu is registered first, yet -200 is served before -128. Once the modal has claimed the
// touch, its moves and end stay away from the others as well.
TEST_F(TouchTest, SwallowingClaimKeepsTheTouchFromEveryLaterHandler) {
    // A modal box above the default menu priority blocks a menu and the layers below it.
    targeted("menu", TouchDispatcher::kMenuHandlerPriority, true);
    targeted("modal", -200, true);
    standard("layer");
    TouchDriver::down(1, {10, 10});
    TouchDriver::move(1, {20, 10});
    TouchDriver::up(1, {20, 10});
    EXPECT_EQ(log, (Log{"modal began 1", "modal moved 1", "modal ended 1"}));
}

// Being registered as swallowing has no effect without a claim: the menu gets the touch, and the
// modal hears nothing of its end.
TEST_F(TouchTest, RefusedTouchGoesOnToTheNextHandler) {
    targeted("modal", -200, true, false);
    targeted("menu", TouchDispatcher::kMenuHandlerPriority, true);
    TouchDriver::down(1, {10, 10});
    TouchDriver::up(1, {10, 10});
    EXPECT_EQ(log, (Log{"modal began 1", "menu began 1", "menu ended 1"}));
}

// The scroll view claims without swallowing and the menu behind it swallows, so the two share each
// report in priority order while the standard layer gets none.
TEST_F(TouchTest, NonSwallowingClaimSharesTheTouchWithLaterHandlers) {
    // A scroll view above the menus sees every touch and still lets the button have it.
    targeted("scroll", -220, false);
    targeted("menu", TouchDispatcher::kMenuHandlerPriority, true);
    standard("layer");
    TouchDriver::down(1, {10, 10});
    TouchDriver::move(1, {10, 30});
    TouchDriver::up(1, {10, 30});
    EXPECT_EQ(log, (Log{"scroll began 1", "menu began 1", "scroll moved 1", "menu moved 1", "scroll ended 1",
                        "menu ended 1"}));
}

// The claim made at the beginning settles who hears the rest of the touch, a cancel included.
TEST_F(TouchTest, OnlyTheClaimersOfATouchHearItsMovesAndEnd) {
    targeted("refuses", 0, false, false);
    targeted("claims", 1, false);
    TouchDriver::down(1, {10, 10});
    TouchDriver::move(1, {12, 10});
    TouchDriver::cancel(1, {12, 10});
    EXPECT_EQ(log, (Log{"refuses began 1", "claims began 1", "claims moved 1", "claims cancelled 1"}));
}

// The standard handlers are added in reverse and served by priority. The modal has to refuse here,
// as a claim of its would swallow the touches before they reach the standard ones.
TEST_F(TouchTest, StandardHandlersReceiveTheSetOfTouchesNotSwallowed) {
    targeted("modal", -200, true, false);
    standard("second", 1);
    standard("first", 0);
    TouchDriver::down(1, {10, 10});
    TouchDriver::down(2, {50, 10});
    TouchDriver::up(1, {10, 10});
    EXPECT_EQ(log, (Log{"modal began 1", "first began 1", "second began 1", "modal began 2", "first began 2",
                        "second began 2", "first ended 1", "second ended 1"}));

    // One event with two fingers: the swallowed one is left out of the set.
    log.clear();
    Recorder* swallower = targeted("swallower", -300, true);
    swallower->claimIf = [](Touch* t) { return t->getId() == 7; };
    // The test makes these touches itself and holds them for the length of the dispatch.
    RefPtr<Touch> a(Touch::create(7, {}, {}));
    RefPtr<Touch> b(Touch::create(8, {}, {}));
    // Calls the dispatcher directly to get two fingers into one event. The targeted handlers are
    // offered 7 and then 8 on their own, and the standard ones get one call each with the set that
    // is left, which is 8 alone.
    touches()->dispatch(TouchDispatcher::Phase::Began, {a.get(), b.get()});
    EXPECT_EQ(log, (Log{"swallower began 7", "swallower began 8", "modal began 8", "first began 8",
                        "second began 8"}));
}

// The removal takes effect within the dispatch that is running: the second handler is not even
// offered the touch that was on its way to it.
TEST_F(TouchTest, HandlerRemovedDuringADispatchHearsNothingMore) {
    Recorder* first = targeted("first", 0, false);
    Recorder* second = targeted("second", 1, false);
    first->whenBegan = [&] { touches()->removeDelegate(second); };
    TouchDriver::down(1, {10, 10});
    TouchDriver::up(1, {10, 10});
    EXPECT_EQ(log, (Log{"first began 1", "first ended 1"}));
    EXPECT_FALSE(touches()->isRegistered(second));
}

TEST_F(TouchTest, HandlerFreedByItsOwnCallbackIsReleasedAfterTheDispatch) {
    Recorder* doomed = targeted("doomed", 0, true);
    // Takes the pointer by value and uses `this` after the removal, both stored in a function that
    // the recorder itself owns. The dispatcher therefore has to keep the recorder until the
    // callback has returned.
    doomed->whenEnded = [this, doomed] {
        touches()->removeDelegate(doomed);
        log.push_back("still alive");  // the object runs on after dropping its registration
    };
    bool freed = false;
    doomed->freed = &freed;
    step();  // the pool lets go: the dispatcher holds the only reference
    TouchDriver::down(1, {0, 0});
    TouchDriver::up(1, {0, 0});
    EXPECT_EQ(log, (Log{"doomed began 1", "doomed ended 1", "still alive"}));
    EXPECT_TRUE(freed) << "freed once the dispatch was over";
}

// At -5 the new handler would come before the first one, yet touch 1 is not offered to it, neither
// at once nor at its end. From touch 2 on it takes its place in front.
TEST_F(TouchTest, HandlerAddedDuringADispatchIsFirstOfferedTheNextTouch) {
    // Made without the helper, so that it is not registered before the hook does it.
    Recorder* late = Recorder::create(&log, "late");
    Recorder* first = targeted("first", 0, false, false);
    first->whenBegan = [&] {
        touches()->addTargetedDelegate(late, -5, false);
        first->whenBegan = nullptr;
    };
    TouchDriver::down(1, {0, 0});
    TouchDriver::up(1, {0, 0});
    TouchDriver::down(2, {0, 0});
    EXPECT_EQ(log, (Log{"first began 1", "late began 2", "first began 2"}));
}

// Compares with the count before and not with a fixed number, because the pool still holds a
// reference of its own. A handler has one entry whatever its kind, so the second call must not
// retain it again, or one removal would not be enough to free it.
TEST_F(TouchTest, RegistrationRetainsARefDelegateAndRemovalReleasesIt) {
    Recorder* r = Recorder::create(&log, "r");
    unsigned before = r->referenceCount();
    touches()->addTargetedDelegate(r, 0, true);
    touches()->addStandardDelegate(r, 0);  // already registered: no second entry
    EXPECT_EQ(r->referenceCount(), before + 1);
    EXPECT_EQ(touches()->handlerCount(), 1u);
    touches()->removeDelegate(r);
    EXPECT_EQ(r->referenceCount(), before);
    EXPECT_EQ(touches()->handlerCount(), 0u);
}

// Moving a from 0 to 2 takes it past b at 1, and the new order holds for the next touch.
TEST_F(TouchTest, ChangingAPriorityReordersTheHandlers) {
    Recorder* a = targeted("a", 0, false, false);
    targeted("b", 1, false, false);
    touches()->setPriority(2, a);
    EXPECT_EQ(touches()->getPriority(a), 2);
    TouchDriver::down(1, {0, 0});
    EXPECT_EQ(log, (Log{"b began 1", "a began 1"}));
}

TEST_F(TouchTest, FrameCoordinatesBecomeDesignPointsAndViewPositionsAreKept) {
    // A half-size frame: every frame pixel is two design points, y flipped.
    View* view = View::create();
    view->setFrameSize(320, 480);
    view->setDesignResolutionSize(640, 960);
    director()->setView(view);
    Recorder* r = targeted("r", 0, true);
    // The factor is 640 / 320 = 2, and y is turned over because frame positions count from the
    // top: x is 160 * 2 = 320 and y is 960 - 120 * 2 = 720. The position in the view stays at
    // (160, 120).
    injectTouchBegan(3, 160, 120);
    Touch* touch = r->lastTouch;
    EXPECT_EQ(touch->getLocation(), Vec2(320, 720));
    EXPECT_EQ(touch->getLocationInView(), Vec2(160, 120));
    // The same touch object is updated, so the pointer taken before the move shows the new values.
    // The new point is 170 * 2 = 340 and 960 - 100 * 2 = 760, a step of (20, 40), while the start
    // stays where the finger went down.
    injectTouchMoved(3, 170, 100);
    EXPECT_EQ(touch->getLocation(), Vec2(340, 760));
    EXPECT_EQ(touch->getPreviousLocation(), Vec2(320, 720));
    EXPECT_EQ(touch->getStartLocation(), Vec2(320, 720));
    EXPECT_EQ(touch->getLocationInView(), Vec2(170, 100));
    EXPECT_EQ(touch->getPreviousLocationInView(), Vec2(160, 120));
    EXPECT_EQ(touch->getDelta(), Vec2(20, 40));
    injectTouchEnded(3, 170, 100);
    EXPECT_EQ(touches()->activeTouchCount(), 0u);
}

// A second beginning means that the end of the first was never reported. The old touch is
// cancelled before the new one begins, so a handler does not keep waiting for a finger that is
// gone, and one release then leaves no touch active.
TEST_F(TouchTest, FingerBeganAgainUnderTheSameIdCancelsTheLostOne) {
    targeted("r", 0, true);
    TouchDriver::down(1, {10, 10});
    TouchDriver::down(1, {30, 30});
    TouchDriver::up(1, {30, 30});
    EXPECT_EQ(log, (Log{"r began 1", "r cancelled 1", "r began 1", "r ended 1"}));
    EXPECT_EQ(touches()->activeTouchCount(), 0u);
}

// A move, end or cancel counts only for a finger that is known to be down, so a finger that ended
// once cannot end again.
TEST_F(TouchTest, ReportsForUnknownIdsAreIgnored) {
    targeted("r", 0, true);
    TouchDriver::move(4, {10, 10});
    TouchDriver::up(4, {10, 10});
    TouchDriver::cancel(5, {10, 10});
    TouchDriver::down(1, {10, 10});
    TouchDriver::up(1, {10, 10});
    TouchDriver::up(1, {10, 10});  // a second end of the same finger
    EXPECT_EQ(log, (Log{"r began 1", "r ended 1"}));
}

// The cancel is sent when dispatch is switched off, not when the finger lifts. Finger 2 goes down
// unseen, so its end after switching on again finds no touch to belong to.
TEST_F(TouchTest, SwitchingDispatchOffCancelsTouchesInProgressAndIgnoresNewOnes) {
    targeted("r", 0, true);
    TouchDriver::down(1, {10, 10});
    touches()->setDispatchEvents(false);
    TouchDriver::up(1, {10, 10});
    TouchDriver::down(2, {10, 10});
    touches()->setDispatchEvents(true);
    TouchDriver::up(2, {10, 10});  // began while off: unknown
    EXPECT_EQ(log, (Log{"r began 1", "r cancelled 1"}));
}

// Without a view there is nothing to turn frame positions into design points, and the input is
// dropped before any handler is asked.
TEST_F(TouchTest, WithoutAViewInputReachesNobody) {
    targeted("r", 0, true);
    director()->setView(nullptr);
    injectTouchBegan(9, 10, 10);
    EXPECT_TRUE(log.empty());
}

// Unlike switching dispatch off, a reset drops the touch in progress without a cancel, so a
// handler must not count on hearing the end of it.
TEST_F(TouchTest, DirectorResetForgetsHandlersAndTouches) {
    Recorder* r = targeted("r", 0, true);
    // Keeps the recorder alive when the reset lets go of its registration.
    RefPtr<Recorder> keep(r);
    TouchDriver::down(1, {10, 10});
    director()->reset();
    EXPECT_EQ(touches()->handlerCount(), 0u);
    EXPECT_EQ(touches()->activeTouchCount(), 0u);
    EXPECT_EQ(log, (Log{"r began 1"})) << "reset calls nobody";
}

}  // namespace
