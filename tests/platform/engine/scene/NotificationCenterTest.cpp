/*
 * Exercises the notification center: who hears a post, how observers are removed, and what happens
 * when callbacks change the observer list during a post. Screens write each call to a log and then
 * run an optional hook, through which a test adds, removes or releases observers in the middle of
 * a post. The center is shared by all the tests, so each must leave it without observers, and
 * releasing the screens does that through their destructor.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Integer.h"
#include "engine/base/Ref.h"
#include "engine/scene/NotificationCenter.h"

using namespace engine;

namespace {

// Observes like the game's screens: registers by member pointer, leaves in its destructor.
class Screen : public Ref {
public:
    Screen(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    ~Screen() override { NotificationCenter::getInstance()->removeAllObservers(this); }

    // A posted object is cast to Integer unchecked, so posts that reach this handler must carry an
    // Integer or nothing. The hook runs last because it may give up the last reference to this
    // screen; the name and the log are read before it.
    void appDidBecomeActive(Ref* object) {
        std::string what = object ? std::to_string(static_cast<Integer*>(object)->getValue()) : "-";
        log_->push_back(name_ + ":" + what);
        if (onCall) onCall();
    }
    std::function<void()> onCall;

private:
    std::string name_;
    std::vector<std::string>* log_;
};

// Lets a test register a derived object through a member pointer of its base class.
class BoardScreen : public Screen {
public:
    using Screen::Screen;
};

const char* const kActive = "appdidbecomeactive";

class NotificationCenterTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Drains first, so that objects held by the pool alone are destroyed before the observers
        // are counted.
        AutoreleasePool::shared().drain();
        EXPECT_EQ(center->getObserverCount(), 0u) << "a test left observers behind";
    }

    // The caller owns the one reference and must release it; the log has to outlive the screen.
    Screen* screen(const std::string& name) { return new Screen(name, &log); }

    NotificationCenter* center = NotificationCenter::getInstance();
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(NotificationCenterTest, PostReachesTheObserversOfItsNameWithTheMatchingObject) {
    Integer* one = Integer::create(1);
    Integer* two = Integer::create(2);
    one->retain();
    two->retain();
    Screen* any = screen("any");
    Screen* ofOne = screen("one");
    Screen* other = screen("other");
    center->addObserver(any, &Screen::appDidBecomeActive, kActive);
    // The last argument is both a filter and a default: posts with another object pass this
    // observer by, and a post without an object hands it this one.
    center->addObserver(ofOne, &Screen::appDidBecomeActive, kActive, one);
    center->addObserver(other, &Screen::appDidBecomeActive, "appdidenterbackground");

    struct Case {
        Ref* posted;
        Log heard;
    };
    const Case cases[] = {
        {nullptr, {"any:-", "one:1"}},  // no object: everyone; the registered object is handed over
        {one, {"any:1", "one:1"}},
        {two, {"any:2"}},
    };
    for (const Case& c : cases) {
        log.clear();
        center->postNotification(kActive, c.posted);
        EXPECT_EQ(log, c.heard);
    }
    log.clear();
    // Posting a name that nobody observes is no error and calls nobody.
    center->postNotification("resumegamedidgetbonus");
    EXPECT_TRUE(log.empty());

    any->release();
    ofOne->release();
    other->release();
    one->release();
    two->release();
}

TEST_F(NotificationCenterTest, RegisteringTwiceKeepsOneObserverAndRemovalIsByTargetAndName) {
    BoardScreen* board = new BoardScreen("board", &log);
    center->addObserver(board, &Screen::appDidBecomeActive, kActive);
    center->addObserver(board, &Screen::appDidBecomeActive, kActive);
    center->addObserver(
        board, [this](Ref*) { log.push_back("bg"); }, "appdidenterbackground");
    center->postNotification(kActive);
    // The second registration with the same target and name was ignored, so there is one line
    // instead of two. The callback for the other name is a registration of its own and stays
    // silent here.
    EXPECT_EQ(log, (Log{"board:-"}));

    center->removeObserver(board, kActive);
    EXPECT_FALSE(center->hasObserver(board, kActive));
    EXPECT_TRUE(center->hasObserver(board, "appdidenterbackground"));
    center->postNotification(kActive);
    center->postNotification("appdidenterbackground");
    EXPECT_EQ(log, (Log{"board:-", "bg"}));

    center->addObserver(board, &Screen::appDidBecomeActive, kActive);
    // The count covers both names: the one just registered again and the background one left from
    // before.
    EXPECT_EQ(center->removeAllObservers(board), 2u);
    center->removeObserver(board, kActive);  // nothing left: no effect
    board->release();
}

TEST_F(NotificationCenterTest, ObserversMayRemoveThemselvesAndOthersDuringAPost) {
    Screen* first = screen("first");
    Screen* second = screen("second");
    Screen* third = screen("third");
    // The first screen removes itself while it is being called, and the second removes one whose
    // turn is still to come.
    first->onCall = [&] { center->removeObserver(first, kActive); };
    second->onCall = [&] { center->removeObserver(third, kActive); };
    for (Screen* s : {first, second, third}) center->addObserver(s, &Screen::appDidBecomeActive, kActive);

    center->postNotification(kActive);
    EXPECT_EQ(log, (Log{"first:-", "second:-"})) << "an observer removed during the post is not called";
    center->postNotification(kActive);
    // Only the second screen is left. Its hook removes the third again, which has no effect.
    EXPECT_EQ(log, (Log{"first:-", "second:-", "second:-"}));

    for (Screen* s : {first, second, third}) s->release();
}

TEST_F(NotificationCenterTest, ObserversAddedDuringAPostWaitForTheNextOne) {
    Screen* first = screen("first");
    Screen* late = screen("late");
    // The hook runs in both posts, but the second registration is a duplicate, so the late screen
    // is heard once in the second post.
    first->onCall = [&] { center->addObserver(late, &Screen::appDidBecomeActive, kActive); };
    center->addObserver(first, &Screen::appDidBecomeActive, kActive);
    center->postNotification(kActive);
    EXPECT_EQ(log, (Log{"first:-"}));
    center->postNotification(kActive);
    EXPECT_EQ(log, (Log{"first:-", "first:-", "late:-"}));
    first->release();
    late->release();
}

TEST_F(NotificationCenterTest, CallbackMayDropTheLastReferenceToItsOwnObserver) {
    // A screen replaced on becoming active: its last owner lets go during the callback, and
    // the destructor unregisters it and the screen after it.
    Screen* leaving = screen("leaving");
    Screen* after = screen("after");
    leaving->onCall = [&] {
        after->release();
        // Released last because the running hook is a member of this screen.
        leaving->release();
    };
    center->addObserver(leaving, &Screen::appDidBecomeActive, kActive);
    center->addObserver(after, &Screen::appDidBecomeActive, kActive);
    center->postNotification(kActive);
    // The second screen was destroyed before its turn and is not called. The hook has released
    // both screens, so the test releases nothing itself.
    EXPECT_EQ(log, (Log{"leaving:-"}));
    EXPECT_EQ(center->getObserverCount(), 0u);
}

TEST_F(NotificationCenterTest, NullTargetsAndEmptyCallbacksAreIgnored) {
    // Neither a missing target nor an empty callback makes an entry, so the post below has nobody
    // to call.
    center->addObserver(
        nullptr, [](Ref*) {}, kActive);
    Screen* s = screen("s");
    center->addObserver(s, NotificationCenter::Callback(), kActive);
    EXPECT_EQ(center->getObserverCount(), 0u);
    center->postNotification(kActive);
    s->release();
}

}  // namespace
