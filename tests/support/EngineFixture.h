#pragma once

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "support/EngineReset.h"

namespace testing_support {

// A clean engine with a 640 x 960 design resolution for every test, torn down afterwards
// so no callback or object leaks into the next test.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override { resetEngineAtDesignSize(); }

    void TearDown() override { director()->reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }

    // Runs `count` passes of the main loop with the given step.
    static void step(int count = 1, float dt = kFrame) {
        for (int i = 0; i < count; ++i) director()->mainLoop(dt);
    }

    // Runs a scene and lets the switch happen; with one running already, returns it.
    // The pass drains the autorelease pool: create nodes after calling this.
    static engine::Scene* runScene(engine::Scene* scene = nullptr) {
        if (director()->getRunningScene()) return director()->getRunningScene();
        if (!scene) scene = engine::Scene::create();
        director()->runWithScene(scene);
        step(1, 0);
        return scene;
    }
};

}  // namespace testing_support
