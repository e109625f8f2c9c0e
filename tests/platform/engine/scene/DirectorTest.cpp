/*
 * Exercises the director's scene stack, pass loop, task queue and view mapping. Scene changes are
 * requested first and take effect in a later step(), so the tests look at the state on both sides
 * of a pass. Scenes that log their stage calls show the order of entering, leaving and cleanup,
 * while a node that counts its ticks shows whether its scene is being driven. Tests that call
 * reset() end with another SetUp(), which gives the fixture a director in working state again.
 */
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class LoggingScene : public Scene {
public:
    // The log pointer is stored after init(), so no stage call may happen before create() returns.
    // The autorelease pool takes over the reference from new, so a scene that nobody retains goes
    // when the pool drains.
    static LoggingScene* create(std::vector<std::string>* log, std::string name) {
        auto* scene = new LoggingScene();
        scene->init();
        scene->log_ = log;
        scene->name_ = std::move(name);
        scene->autorelease();
        return scene;
    }
    // Enter is logged after the base call, exit and cleanup before theirs, so each line is written
    // while the scene is still on the stage or not yet torn down.
    void onEnter() override {
        Scene::onEnter();
        log_->push_back("enter " + name_);
    }
    void onExit() override {
        log_->push_back("exit " + name_);
        Scene::onExit();
    }
    void cleanup() override {
        log_->push_back("cleanup " + name_);
        Scene::cleanup();
    }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

class Counter : public Node {
public:
    static Counter* create() { return createAutoreleased<Counter>(); }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

class DirectorTest : public testing_support::EngineFixture {
protected:
    std::vector<std::string> log;  // outlives the scenes, which the fixture ends after the test
};

TEST_F(DirectorTest, SceneChangesHappenAtTheNextPass) {
    director()->runWithScene(LoggingScene::create(&log, "a"));
    // runWithScene() merely records the request; even the first scene is not running until a pass
    // has been made.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    step();
    Scene* b = LoggingScene::create(&log, "b");
    director()->replaceScene(b);
    EXPECT_NE(director()->getRunningScene(), b);
    step();
    EXPECT_EQ(director()->getRunningScene(), b);
    // The old scene has exited and been cleaned up before the new one enters, so the two are never
    // on the stage together.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "cleanup a", "enter b"}));
}

TEST_F(DirectorTest, PushSuspendsTheCoveredSceneAndPopBringsItBack) {
    Scene* game = LoggingScene::create(&log, "game");
    Counter* counter = Counter::create();
    game->addChild(counter);
    // Interval 0 asks for a tick in every pass. The timer is set before the scene runs and starts
    // counting once the node is on the stage.
    counter->schedule(&Counter::tick, 0);
    runScene(game);  // the switching pass already ticks
    step(3);
    // One tick comes from the pass inside runScene() and three from step(3).
    EXPECT_EQ(counter->ticks, 4);

    director()->pushScene(LoggingScene::create(&log, "pause"));
    step(5);
    EXPECT_EQ(counter->ticks, 4);  // suspended while covered
    // The covered scene keeps its place, so the stack holds game and pause.
    EXPECT_EQ(director()->getSceneStackSize(), 2u);

    director()->popScene();
    step(2);
    EXPECT_EQ(director()->getRunningScene(), game);
    EXPECT_EQ(counter->ticks, 6);  // the pass that switches back already ticks
    // There is no "cleanup game" line: covering a scene makes it exit without cleanup, which is
    // why its timer survives and goes on from 4 to 6. The popped scene has left the stack and is
    // cleaned up.
    EXPECT_EQ(log, (std::vector<std::string>{"enter game", "exit game", "enter pause", "exit pause",
                                             "cleanup pause", "enter game"}));
}

TEST_F(DirectorTest, PausedDirectorRunsNothingAndStoppedAnimationSkipsPasses) {
    Scene* scene = runScene();
    Counter* counter = Counter::create();
    scene->addChild(counter);
    counter->schedule(&Counter::tick, 0);
    director()->pause();
    step(3);
    EXPECT_EQ(counter->ticks, 0);
    director()->resume();
    director()->stopAnimation();
    unsigned long frames = director()->getFrameCount();
    step(3);
    // With the animation stopped, a step does not even count as a frame, unlike a pause, which
    // only holds back the ticks.
    EXPECT_EQ(director()->getFrameCount(), frames);
    director()->startAnimation();
    step(1);
    // The three paused and three stopped steps are not made up later; just the one new pass ticks.
    EXPECT_EQ(counter->ticks, 1);
}

TEST_F(DirectorTest, MainThreadTasksRunDuringAPass) {
    int ran = 0;
    director()->runOnMainThread([&] { ++ran; });
    // The task is queued even though the caller is already on the main thread, so it must not be
    // expected to have run when the call returns.
    EXPECT_EQ(ran, 0);
    step();
    EXPECT_EQ(ran, 1);
}

TEST_F(DirectorTest, ViewScalesTheDesignAreaWholeAndMapsTouches) {
    View* view = director()->getView();
    view->setFrameSize(720, 1280);
    view->setDesignResolutionSize(640, 960);
    EXPECT_EQ(director()->getWinSize(), Size(640, 960));
    // The ratios are 720/640 = 1.125 and 1280/960 = 1.333; the smaller one is taken, so the whole
    // design area fits into the frame.
    EXPECT_FLOAT_EQ(view->getScale(), 720.0f / 640);
    // The frame is taller than the design: borders above and below.
    Vec2 top = view->convertToDesign({0, (1280 - 960 * 1.125f) / 2});
    // The scaled design is 960 * 1.125 = 1080 high, which leaves 200 of 1280, or 100 on each side.
    // Touches count down from the top and design coordinates count up, so the touch at (0, 100) is
    // the design's upper left corner (0, 960).
    EXPECT_NEAR(top.x, 0, 1e-3);
    EXPECT_NEAR(top.y, 960, 1e-3);
}

TEST_F(DirectorTest, ResetFreesTheScenes) {
    long before = Ref::liveCount();
    Scene* scene = runScene();
    scene->addChild(Layer::create());
    // The pushed scene covers the first, so reset() has to let go of a covered scene with a child
    // as well as the running one.
    director()->pushScene(Scene::create());
    step();
    director()->reset();
    // Only builds that count live objects can show the balance.
    if (Ref::countsLiveObjects()) {
        EXPECT_EQ(Ref::liveCount(), before - 1);  // only the fixture's view is gone too
    }
    SetUp();
}

// Several scene changes asked for in one pass: the scene that was running is cleaned up
// exactly when the stack no longer holds it, whatever order the requests came in.
TEST_F(DirectorTest, SceneChangesInOnePassCleanUpOnlyWhatLeftTheStack) {
    enum Request { kPush, kPop, kReplace };
    // Every case starts from the stack [base, game]. Push then replace gives [base, game, new],
    // since the replace hits the pushed scene; replace then push gives [base, new, new], and pop
    // then push gives [base, new], both without game.
    struct Case {
        const char* name;
        std::vector<Request> requests;
        bool gameStaysOnStack;
    } cases[] = {
        {"push then pop", {kPush, kPop}, true},
        {"push then replace", {kPush, kReplace}, true},
        {"replace then push", {kReplace, kPush}, false},
        {"pop then push", {kPop, kPush}, false},
    };
    for (const Case& c : cases) {
        SetUp();
        director()->runWithScene(Scene::create());  // something to pop back to
        // The test's own references keep the game and its counter readable after the stack has
        // dropped them.
        RefPtr<Scene> game = Scene::create();
        RefPtr<Counter> counter = Counter::create();
        game->addChild(counter.get());
        counter->schedule(&Counter::tick, 0);
        director()->pushScene(game.get());
        step();
        for (Request request : c.requests) {
            if (request == kPush) director()->pushScene(Scene::create());
            if (request == kPop) director()->popScene();
            if (request == kReplace) director()->replaceScene(Scene::create());
        }
        step();
        // The timer stands in for cleanup: cleaning up a node cancels its timers, so a timer that
        // is still there means the scene was not cleaned up.
        EXPECT_EQ(counter->isScheduled(&Counter::tick), c.gameStaysOnStack) << c.name;
        // After push then replace, one pop uncovers the game again. After push then pop it is
        // already running and nothing is popped.
        if (director()->getRunningScene() != game.get()) {
            director()->popScene();
            step();
        }
        if (c.gameStaysOnStack) {
            EXPECT_EQ(director()->getRunningScene(), game.get()) << c.name;
            int ticks = counter->ticks;
            step();
            // Exactly one more tick shows that the timer is both kept and resumed.
            EXPECT_EQ(counter->ticks, ticks + 1) << c.name;
        }
    }
}

}  // namespace

namespace {

// The last scene popped from inside one of its own handlers stays alive until the pass
// ends, so the handler can finish.
class PoppingNode : public engine::Node {
public:
    static PoppingNode* create() { return engine::createAutoreleased<PoppingNode>(); }
    // Reads the parent after the pop on purpose: the scene must still exist and still hold this
    // node as its one child.
    void popAndTouch(float) {
        engine::Director::getInstance()->popScene();
        touchedAfterPop = getParent() != nullptr && getParent()->getChildrenCount() == 1;
    }
    bool touchedAfterPop = false;
};

class DirectorPopTest : public testing_support::EngineFixture {};

TEST_F(DirectorPopTest, PoppingTheLastSceneFromItsOwnHandlerIsSafe) {
    engine::Scene* scene = runScene();
    PoppingNode* node = PoppingNode::create();
    scene->addChild(node);
    // Keeps the node alive once its scene is gone, so that the flag can be read after the pass.
    engine::RefPtr<PoppingNode> keep(node);
    node->scheduleOnce(&PoppingNode::popAndTouch, 0);
    step(1);
    EXPECT_TRUE(node->touchedAfterPop);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

}  // namespace

namespace {

class DirectorTaskTest : public testing_support::EngineFixture {};

// Both tasks are queued before the pass. The first one counts and resets, and the second must then
// be dropped, so the count stays at 1 instead of reaching 2.
TEST_F(DirectorTaskTest, ATaskThatResetsDropsTheTasksHandedOverWithIt) {
    int ran = 0;
    director()->runOnMainThread([&] {
        ++ran;
        director()->reset();
    });
    director()->runOnMainThread([&] { ++ran; });
    step(1, 0);
    EXPECT_EQ(ran, 1);
    SetUp();
}

}  // namespace
