// One main-loop pass over a scene of 2,000 nodes, each running a timed action.
#include <benchmark/benchmark.h>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/View.h"

namespace {

using namespace engine;

// Moves its node back and forth for ever, so the scene never runs out of work.
class Sway : public ActionInterval {
public:
    static Sway* create() {
        auto* sway = new Sway();
        sway->initWithDuration(1e9f);
        sway->autorelease();
        return sway;
    }
    void update(float progress) override { target_->setPosition(progress, 1 - progress); }
};

void BM_MainLoopPass2000Nodes(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    director->runWithScene(Scene::create());
    director->mainLoop(0);
    Scene* scene = director->getRunningScene();
    for (int i = 0; i < 2000; ++i) {
        Node* node = Node::create();
        scene->addChild(node, i % 7, i);
        node->runAction(Sway::create());
    }
    director->mainLoop(0);
    for (auto _ : state) director->mainLoop(1.0f / 60);
    director->reset();
}
BENCHMARK(BM_MainLoopPass2000Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
