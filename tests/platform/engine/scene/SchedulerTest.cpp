/*
 * Checks when scheduled callbacks fire, what they are handed, and what they may change while a
 * pass is running. A ticker node counts its calls and then runs an optional hook, through which
 * tests unschedule, remove nodes or clear the scheduler from inside a callback. step() makes
 * passes of a sixtieth of a second unless a test gives another length.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Ticker : public Node {
public:
    static Ticker* create() { return createAutoreleased<Ticker>(); }
    // Counts before the hook runs, since hooks look at the count, and runs the hook last, since it
    // may take this node out of the tree.
    void tick(float dt) {
        ++ticks;
        lastDt = dt;
        if (onTick) onTick();
    }
    void other(float) { ++others; }
    int ticks = 0;
    int others = 0;
    float lastDt = 0;
    std::function<void()> onTick;
};

class SchedulerTest : public testing_support::EngineFixture {
protected:
    // The ticker goes into a running scene because timers of nodes off the stage do not fire.
    Ticker* addTicker() {
        Scene* scene = runScene();
        Ticker* ticker = Ticker::create();
        scene->addChild(ticker);
        return ticker;
    }
};

TEST_F(SchedulerTest, IntervalFiresOnTheExpectedFrames) {
    // The repeat number counts the firings after the first, and a delay sets the time of the
    // first. With interval 0, repeat 2 and delay 0.5, pass 30 fires first and pass 31 second, so
    // 31 passes give 2 ticks and 90 give no more than 3.
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        int ticks;
    } cases[] = {
        {0.1f, Scheduler::kRepeatForever, 0, 5, 0},   // 5/60 s < 0.1 s
        {0.1f, Scheduler::kRepeatForever, 0, 6, 1},   // exactly 0.1 s in sixtieths
        {0.1f, Scheduler::kRepeatForever, 0, 60, 10}, // one second
        {0.1f, 2, 0, 60, 3},                          // first firing plus two repeats
        {0, 0, 3.0f, 179, 0},                         // once, after 3 s
        {0, 0, 3.0f, 180, 1},
        {0, 0, 3.0f, 600, 1},
        {0, Scheduler::kRepeatForever, 0, 10, 10},    // every pass
        {1.0f, Scheduler::kRepeatForever, 0.5f, 90, 2}, // at 0.5 s, then 1.5 s
        {0, Scheduler::kRepeatForever, 0.5f, 30, 1},  // the delay's pass fires once, not twice
        {0, Scheduler::kRepeatForever, 0.5f, 32, 3},  // then every pass
        {0, 2, 0.5f, 31, 2},
        {0, 2, 0.5f, 90, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        Ticker* ticker = addTicker();
        ticker->schedule(&Ticker::tick, c.interval, c.repeat, c.delay);
        step(c.frames);
        EXPECT_EQ(ticker->ticks, c.ticks) << "interval " << c.interval << " repeat " << c.repeat << " delay "
                                          << c.delay << " frames " << c.frames;
    }
}

TEST_F(SchedulerTest, ALongFrameCatchesUpOnEveryTick) {
    Ticker* ticker = addTicker();
    ticker->schedule(&Ticker::tick, 0.1f);
    step(1, 0.35f);
    // 0.35 s holds three whole intervals of 0.1 s. Each call is handed the interval and not the
    // length of the frame.
    EXPECT_EQ(ticker->ticks, 3);
    EXPECT_FLOAT_EQ(ticker->lastDt, 0.1f);
}

TEST_F(SchedulerTest, SchedulingAgainOnlyChangesTheInterval) {
    Ticker* ticker = addTicker();
    ticker->schedule(&Ticker::tick, 0.1f);
    ticker->schedule(&Ticker::tick, 0.5f);
    step(60);
    // One second at the new interval of 0.5 s gives 2 ticks; a second timer beside the old one
    // would have added ten.
    EXPECT_EQ(ticker->ticks, 2);
    EXPECT_EQ(director()->getScheduler()->timerCount(), 1u);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesOrRemoveTheirNode) {
    Ticker* self = addTicker();
    self->schedule(&Ticker::tick, 0.1f);
    self->onTick = [self] { self->unschedule(&Ticker::tick); };

    Ticker* remover = addTicker();
    remover->schedule(&Ticker::tick, 0.1f);
    remover->schedule(&Ticker::other, 0.1f);
    // Removing the node cancels its other timer too, in the middle of the pass. The test holds no
    // reference to it, so it must not read the remover after the step.
    remover->onTick = [remover] { remover->removeFromParentAndCleanup(true); };

    long live = Ref::liveCount();
    step(60);
    EXPECT_EQ(self->ticks, 1);
    // Only builds that count live objects can show the balance.
    if (Ref::countsLiveObjects()) {
        EXPECT_LT(Ref::liveCount(), live);  // the removed ticker is gone, and nothing touched it after
    }
}

TEST_F(SchedulerTest, WhatIsScheduledDuringAPassStartsInTheNextPass) {
    Ticker* ticker = addTicker();
    Ticker* late = Ticker::create();
    // Already on the stage, so the only thing keeping it from ticking in the first pass is the
    // time of scheduling.
    ticker->getParent()->addChild(late);
    ticker->schedule(&Ticker::tick, 0);
    ticker->onTick = [&] {
        if (ticker->ticks == 1) late->schedule(&Ticker::tick, 0);
    };
    step();
    EXPECT_EQ(late->ticks, 0);
    step();
    EXPECT_EQ(late->ticks, 1);
}

TEST_F(SchedulerTest, OffStageNodesAndPausedTargetsDoNotTick) {
    Ticker* detached = Ticker::create();
    // Scheduling is accepted off the stage, but the timer waits until the node enters.
    detached->schedule(&Ticker::tick, 0);
    Ticker* paused = addTicker();
    paused->schedule(&Ticker::tick, 0);
    paused->pauseSchedulerAndActions();
    step(5);
    EXPECT_EQ(detached->ticks, 0);
    EXPECT_EQ(paused->ticks, 0);
    paused->resumeSchedulerAndActions();
    runScene()->addChild(detached);
    step(2);
    // Both start counting from here; the five passes missed are not made up.
    EXPECT_EQ(detached->ticks, 2);
    EXPECT_EQ(paused->ticks, 2);
}

TEST_F(SchedulerTest, CleanupCancelsEverythingOfTheNode) {
    Ticker* ticker = addTicker();
    ticker->schedule(&Ticker::tick, 0.1f);
    ticker->schedule(&Ticker::other, 0.1f);
    // Keeps the ticker readable after its removal. The steps drain the pool, so the count of 1
    // checked below is this reference alone.
    ticker->retain();
    ticker->removeFromParentAndCleanup(true);
    step(60);
    EXPECT_EQ(ticker->ticks + ticker->others, 0);
    EXPECT_EQ(ticker->referenceCount(), 1u);  // the scheduler let go of it
    ticker->release();
}

TEST_F(SchedulerTest, PerFrameUpdatesRunInPriorityOrder) {
    std::vector<int> order;
    Node* a = Node::create();
    Node* b = Node::create();
    Scheduler* s = director()->getScheduler();
    s->scheduleUpdate(a, 5, [&](float) { order.push_back(5); });
    // Scheduled second but called first, because lower priorities run earlier. These nodes are not
    // in any scene: updates given straight to the scheduler do not wait for the stage.
    s->scheduleUpdate(b, -1, [&](float) { order.push_back(-1); });
    step();
    EXPECT_EQ(order, (std::vector<int>{-1, 5}));
    // The callbacks refer to a local list, so they must be gone before the test returns.
    s->unscheduleUpdate(a);
    s->unscheduleUpdate(b);
}

class Updater : public Node {
public:
    static Updater* create() { return createAutoreleased<Updater>(); }
    void update(float) override {
        ++updates;
        if (onUpdate) onUpdate();
    }
    int updates = 0;
    std::function<void()> onUpdate;
};

TEST_F(SchedulerTest, AnUpdateScheduledAheadDuringAPassDoesNotRerunTheCurrentOne) {
    Scene* scene = runScene();
    Updater* current = Updater::create();
    Updater* ahead = Updater::create();
    scene->addChild(current);
    scene->addChild(ahead);
    current->scheduleUpdate(0);
    current->onUpdate = [&] {
        // The new update sorts in front of the one being run and shifts it back by a place; a walk
        // by plain index would then call the current one twice.
        if (current->updates == 1) ahead->scheduleUpdate(-1);
    };
    step();
    EXPECT_EQ(current->updates, 1);
    EXPECT_EQ(ahead->updates, 0);
    step();
    EXPECT_EQ(current->updates, 2);
    EXPECT_EQ(ahead->updates, 1);
}

TEST_F(SchedulerTest, ACallbackMayEndEverythingInThePass) {
    struct Case {
        const char* name;
        // Clears the timers while the scheduler is still walking them, with the second ticker's
        // timer possibly yet to come.
        std::function<void()> endAll;
    } cases[] = {
        {"reset", [] { director()->reset(); }},
        {"unscheduleAll", [] { director()->getScheduler()->unscheduleAll(); }},
    };
    for (const Case& c : cases) {
        SetUp();
        Ticker* first = addTicker();
        Ticker* second = addTicker();
        first->schedule(&Ticker::tick, 0);
        second->schedule(&Ticker::tick, 0);
        first->onTick = c.endAll;
        step();
        EXPECT_EQ(director()->getScheduler()->timerCount(), 0u) << c.name;
        // A further pass must also work with nothing left to run.
        step();
    }
    SetUp();
}

}  // namespace
