#include <gtest/gtest.h>

#include <functional>

#include "core/ScreenScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scene/TransitionProgressVertical.h"
#include "support/EngineFixture.h"

namespace {

using Transition = ScreenScene::Transition;

class ScreenSceneTest : public testing_support::EngineFixture {
protected:
    // Lets a scene change, and any transition of up to a second, finish.
    static void settle() { step(90); }
};

bool isPlain(engine::Scene* scene) {
    return scene && !dynamic_cast<engine::TransitionFade*>(scene) &&
           !dynamic_cast<engine::TransitionProgressVertical*>(scene);
}

TEST_F(ScreenSceneTest, EachTransitionBringsInAPlainSceneWhoseOnlyChildIsTheScreen) {
    struct Case {
        const char* name;
        Transition transition;
        std::function<bool(engine::Scene*)> incomingIs;
    };
    const Case cases[] = {
        {"none", Transition::none(), isPlain},
        {"fade", Transition::fade(0.5f), [](engine::Scene* s) { return dynamic_cast<engine::TransitionFade*>(s) != nullptr; }},
        {"progress", Transition::progressVertical(0.5f),
         [](engine::Scene* s) { return dynamic_cast<engine::TransitionProgressVertical*>(s) != nullptr; }},
    };
    for (const Case& c : cases) {
        for (bool push : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (push ? " push" : " replace"));
            testing_support::resetEngineAtDesignSize();
            engine::Scene* first = runScene();
            engine::Layer* screen = engine::Layer::create();
            EXPECT_TRUE(push ? ScreenScene::push(screen, c.transition) : ScreenScene::replace(screen, c.transition));
            EXPECT_TRUE(c.incomingIs(director()->getNextScene()));
            settle();
            engine::Scene* running = director()->getRunningScene();
            EXPECT_TRUE(isPlain(running));
            EXPECT_NE(running, first);
            ASSERT_EQ(running->getChildrenCount(), 1u);
            EXPECT_EQ(running->getChildren().front(), screen);
            EXPECT_EQ(ScreenScene::currentScreen(), screen);
            EXPECT_EQ(screen->getZOrder(), 0);
            EXPECT_EQ(screen->getTag(), engine::Node::kInvalidTag);
            if (push) {
                director()->popScene();
                settle();
                EXPECT_EQ(director()->getRunningScene(), first);
            }
        }
    }
}

// A screen that could not be built leaves the player on the screen with buttons, instead
// of an empty scene with none (or a pushed one that nothing pops).
TEST_F(ScreenSceneTest, ANullScreenLeavesTheRunningSceneAsItIs) {
    engine::Scene* first = runScene();
    engine::Layer* current = engine::Layer::create();
    first->addChild(current);
    const std::function<bool()> changes[] = {
        [] { return ScreenScene::replace(nullptr); },
        [] { return ScreenScene::replace(nullptr, Transition::fade(0)); },
        [] { return ScreenScene::push(nullptr, Transition::fade(0.5f)); },
        [] { return ScreenScene::replaceScene(nullptr); },
    };
    for (const auto& change : changes) {
        EXPECT_FALSE(change());
        EXPECT_EQ(director()->getNextScene(), nullptr);
        settle();
        EXPECT_EQ(director()->getRunningScene(), first);
        EXPECT_EQ(ScreenScene::currentScreen(), current);
    }
    EXPECT_EQ(ScreenScene::holding(nullptr), nullptr);
}

TEST_F(ScreenSceneTest, TheFirstSceneHoldsTheScreenOrRunsEmpty) {
    EXPECT_EQ(ScreenScene::currentScreen(), nullptr);
    engine::Layer* logo = engine::Layer::create();
    ScreenScene::run(logo);
    step(1, 0);
    EXPECT_EQ(ScreenScene::currentScreen(), logo);

    testing_support::resetEngineAtDesignSize();
    ScreenScene::run(nullptr);
    step(1, 0);
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), 0u);
    EXPECT_EQ(ScreenScene::currentScreen(), nullptr);
}

}  // namespace
