// Each screen's build, from its create() to its first frame drawn (goal: within one frame,
// 16.7 ms, each): the landing screen, the item selection, the play screen and the
// end-of-game screen, each built once before so that its pictures are in the texture
// cache, as when the screen comes again. The friends' ranking with 100 friends is in
// rankings_bench. The play screen's first coming is measured apart: the loading screen's
// real hand-over, from the loading screen's create() through its pictures' loads to the
// play screen's first frame, with the caches empty; its time is the slowest pass. The
// requests a screen sends (the game server's and the cross-game network's) go to a local
// port that refuses them and are dropped between builds. The counter synced_writes is the
// settings store's durable writes per build. Run with --benchmark_repetitions=10 on a busy
// machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "BenchEngine.h"
#include "core/UserInfo.h"
#include "engine/base/Ref.h"
#include "crossgame/CGNAPIDownloader.h"
#include "engine/network/HttpClient.h"
#include "engine/pictures/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/EndGameLayer.h"
#include "game/GameLayer.h"
#include "game/LoadingLayer.h"
#include "home/MainLayer.h"
#include "server/JSONManager.h"
#include "shop/BuyItemLayer.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// A clean engine with the app's assets, a fresh settings store and a logged-in player with
// hearts, coins and gems; an empty scene running.
// Port 9 on loopback takes no connections: a request fails at once, reaching nobody.
constexpr const char* kRefusingAddress = "https://127.0.0.1:9";

void setUpEngine() {
    bench_support::setUpEngineWithAssets("screens-bench-store.json");
    JSONManager::setBaseURLForTesting(kRefusingAddress);
    CGNAPIDownloader::setBaseURLForTesting(kRefusingAddress);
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
    CGNAPIDownloader::setBaseURLForTesting("");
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
    KeyValueStore* store = KeyValueStore::getInstance();
    store->waitForWrites();
    const long writesBefore = KeyValueStore::syncedWriteCount();
    for (auto _ : state) {
        Node* screen = buildAndDraw();
        state.PauseTiming();
        benchmark::DoNotOptimize(screen);
        leave(screen);
        store->waitForWrites();
        state.ResumeTiming();
    }
    state.counters["synced_writes"] =
        static_cast<double>(KeyValueStore::syncedWriteCount() - writesBefore) / static_cast<double>(state.iterations());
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

// The loading screen's whole stay and its hand-over to the play screen on an engine whose
// caches are empty, as at a run's first game; the iteration's time is its slowest pass of
// the main loop. The pictures' loads on the cache's thread are waited for between passes:
// reading their headers takes far less than a frame.
void BM_PlayScreenHandOverFromLoading(benchmark::State& state) {
    constexpr int kPassLimit = 60 * 10;
    Director* director = Director::getInstance();
    TextureCache* pictures = TextureCache::getInstance();
    long passes = 0;
    double total = 0;
    for (auto _ : state) {
        setUpEngine();
        double slowest = 0;
        auto timed = [&](const std::function<void()>& pass) {
            const Clock::time_point start = Clock::now();
            pass();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            slowest = std::max(slowest, seconds);
            total += seconds;
            ++passes;
        };
        timed([&] {
            Scene* scene = Scene::create();
            scene->addChild(LoadingLayer::create());
            director->replaceScene(scene);
            director->mainLoop(0);
        });
        bool drawn = false;
        for (int pass = 0; pass < kPassLimit && !drawn; ++pass) {
            if (pictures->pendingAsyncCount() > 0) pictures->waitForAsync();
            timed([&] { director->mainLoop(1.0f / 60); });
            Scene* running = director->getRunningScene();
            drawn = running && !running->getChildren().empty() &&
                    dynamic_cast<GameLayer*>(running->getChildren().front()) != nullptr;
        }
        if (!drawn) {
            state.SkipWithError("the loading screen never handed over to the play screen");
            break;
        }
        state.SetIterationTime(slowest);
        tearDownEngine();
    }
    state.counters["passes"] = static_cast<double>(passes) / static_cast<double>(state.iterations());
    state.counters["total_ms"] = total * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayScreenHandOverFromLoading)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BuildEndGameScreen(benchmark::State& state) {
    measureBuild(state, [] { return EndGameLayer::create(true, 123450); });
}
BENCHMARK(BM_BuildEndGameScreen)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
