// One main-loop pass over a scene of 2,000 nodes, each running an endless animation of the
// kinds the game's recipes use: a move, a scale, a fade, a pause and a call with the node.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

Action* endlessRecipe(long* calls) {
    return RepeatForever::create(Sequence::create({
        MoveBy::create(0.5f, {0, 15}),
        ScaleTo::create(0.5f, 1.05f, 0.95f),
        FadeTo::create(0.25f, 128),
        DelayTime::create(0.25f),
        CallFuncN::create([calls](Node*) { ++*calls; }),
    }));
}

void BM_MainLoopPass2000Nodes(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    director->runWithScene(Scene::create());
    director->mainLoop(0);
    Scene* scene = director->getRunningScene();
    long calls = 0;
    for (int i = 0; i < 2000; ++i) {
        Node* node = Node::create();
        scene->addChild(node, i % 7, i);
        node->runAction(endlessRecipe(&calls));
    }
    director->mainLoop(0);
    for (auto _ : state) director->mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(calls);
    state.counters["calls/pass"] = benchmark::Counter(static_cast<double>(calls) / state.iterations());
    director->reset();
}
BENCHMARK(BM_MainLoopPass2000Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
