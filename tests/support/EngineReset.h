#pragma once

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

namespace testing_support {

// Ends whatever the engine ran and gives it a fresh view with a 640 x 960 design
// resolution, as every driven test and benchmark starts.
inline void resetEngineAtDesignSize() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::View* view = engine::View::create();
    view->setFrameSize(640, 960);
    view->setDesignResolutionSize(640, 960);
    director->setView(view);
}

// Makes `screen` the only child of a new scene and hands that to the director, in place of
// the running scene or as the first one; the switch happens on the next pass.
inline void showAsOnlyScreen(engine::Node* screen) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

}  // namespace testing_support
