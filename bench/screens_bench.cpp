// Each screen's build, from its create() to its first frame drawn (goal: within one frame,
// 16.7 ms, each): the landing screen, the item selection, the play screen and the
// end-of-game screen. The friends' ranking with 100 friends is in rankings_bench. The
// pictures are in the texture cache, as the company logo's preload and the screens before
// leave them; the requests a screen sends go to a local port that refuses them and are
// dropped between builds. Run with --benchmark_repetitions=10 on a busy machine.
#include <benchmark/benchmark.h>

#include <functional>

#include "BenchEngine.h"
#include "core/UserInfo.h"
#include "engine/base/Ref.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/EndGameLayer.h"
#include "game/GameLayer.h"
#include "game/LoadingLayer.h"
#include "home/MainLayer.h"
#include "server/JSONManager.h"
#include "shop/BuyItemLayer.h"

namespace {

using namespace engine;

// A clean engine with the app's assets, a fresh settings store and a logged-in player with
// hearts, coins and gems; an empty scene running.
void setUpEngine() {
    bench_support::setUpEngineWithAssets("screens-bench-store.json");
    // Port 9 on loopback takes no connections: a request fails at once, reaching nobody.
    JSONManager::setBaseURLForTesting("https://127.0.0.1:9");
    Director* director = Director::getInstance();
    UserInfo* profile = UserInfo::sharedInfo();
    profile->setCredit(1000);
    profile->setDiamond(20);
    director->runWithScene(Scene::create());
    director->mainLoop(0);
}

void tearDownEngine() {
    Director::getInstance()->reset();
    JSONManager::setBaseURLForTesting("");
    UserInfo::resetForTesting();
}

// Times `create` and the first pass that draws the screen; between builds the screen
// leaves, its requests are dropped and the pool drained. One untimed build first fills
// the texture cache.
void measureBuild(benchmark::State& state, const std::function<Node*()>& create) {
    setUpEngine();
    Director* director = Director::getInstance();
    auto buildAndDraw = [&] {
        Node* screen = create();
        director->getRunningScene()->addChild(screen);
        director->mainLoop(0);
        return screen;
    };
    auto leave = [](Node* screen) {
        screen->removeFromParentAndCleanup(true);
        HttpClient::getInstance()->shutdown();
        AutoreleasePool::shared().drain();
    };
    leave(buildAndDraw());
    for (auto _ : state) {
        Node* screen = buildAndDraw();
        state.PauseTiming();
        benchmark::DoNotOptimize(screen);
        leave(screen);
        state.ResumeTiming();
    }
    tearDownEngine();
}

void BM_BuildLandingScreen(benchmark::State& state) {
    measureBuild(state, [] { return MainLayer::create(-1); });
}
BENCHMARK(BM_BuildLandingScreen)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_BuildItemSelection(benchmark::State& state) {
    measureBuild(state, [] { return BuyItemLayer::create(true, false, kBuyItemLayerPushFromGetFriendLayer); });
}
BENCHMARK(BM_BuildItemSelection)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_BuildPlayScreen(benchmark::State& state) {
    measureBuild(state, [] { return GameLayer::create(LoadingLayer::kBoardSize, LoadingLayer::kGameSeconds); });
}
BENCHMARK(BM_BuildPlayScreen)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_BuildEndGameScreen(benchmark::State& state) {
    measureBuild(state, [] { return EndGameLayer::create(true, 123450); });
}
BENCHMARK(BM_BuildEndGameScreen)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
