/*
 * Drives scene switches through the director, one pass at a time, and checks which scene runs
 * after each pass and in what order the lifecycle callbacks fire. Scene a is already on the stage
 * when a test begins; b waits to be brought in through a transition. Both scenes append to one log
 * owned by the fixture, so calls from different scenes can be compared as one sequence. Times are
 * fractions such as 0.25 and 0.125, which floats hold exactly, so the pass on which a transition
 * ends is predictable.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionCrossFade.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scene/TransitionProgressVertical.h"
#include "engine/scene/TransitionScene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Scene that records its lifecycle calls under its own name. It only borrows the log, which must
// stay alive as long as callbacks can still arrive.
class StageScene : public Scene {
public:
    // The log is set after construction, so the scene must come from here: a callback on one built
    // otherwise would go through a null log_.
    static StageScene* create(Log* log, std::string name) {
        auto* scene = createAutoreleased<StageScene>();
        scene->log_ = log;
        scene->name_ = std::move(name);
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_->push_back(name_ + " entered");
    }
    // Leaving and exit are logged before the base class acts, enter and entered after it. A line
    // about coming in therefore means the base work is done, and a line about going out means it
    // is about to start.
    void onExitTransitionDidStart() override {
        log_->push_back(name_ + " leaving");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        log_->push_back(name_ + " exit");
        Scene::onExit();
    }
    void cleanup() override {
        log_->push_back(name_ + " cleanup");
        Scene::cleanup();
    }

private:
    Log* log_ = nullptr;
    std::string name_;
};

class TransitionTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        a = StageScene::create(&log, "a");
        runScene(a);
        // Drops the lines a wrote while entering, so that each expected log begins with the switch
        // under test.
        log.clear();
        b = StageScene::create(&log, "b");
    }

    // Compares addresses only and never looks into a or b, so it still works when one of them has
    // already been released. With no running scene the answer is "other".
    std::string running() const {
        Scene* s = director()->getRunningScene();
        if (s == a) return "a";
        if (s == b) return "b";
        return s && s->isTransition() ? "transition" : "other";
    }

    StageScene* a = nullptr;
    StageScene* b = nullptr;
    Log log;
};

// The incoming scene enters before the outgoing one exits, so both are on the stage during the
// transition. The cleanup at the end belongs to replacing; a pushed transition leaves it out.
const Log kReplaceOrder{"a leaving", "b enter", "a exit", "b entered", "a cleanup"};

TEST_F(TransitionTest, ZeroSecondFadeIsOverWithinTheSwitchingPass) {
    RefPtr<Scene> keepA(a);  // to look at it after it was replaced
    director()->replaceScene(TransitionFade::create(0, b));
    // replaceScene only queues the switch; a keeps running until the next pass.
    EXPECT_EQ(running(), "a");
    // With a duration of zero, this one pass both brings the transition in and finishes it.
    step();
    EXPECT_EQ(running(), "b");
    EXPECT_EQ(log, kReplaceOrder);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    step(3);
    EXPECT_EQ(log, kReplaceOrder) << "nothing more happens";
    // A fade hides one scene at a time while it runs, so both must be made visible again at its
    // end.
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
}

TEST_F(TransitionTest, EveryKindReplacesInTheSameOrderOnThePassItsTimeIsUp) {
    using Factory = std::function<TransitionScene*(float, Scene*)>;
    const std::pair<const char*, Factory> kinds[] = {
        {"fade", [](float t, Scene* s) { return TransitionFade::create(t, s); }},
        {"vertical", [](float t, Scene* s) { return TransitionProgressVertical::create(t, s); }},
        {"cross fade", [](float t, Scene* s) { return TransitionCrossFade::create(t, s); }},
        {"plain", [](float t, Scene* s) { return TransitionScene::create(t, s); }},
    };
    for (const auto& [name, make] : kinds) {
        // Gives each kind fresh scenes and an empty log. The framework has already called SetUp
        // once and will call TearDown after the last round, so tearing down first keeps the calls
        // paired.
        TearDown();
        SetUp();
        TransitionScene* transition = make(0.5f, b);
        ASSERT_NE(transition, nullptr) << name;
        EXPECT_EQ(transition->getOutScene(), a) << name;
        director()->replaceScene(transition);
        std::vector<std::string> seen;
        std::vector<float> progress;
        for (int i = 0; i < 5; ++i) {
            // The pass that starts the transition also counts towards its time: 0.125 of 0.5 s
            // gives progress 0.25, then 0.5 and 0.75, and the fourth pass reaches the end and
            // shows b.
            step(1, 0.125f);
            seen.push_back(running());
            // Read only while the transition is running, because nothing here holds a reference to
            // it afterwards.
            if (seen.back() == "transition") progress.push_back(transition->getProgress());
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"transition", "transition", "transition", "b", "b"})) << name;
        EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f})) << name;
        EXPECT_EQ(log, kReplaceOrder) << name;
        EXPECT_TRUE(b->isVisible()) << name;
    }
}

TEST_F(TransitionTest, PushedThroughAFadeCoversWithoutCleanupAndPopBringsBack) {
    director()->pushScene(TransitionFade::create(0.5f, b));
    step(1, 0.25f);
    EXPECT_EQ(running(), "transition");
    step(1, 0.25f);
    EXPECT_EQ(running(), "b");
    // No "a cleanup" here: a stays on the stack under b and has to be usable again.
    EXPECT_EQ(log, (Log{"a leaving", "b enter", "a exit", "b entered"}));
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    EXPECT_TRUE(a->isVisible()) << "ready to be shown again";

    log.clear();
    director()->popScene();
    step();
    EXPECT_EQ(running(), "a");
    // A plain pop has no overlap. b leaves, exits and is cleaned up before a enters.
    EXPECT_EQ(log, (Log{"b leaving", "b exit", "b cleanup", "a enter", "a entered"}));
}

TEST_F(TransitionTest, FadeShowsTheOutgoingSceneUnderARisingCurtainThenTheIncomingOne) {
    auto* fade = TransitionFade::create(1, b, {255, 255, 255});
    director()->replaceScene(fade);
    struct Seen {
        bool out;
        bool in;
        int curtain;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 3; ++i) {
        step(1, 0.25f);
        // After three passes the 1 s fade is at 0.75, so it is still running and its curtain can
        // be read each time.
        seen.push_back({a->isVisible(), b->isVisible(), fade->getCurtain()->getOpacity()});
    }
    EXPECT_TRUE(seen[0].out && !seen[0].in);
    // The curtain rises over the first half: at progress 0.25 it is halfway, 127.5 rounded to 128.
    // At 0.5 it is opaque at 255 and the scenes swap behind it; at 0.75 it is back down to 128.
    EXPECT_EQ(seen[0].curtain, 128);
    EXPECT_TRUE(!seen[1].out && seen[1].in);
    EXPECT_EQ(seen[1].curtain, 255);
    EXPECT_EQ(seen[2].curtain, 128);
    EXPECT_EQ(fade->getCurtain()->getColor(), Color3B(255, 255, 255));
    EXPECT_EQ(fade->dump().substr(0, fade->dump().find('\n')), "TransitionFade z=0 pos=(0,0) progress=0.75");
}

TEST_F(TransitionTest, TouchesAreOffWhileATransitionRuns) {
    TouchDispatcher* touches = director()->getTouchDispatcher();
    director()->replaceScene(TransitionFade::create(0.5f, b));
    step(1, 0.25f);
    EXPECT_FALSE(touches->isDispatchEvents());
    step(1, 0.25f);
    EXPECT_TRUE(touches->isDispatchEvents());
}

TEST_F(TransitionTest, TransitionReplacedBeforeItsEndTakesBothScenesOffTheStage) {
    director()->replaceScene(TransitionFade::create(1, b));
    step(1, 0.25f);
    StageScene* c = StageScene::create(&log, "c");
    director()->replaceScene(c);
    step(1, 0.25f);
    EXPECT_EQ(director()->getRunningScene(), c);
    // b is told to leave although it never got its "entered" call, since the fade was cut off at a
    // quarter. Both old scenes are cleaned up before c enters.
    EXPECT_EQ(log, (Log{"a leaving", "b enter", "a exit", "b leaving", "b exit", "a cleanup", "b cleanup", "c enter",
                        "c entered"}))
        << "every scene that entered left again, and c entered once";
    EXPECT_TRUE(c->isRunning());
    // The fade never reached its end, yet touches must come back on.
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
}

TEST_F(TransitionTest, ScenePushedOverARunningTransitionLeavesTheStageWhenPoppedBackIntoIt) {
    director()->replaceScene(TransitionFade::create(1, b));
    step(1, 0.25f);
    StageScene* c = StageScene::create(&log, "c");
    // Keeps c alive after the pop, so that isRunning can still be asked of it.
    RefPtr<StageScene> keep(c);
    director()->pushScene(TransitionFade::create(0.5f, c));
    // The second fade needs two of these passes; its outgoing scene is the first transition, not a
    // or b.
    step(3, 0.25f);
    ASSERT_EQ(director()->getRunningScene(), c);
    EXPECT_FALSE(b->isRunning()) << "the covered transition took its scenes off the stage";

    log.clear();
    director()->popScene();
    step(1, 0.25f);
    EXPECT_FALSE(c->isRunning()) << "a popped scene is never left on the stage";
    // The uncovered transition puts b back on the stage, but a does not enter again.
    EXPECT_EQ(log, (Log{"c leaving", "c exit", "c cleanup", "b enter"}));
    // Four passes add a full second, enough for the 1 s fade to end even if it began anew.
    step(4, 0.25f);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_TRUE(b->isRunning());
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
}

TEST_F(TransitionTest, TransitionRefusesNoSceneAndTheRunningScene) {
    EXPECT_EQ(TransitionFade::create(0, nullptr), nullptr);
    // a is the running scene, so it cannot also be the incoming one.
    EXPECT_EQ(TransitionFade::create(0, a), nullptr);
    EXPECT_EQ(TransitionProgressVertical::create(0.5f, nullptr), nullptr);
    EXPECT_TRUE(TransitionFade::create(0, b)->isTransition());
}

}  // namespace
