// The friends' ranking: the whole screen of 100 friends, from its create() through the
// list's answer to its first frame drawn (goal: within one frame, 16.7 ms); with 5,000
// friends, building the table from an answer already read (goal: within one frame), and
// one pass of the main loop while the list scrolls with every row built (goal: under 1 ms); and
// the end of a game with a new weekly best, which re-sorts the cached ranking of 5,000
// friends (goal: under 1 ms). Pictures come from the picture cache, as they do once the
// ranking was seen. Run with --benchmark_repetitions=10 on a busy machine.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchEngine.h"
#include "core/UserInfo.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/Ref.h"
#include "engine/base/String.h"
#include "engine/input/ScrollView.h"
#include "engine/pictures/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/EndGameRewards.h"
#include "social/GetFriendLayer.h"

namespace {

using namespace engine;

constexpr int kFriends = 5000;
constexpr int kPictures = 8;
constexpr float kFrame = 1.0f / 60;

std::string pictureURL(int index) {
    return "https://localhost:8443/pictures/avatar-" + std::to_string(index % kPictures) + ".png";
}

// The records as the reader hands them over, by score, highest first.
Array* friendRecords(int count = kFriends) {
    static const char* const kNames[] = {"Aiko Tanaka", "Ben Carter", "Chloé Martin",
                                         "\xEB\xB0\x95\xEC\xA7\x80\xEB\xAF\xBC",
                                         "\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E"};
    Array* records = Array::create();
    records->reserve(count);
    for (int i = 0; i < count; ++i) {
        Dictionary* record = Dictionary::create();
        record->setObject(String::create(std::to_string(20001 + i)), "id");
        record->setObject(String::create(std::to_string(100000000000001LL + i)), "fbid");
        record->setObject(String::create(kNames[i % 5]), "name");
        record->setObject(String::create(pictureURL(i)), "image");
        record->setObject(Integer::create(count * 20 - i * 20), "score");
        record->setObject(Integer::create(count * 25 - i * 20), "highscore");
        record->setObject(Integer::create(1 + i % 60), "level");
        record->setObject(Integer::create(i + 1), "rank");
        record->setObject(Integer::create(i % 2), "msgstatus");
        records->addObject(record);
    }
    return records;
}

// A clean engine with the app's assets, a profile with both lists cached (so the screen
// asks for nothing) and the pictures in the cache; the ranking shown with a small list.
GetFriendLayer* showRanking() {
    // The ranking stores the player's place.
    bench_support::setUpEngineWithAssets("rankings-bench-store.json");
    Director* director = Director::getInstance();
    UserInfo* profile = UserInfo::sharedInfo();
    profile->initMessageBoxArray();
    profile->initFriendListArray();
    for (int i = 0; i < kPictures; ++i) {
        if (Texture2D* texture = TextureCache::getInstance()->addImage("ranking_profilepic_01.png"))
            profile->getImageCacheDict()->setObject(texture, pictureURL(i));
    }
    GetFriendLayer* ranking = GetFriendLayer::create(false, false);
    Scene* scene = Scene::create();
    scene->addChild(ranking);
    director->runWithScene(scene);
    director->mainLoop(0);
    return ranking;
}

void BM_BuildFriendRanking5000(benchmark::State& state) {
    GetFriendLayer* ranking = showRanking();
    RefPtr<Array> records = friendRecords();
    RefPtr<Array> messages = Array::create();
    RefPtr<Dictionary> system = Dictionary::create();
    system->setObject(String::create("3210"), "countdown");
    for (auto _ : state) {
        ranking->jsonManagerDidParseGetFriendListWithArray(records.get(), system.get(), messages.get(), nullptr,
                                                           nullptr);
        benchmark::DoNotOptimize(ranking->getTableContainer());
        state.PauseTiming();
        AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(ranking->getProfilePictureArray()->count());
    Director::getInstance()->reset();
}
BENCHMARK(BM_BuildFriendRanking5000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BuildFriendRankingScreen100(benchmark::State& state) {
    showRanking()->removeFromParentAndCleanup(true);
    RefPtr<Array> records = friendRecords(100);
    RefPtr<Array> messages = Array::create();
    Director* director = Director::getInstance();
    for (auto _ : state) {
        GetFriendLayer* ranking = GetFriendLayer::create(false, false);
        director->getRunningScene()->addChild(ranking);
        ranking->jsonManagerDidParseGetFriendListWithArray(records.get(), Dictionary::create(), messages.get(),
                                                           nullptr, nullptr);
        director->mainLoop(0);
        state.PauseTiming();
        ranking->removeFromParentAndCleanup(true);
        AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    Director::getInstance()->reset();
}
BENCHMARK(BM_BuildFriendRankingScreen100)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_MainLoopPassWhileTheRankingScrolls(benchmark::State& state) {
    GetFriendLayer* ranking = showRanking();
    RefPtr<Array> records = friendRecords();
    RefPtr<Array> messages = Array::create();
    ranking->jsonManagerDidParseGetFriendListWithArray(records.get(), Dictionary::create(), messages.get(), nullptr,
                                                       nullptr);
    Director::getInstance()->mainLoop(kFrame);
    ScrollView* list = ranking->getTableScrollView();
    const float lowest = list->minContainerOffset().y;
    float offset = list->getContentOffset().y;
    // Once down the whole list first, so that every row is built: the passes then run over
    // all 5,000 rows with their breathing heart buttons, the most a pass can meet.
    for (float at = offset; at <= 0; at += 100) list->setContentOffset(Vec2(0, at), false);
    state.counters["built"] = static_cast<double>(ranking->getProfilePictureArray()->count());
    for (auto _ : state) {
        // Down the list by 12 points a frame, as a fling does.
        offset += 12;
        if (offset > 0) offset = lowest;
        list->setContentOffset(Vec2(0, offset), false);
        Director::getInstance()->mainLoop(kFrame);
    }
    Director::getInstance()->reset();
}
BENCHMARK(BM_MainLoopPassWhileTheRankingScrolls)->Unit(benchmark::kMicrosecond);

// The player's record near the end of the list; the new best moves it to the top, with
// every other record in place.
void BM_EndOfGameRankingUpdate5000(benchmark::State& state) {
    bench_support::setUpEngineWithAssets("rankings-bench-store.json");
    UserInfo* profile = UserInfo::sharedInfo();
    RefPtr<Array> records = friendRecords();
    const std::string playerId = std::to_string(20001 + kFriends - 10);
    profile->setUserID(playerId.c_str());
    for (auto _ : state) {
        state.PauseTiming();
        Array* list = profile->initFriendListArray();
        list->reserve(records->count());
        for (Ref* record : *records) list->addObject(record);
        auto* player = records->objectAtIndexAs<Dictionary>(kFriends - 10);
        player->setObject(Integer::create(100), "score");
        profile->setWeeklyHighestScore(100);
        state.ResumeTiming();
        EndGameRewards::updateCachedRanking(profile, kFriends * 100);
        state.PauseTiming();
        benchmark::DoNotOptimize(list->objectAtIndex(0));
        AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    Director::getInstance()->reset();
    UserInfo::resetForTesting();
}
BENCHMARK(BM_EndOfGameRankingUpdate5000)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
