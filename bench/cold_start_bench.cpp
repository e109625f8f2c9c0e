// Cold start: from loading libgame.so to the landing screen's first frame (goal: under
// 50 ms). Each start is measured in two fresh processes: the library's load in a new
// process of a program that holds no other library (library_load: this program holds every
// library libgame.so needs, which would leave the load only its own relocations), then the
// launch in a child of this one: the application (this program's own copy of the game; the
// library's entry points need a JVM) runs frames of 1/60 s back to back until the landing
// screen has been drawn. So the company logo's own show (its animation and its wait before the
// preload) costs only its frames, while the preload on the texture cache's thread takes
// its real time: no game time passes while it is under way. Run with --benchmark_repetitions=10 on a busy machine.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameApplication.h"
#include "engine/pictures/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/storage/FileUtils.h"
#include "home/MainLayer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The logo hands over by its fallback 7 s in at the latest.
constexpr int kFrameLimit = 60 * 10;

struct Start {
    double loadSeconds = -1;    // dlopen of libgame.so in a fresh process; 0 when the build has none
    double launchSeconds = -1;  // the application's launch to the landing screen's first frame
    int frames = 0;
};

bool landingIsDrawn() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && scene->getChildrenCount() > 0 && dynamic_cast<MainLayer*>(scene->getChildren().front());
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The seconds libgame.so takes to load in a fresh process; 0 when the build has none, -1
// when it does not load.
double loadInFreshProcess() {
    const std::string library = GAME_LIBRARY;
    if (library.empty()) return 0;
    const std::string command = std::string(LIBRARY_LOAD) + " '" + library + "'";
    std::FILE* output = popen(command.c_str(), "r");
    if (!output) return -1;
    double seconds = -1;
    if (std::fscanf(output, "%lf", &seconds) != 1) seconds = -1;
    return pclose(output) == 0 ? seconds : -1;
}

// In the child: the launch, from no settings file.
Start startOnce() {
    Start start;

    char folder[] = "/tmp/cold-start-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) return start;
    const Clock::time_point launching = Clock::now();
    engine::FileUtils::getInstance()->addSearchPath(std::string(PROJECT_SOURCE_DIR) + "/assets");
    engine::View::getShared()->setFrameSize(640, 960);
    (new GameApplication())->run();
    while (!landingIsDrawn() && start.frames < kFrameLimit) {
        // While the preload's pictures are on the way no game time goes by: the logo must
        // not give up on a preload that a phone's paced frames would wait for. A pass then
        // hands over what has arrived.
        engine::TextureCache* pictures = engine::TextureCache::getInstance();
        const bool loading = pictures->pendingAsyncCount() > 0;
        if (loading) pictures->waitForAsync();
        engine::Director::getInstance()->mainLoop(loading ? 0 : 1.0f / 60);
        if (!loading) ++start.frames;
    }
    if (landingIsDrawn()) start.launchSeconds = secondsSince(launching);
    std::string removal = std::string("rm -rf ") + folder;
    (void)!std::system(removal.c_str());
    return start;
}

// Runs startOnce() in a child and reads its figures back through a pipe; then the load.
bool startInChild(Start& start) {
    int channel[2];
    if (pipe(channel) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        Start measured = startOnce();
        (void)!write(channel[1], &measured, sizeof measured);
        // The game's threads and singletons stay as they are: the process ends here.
        _exit(0);
    }
    close(channel[1]);
    const bool read_ = child > 0 && read(channel[0], &start, sizeof start) == static_cast<ssize_t>(sizeof start);
    close(channel[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    start.loadSeconds = loadInFreshProcess();
    return read_ && start.loadSeconds >= 0 && start.launchSeconds >= 0;
}

void BM_ColdStartToLandingFrame(benchmark::State& state) {
    double load = 0;
    double launch = 0;
    int frames = 0;
    for (auto _ : state) {
        Start start;
        if (!startInChild(start)) {
            state.SkipWithError("the start failed: no libgame.so, no assets or no landing screen");
            return;
        }
        state.SetIterationTime(start.loadSeconds + start.launchSeconds);
        load += start.loadSeconds;
        launch += start.launchSeconds;
        frames = start.frames;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["load_ms"] = load / runs * 1000;
    state.counters["launch_ms"] = launch / runs * 1000;
    state.counters["frames"] = frames;
    if (std::string(GAME_LIBRARY).empty()) state.SetLabel("built without libgame.so: its load not counted");
}
BENCHMARK(BM_ColdStartToLandingFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
