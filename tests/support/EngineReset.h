#pragma once

#include "engine/scene/Director.h"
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

}  // namespace testing_support
