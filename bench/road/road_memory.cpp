// The road as far as it goes, natively: no JVM, the game's application on the headless
// engine with frames of a fixed 1/60 s and injected touches, against the local stand-in
// game server, played from the desktop host's scenarios. Prints the process's peak
// resident memory with its goal. The road grows by adding its next scenario to
// kRoad (or naming the scenarios on the command line).
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScenarioPlayer.h"
#include "core/GameApplication.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "home/MainLayer.h"
#include "server/StandInServerSession.h"

namespace {

constexpr double kGoalMegabytes = 64;

// Launch, logo, landing, guest login, daily bonus, ranking, item selection, loading and the
// game with a few keys, time-up, the continue offer, the end-of-game screen and the
// ranking again.
const char* const kRoad[] = {"bench/road/road.scenario"};

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The game keeps its settings in the working directory: each run starts from none there.
bool enterFreshFolder(std::filesystem::path& folder) {
    std::error_code error;
    folder = std::filesystem::temp_directory_path(error) / ("road-memory-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder, error);
    return std::filesystem::create_directories(folder, error) && chdir(folder.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> road;
    for (int i = 1; i < argc; ++i) road.emplace_back(argv[i]);
    if (road.empty()) {
        for (const char* scenario : kRoad) road.push_back(std::string(PROJECT_SOURCE_DIR) + "/" + scenario);
    }

    server_testing::StandInServerSession::start();
    if (!server_testing::StandInServerSession::connect()) {
        std::fprintf(stderr, "road_memory: %s\n", server_testing::StandInServerSession::errorText().c_str());
        return 2;
    }
    std::filesystem::path folder;
    if (!enterFreshFolder(folder)) {
        std::fprintf(stderr, "road_memory: no working folder\n");
        return 2;
    }
    engine::FileUtils::getInstance()->addSearchPath(std::string(PROJECT_SOURCE_DIR) + "/assets");
    engine::View::getShared()->setFrameSize(640, 960);
    // The first game's guides are not all built yet, and a game in their mode stays locked:
    // the road is a returning player's, who has seen the first-play guides and the like
    // prompt on this device and has no session stored.
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setInt(GameApplication::kFirstLaunchKey, 1);
    store->setInt(MainLayer::kLikeShownKey, 1);
    store->flush();
    GameApplication application;
    application.run();

    ScenarioPlayer player;
    int status = 0;
    for (const std::string& path : road) {
        std::ifstream scenario(path);
        if (!scenario || !player.play(scenario, path)) {
            std::fprintf(stderr, "road_memory: %s\n", scenario ? player.failure().c_str() : ("cannot read " + path).c_str());
            status = 1;
            break;
        }
    }
    engine::Director::getInstance()->reset();
    server_testing::StandInServerSession::disconnect();
    server_testing::StandInServerSession::stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    const double peak = peakMegabytes();
    std::printf("road_memory: %s after %ld frames; peak resident memory %.1f MB (goal: under %.0f MB)\n",
                status == 0 ? "road played" : "road stopped", player.frames(), peak, kGoalMegabytes);
    return status;
}
