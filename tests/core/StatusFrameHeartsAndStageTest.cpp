#include <gtest/gtest.h>

#include <string>

#include "StatusFrameFixture.h"
#include "app/GameApplication.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/Texture2D.h"
#include "engine/scene/NotificationCenter.h"
#include "server/ImageConnection.h"
#include "server/ImageConnectionDelegate.h"
#include "server/JSONManager.h"

using namespace engine;

namespace {

// A frame that tells when it is destroyed.
class WatchedFrame : public BaseStatusLayer {
public:
    // The flag belongs to the caller and must outlive the frame, because the destructor writes
    // through this pointer.
    static WatchedFrame* create(bool* destroyed) {
        WatchedFrame* frame = createAutoreleased<WatchedFrame>(false, false);
        frame->destroyed_ = destroyed;
        return frame;
    }
    ~WatchedFrame() override { *destroyed_ = true; }

private:
    bool* destroyed_ = nullptr;
};

class StatusFrameHeartsTest : public status_testing::StatusFrameFixture {
protected:
    // The heart timer started `secondsAgo` before the clock's now, with `hearts` held.
    void startTimer(int secondsAgo, int hearts) {
        // The start time is stamped from the current clock, so the clock is wound back for the
        // call and then forward by the same amount. It ends where it began and stays in step with
        // the fixture's own time.
        engine::WallClock::setFixed(engine::WallClock::now() - secondsAgo);
        profile()->setUpdateHeartBeginTime();
        engine::WallClock::setFixed(engine::WallClock::now() + secondsAgo);
        profile()->setLife(hearts);
    }
    // Seconds since the start of the current heart period.
    static long elapsed() { return profile()->heartBeginTimeCompareCurrent()->intValue(); }
    static int fullHearts(BaseStatusLayer* frame) {
        int count = 0;
        for (Node* child : frame->getRankingBar()->getBackdrop()->getChildren())
            if (child->getTag() >= RankingBar::kTagFirstFullHeart) ++count;
        return count;
    }
    static void post(const char* name) { NotificationCenter::getInstance()->postNotification(name); }
};

// 1000 s hold one full period of 900 and 100 s of the next. That gives one heart, 3 to 4, and
// leaves 900 - 100 = 800 s, shown as 13:20.
TEST_F(StatusFrameHeartsTest, SetUpCatchesHeartsUpAndShowsTheTimeToTheNext) {
    cacheLists();
    startTimer(1000, 3);
    BaseStatusLayer* frame = show(BaseStatusLayer::create(false, false));
    EXPECT_EQ(profile()->getLife(), 4);
    EXPECT_EQ(profile()->getExtraTimeLife(), 1);
    EXPECT_EQ(elapsed(), 100) << "the start moved on by one period";
    EXPECT_EQ(plate(frame), "13:20");
    EXPECT_EQ(fullHearts(frame), 4);
    advance(1);
    EXPECT_EQ(plate(frame), "13:19");
    advance(59);
    EXPECT_EQ(plate(frame), "12:20");
}

// The timer starts at 897 s, so the ticks read 898 and 899. The heart is added at 899, one second
// before the period is really over.
TEST_F(StatusFrameHeartsTest, TheTickShowingOneSecondLeftAddsTheHeart) {
    cacheLists();
    startTimer(897, 3);
    BaseStatusLayer* frame = show(BaseStatusLayer::create(false, false));
    EXPECT_EQ(plate(frame), "00:03");
    advance(1);
    EXPECT_EQ(plate(frame), "00:02");
    advance(1);
    EXPECT_EQ(plate(frame), "00:01");
    EXPECT_EQ(profile()->getLife(), 4) << "added on the tick that shows 00:01";
    EXPECT_EQ(profile()->getExtraTimeLife(), 1);
    EXPECT_EQ(fullHearts(frame), 4);
    advance(1);
    EXPECT_EQ(plate(frame), "15:00") << "the moved start begins a new period";
    // The start of the new period must not add a second heart for the one already given.
    EXPECT_EQ(profile()->getLife(), 4);
}

// At five hearts there is nothing left to wait for: the plate changes from the time to the
// surplus, the start time is cleared and the tick ends.
TEST_F(StatusFrameHeartsTest, TheFifthHeartStopsTheTickAndTheTimer) {
    cacheLists();
    startTimer(898, 4);
    BaseStatusLayer* frame = show(BaseStatusLayer::create(false, false));
    EXPECT_EQ(plate(frame), "00:02");
    advance(1);
    EXPECT_EQ(profile()->getLife(), 5);
    EXPECT_EQ(profile()->getExtraTimeLife(), 1);
    EXPECT_EQ(plate(frame), "+0");
    EXPECT_TRUE(profile()->isHeartBeginTimeNotSet());
    step(60);
    EXPECT_EQ(fullHearts(frame), 5);
    advance(3);
    EXPECT_EQ(plate(frame), "+0") << "the tick is gone";
    EXPECT_EQ(profile()->getLife(), 5);
}

// A second the tick never sees (898 then 900) adds no heart until the next catch-up, which
// the return to the foreground runs a second later.
TEST_F(StatusFrameHeartsTest, ASkippedSecondIsCaughtUpLater) {
    cacheLists();
    startTimer(897, 4);
    BaseStatusLayer* frame = show(BaseStatusLayer::create(false, false));
    advance(1);
    EXPECT_EQ(plate(frame), "00:02");
    // Moves the clock to 899 s with no frame run, so the tick that would have added the heart
    // never happens. The next one reads 900 and shows a full period with the count still at 4.
    jumpClock(1);
    advance(1);  // reads 900
    EXPECT_EQ(plate(frame), "15:00");
    EXPECT_EQ(profile()->getLife(), 4);

    post(GameApplication::kAppDidBecomeActive);
    // A second is 60 frames here. After 30 the delayed catch-up hasn't run; after 70 it has, and
    // the fifth heart arrives.
    step(30);
    EXPECT_EQ(profile()->getLife(), 4);
    step(40);
    EXPECT_EQ(profile()->getLife(), 5);
    EXPECT_EQ(plate(frame), "+0");
    // The return to the foreground also sends a request, which is waited for so that it isn't
    // still open when the test ends.
    EXPECT_TRUE(pumpUntil([] { return client()->getPendingCount() == 0; }));
}

// The timer is running when the frame is built, but five or more hearts make the set-up clear it,
// so two more seconds change neither the plate nor the count.
TEST_F(StatusFrameHeartsTest, FullHeartsStopTheTimerAndShowThoseAboveFive) {
    struct Case {
        int hearts;
        const char* plate;
    };
    for (const Case& c : {Case{5, "+0"}, Case{6, "+1"}}) {
        SCOPED_TRACE(c.hearts);
        cacheLists();
        startTimer(100, c.hearts);
        BaseStatusLayer* frame = show(BaseStatusLayer::create(false, false));
        EXPECT_TRUE(profile()->isHeartBeginTimeNotSet());
        EXPECT_EQ(plate(frame), c.plate);
        advance(2);
        EXPECT_EQ(plate(frame), c.plate);
        EXPECT_EQ(profile()->getLife(), c.hearts);
    }
}

TEST_F(StatusFrameHeartsTest, AStoppedTimerTicksNothingAndTheTickStopsWhenTheTimerDoes) {
    cacheLists();
    profile()->setLife(2);
    BaseStatusLayer* frame = show(BaseStatusLayer::create(false, false));
    EXPECT_EQ(plate(frame), "");
    advance(2);
    EXPECT_EQ(plate(frame), "");

    startTimer(10, 2);
    // The frame was built without a start time and has no tick running, so the tick is scheduled
    // by hand. One second later 11 s have passed and 889 remain, shown as 14:49.
    frame->schedule(&BaseStatusLayer::startAddHeartTimer, 1.0f);
    advance(1);
    EXPECT_EQ(plate(frame), "14:49");
    // Once the start time is cleared, the plate keeps its last text; the tick doesn't blank it.
    profile()->resetUpdateHeartBeginTime();
    advance(1);
    advance(1);
    EXPECT_EQ(plate(frame), "14:49") << "no timer: the tick unscheduled itself";
}

// --- leaving the stage, rebuilding, the background ---

class StatusFrameStageTest : public status_testing::StatusFrameFixture {
protected:
    // The player is logged in but the lists aren't cached, so a frame shown by these tests sends a
    // friend list request unless the test calls cacheLists first.
    void SetUp() override {
        StatusFrameFixture::SetUp();
        ASSERT_TRUE(logIn());
    }
    // Holds the friend list's answers back long enough for the screen to be gone.
    bool holdFriendListAnswers(int count) {
        return server().fault("/getFbFriendList", "timeout", R"("seconds":1)", count);
    }
    // Replaces the running scene and runs two frames, so that the old screen has left the stage
    // and lost the references the scene held.
    static void leaveForAnotherScreen() {
        show(Layer::create());
        step(2);
    }
};

TEST_F(StatusFrameStageTest, ARequestAnsweredAfterTheScreenLeftReachesNobody) {
    ASSERT_TRUE(holdFriendListAnswers(1));
    bool destroyed = false;
    WatchedFrame* frame = show(WatchedFrame::create(&destroyed));
    ASSERT_EQ(frame->getPendingTransfers().getRequests()->count(), 1u);
    auto* request = static_cast<JSONManager*>(frame->getPendingTransfers().getRequests()->objectAtIndex(0));
    EXPECT_EQ(request->getDelegate(), frame);
    // The extra reference keeps the frame alive after it leaves. This shows that the request is
    // detached on leaving the stage, not merely when the frame is destroyed.
    frame->retain();
    leaveForAnotherScreen();
    EXPECT_EQ(request->getDelegate(), nullptr) << "detached as it left the stage";
    // Waits until the delayed answer is in and runs a few more frames, so that a late delivery
    // would have had its chance to fill the profile.
    EXPECT_TRUE(pumpUntil([] { return client()->getPendingCount() == 0; }));
    step(5);
    EXPECT_EQ(profile()->getFriendListArray(), nullptr) << "the answer reached nobody";
    EXPECT_FALSE(destroyed);
    frame->release();
    EXPECT_TRUE(destroyed);
}

// A set-up run again (after a login) used to let the earlier requests go still attached:
// their late answers then reached the freed screen.
TEST_F(StatusFrameStageTest, ALateAnswerToARebuiltThenDestroyedScreenReachesNobody) {
    // Two answers are held back, one for each run of the set-up.
    ASSERT_TRUE(holdFriendListAnswers(2));
    bool destroyed = false;
    WatchedFrame* frame = show(WatchedFrame::create(&destroyed));
    auto* first = static_cast<JSONManager*>(frame->getPendingTransfers().getRequests()->objectAtIndex(0));
    // Kept so that its delegate can still be read after the frame drops the request.
    first->retain();
    // The old children go first because setUp builds the frame's content again.
    frame->removeAllChildren();
    frame->setUp();
    EXPECT_EQ(first->getDelegate(), nullptr) << "detached as the set-up dropped it";
    EXPECT_EQ(frame->getPendingTransfers().getRequests()->count(), 1u);
    leaveForAnotherScreen();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(pumpUntil([] { return client()->getPendingCount() == 0; }));
    step(5);
    // Both requests did reach the server, so the empty profile means that neither answer was
    // delivered, not that nothing was asked.
    EXPECT_EQ(friendListRequests(), 2u);
    EXPECT_EQ(profile()->getFriendListArray(), nullptr);
    first->release();
}

// Counts success and failure alike, so a count of zero proves that no outcome was reported.
class CountingDownloadOwner : public ImageConnectionDelegate {
public:
    void imageConnectionDidFinishLoadingWithTexture(Texture2D*, ImageConnection*) override { ++calls; }
    void imageConnectionDidFail(ImageConnection*) override { ++calls; }
    int calls = 0;
};

TEST_F(StatusFrameStageTest, TheBackgroundDetachesDownloadsButLeavesRequests) {
    cacheLists();
    BaseStatusLayer* frame = show(BaseStatusLayer::create(false, false));
    CountingDownloadOwner owner;
    ImageConnection* download = ImageConnection::create(nullptr);  // fails on the next pass
    // The test holds its own references to the download and the request, because the frame may let
    // go of either when the background notice arrives.
    download->retain();
    download->setDelegate(&owner);
    frame->getPendingTransfers().add(download);
    JSONManager* request = JSONManager::create();
    request->retain();
    request->setDelegate(frame);
    frame->getPendingTransfers().add(request);

    NotificationCenter::getInstance()->postNotification(GameApplication::kAppDidEnterBackground);
    EXPECT_EQ(download->getDelegate(), nullptr);
    EXPECT_EQ(frame->getPendingTransfers().getDownloads()->count(), 0u);
    EXPECT_EQ(request->getDelegate(), frame);
    EXPECT_EQ(frame->getPendingTransfers().getRequests()->count(), 1u);
    // Started only after it was detached: its certain failure would raise the count if the
    // delegate were still set.
    download->startDownload();
    step(3);
    EXPECT_EQ(owner.calls, 0);
    download->release();
    request->release();
}

// The lists are cached, so showing the frame sends nothing and the one request counted comes from
// the return. The sky is day at 17:59 and night at 18:30, but it follows the clock only in the
// delayed part, after 60 frames: still day at 50, night at 70.
TEST_F(StatusFrameStageTest, ReturningAsksForTheFriendListAtOnceAndSwitchesTheSkyASecondLater) {
    cacheLists();
    setClock("2024-03-10 17:59:00");
    BaseStatusLayer* frame = show(BaseStatusLayer::create(false, false));
    EXPECT_TRUE(frame->isDay());
    setClock("2024-03-10 18:30:00");
    NotificationCenter::getInstance()->postNotification(GameApplication::kAppDidBecomeActive);
    EXPECT_EQ(frame->getPendingTransfers().getRequests()->count(), 1u) << "sent at once";
    step(50);
    EXPECT_TRUE(frame->isDay());
    step(20);
    EXPECT_FALSE(frame->isDay());
    EXPECT_EQ(static_cast<Sprite*>(frame->getChildByTag(BaseStatusLayer::kTagBackdrop))->getTexture()->getName(),
              "landing_bg02_android.png");
    ASSERT_TRUE(pumpUntil([] { return client()->getPendingCount() == 0; }));
    EXPECT_EQ(friendListRequests(), 1u);
    // The cached list was empty, so six entries show that the answer was delivered to a frame
    // still on stage.
    EXPECT_EQ(profile()->getFriendListArray()->count(), 6u);
}

}  // namespace
