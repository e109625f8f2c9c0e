#include "RoadDriver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/BaseAlertLayer.h"
#include "engine/input/Menu.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TouchDriver.h"

namespace road {

namespace {

constexpr float kFrame = 1.0f / 60;
// A box pops in before its cross takes a tap; then each try waits this long for it to go.
constexpr long kBoxFrames = 40;
constexpr int kBoxTries = 10;
constexpr float kSettledScale = 0.8f;

engine::Node* findUnder(engine::Node* node, const std::function<bool(engine::Node*)>& test) {
    if (!node->isVisible()) return nullptr;
    if (test(node)) return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = findUnder(child, test)) return found;
    return nullptr;
}

}  // namespace

bool RoadDriver::tracing() {
    static const bool on = std::getenv("ROAD_TRACE") != nullptr;
    return on;
}

engine::Node* RoadDriver::screen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || dynamic_cast<engine::TransitionScene*>(scene) || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

engine::Node* RoadDriver::find(const std::function<bool(engine::Node*)>& test) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || dynamic_cast<engine::TransitionScene*>(scene)) return nullptr;
    return findUnder(scene, test);
}

bool RoadDriver::idle() { return engine::HttpClient::getInstance()->getPendingCount() == 0; }

void RoadDriver::frame() {
    const std::string before = screenName();
    const long writesBefore = engine::KeyValueStore::syncedWriteCount();
    const auto start = std::chrono::steady_clock::now();
    engine::Director::getInstance()->mainLoop(kFrame);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    const std::string after = screenName();
    frameTimes_.push_back({frames_, took.count(), before == after ? before : before + " -> " + after,
                           engine::KeyValueStore::syncedWriteCount() - writesBefore});
    ++frames_;
    // The answers come over HTTPS in real time: while one is due, let more of it pass.
    const bool waiting = engine::HttpClient::getInstance()->getPendingCount() != 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(waiting ? 5 : 1));
}

std::string RoadDriver::screenName() {
    engine::Node* shown = screen();
    return shown ? shown->typeName() : "a transition";
}

namespace {

// The value below which `share` of the sorted times lie (nearest rank).
double percentile(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) return 0;
    const auto rank = static_cast<std::size_t>(share * static_cast<double>(sorted.size()));
    return sorted[std::min(rank, sorted.size() - 1)];
}

}  // namespace

std::string RoadDriver::frameTimeReport(std::size_t slowest) const {
    constexpr double kFrameMilliseconds = 1000.0 / 60;
    std::vector<double> times;
    times.reserve(frameTimes_.size());
    for (const FrameTime& time : frameTimes_) times.push_back(time.milliseconds);
    std::sort(times.begin(), times.end());
    const auto over = std::count_if(times.begin(), times.end(), [](double ms) { return ms > kFrameMilliseconds; });
    char line[256];
    std::snprintf(line, sizeof line,
                  "road_frames: passes=%zu median_ms=%.3f p99_ms=%.3f max_ms=%.3f over_16.7ms=%ld\n",
                  times.size(), percentile(times, 0.5), percentile(times, 0.99), times.empty() ? 0.0 : times.back(),
                  static_cast<long>(over));
    std::string report = line;
    std::vector<FrameTime> worst = frameTimes_;
    const std::size_t shown = std::min(slowest, worst.size());
    std::partial_sort(worst.begin(), worst.begin() + static_cast<std::ptrdiff_t>(shown), worst.end(),
                      [](const FrameTime& a, const FrameTime& b) { return a.milliseconds > b.milliseconds; });
    for (std::size_t i = 0; i < shown; ++i) {
        std::snprintf(line, sizeof line, "road_frames: slow %zu: %.3f ms at frame %ld on %s, synced writes %ld\n", i + 1,
                      worst[i].milliseconds, worst[i].frame, worst[i].screen.c_str(), worst[i].syncedWrites);
        report += line;
    }
    return report;
}

void RoadDriver::frames(long count) {
    for (long i = 0; i < count; ++i) frame();
}

// A button pops in from nothing: until it has its size a tap on its place reaches what
// lies under it.
bool RoadDriver::settled(const engine::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible() || node->getScaleX() < kSettledScale || node->getScaleY() < kSettledScale) return false;
    }
    return true;
}

void RoadDriver::tap(const engine::Node* node) {
    // Not yet: the step tries again after its patience (waiting here would hold a node
    // the game may free meanwhile).
    if (!node || !settled(node)) return;
    if (tracing()) {
        const engine::Vec2 at = testing_support::TouchDriver::toFrame(
            node->convertToWorldSpace(engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2)));
        std::fprintf(stderr, "road: frame %ld: tap %s tag=%d at (%.0f,%.0f)\n", frames_, node->typeName().c_str(),
                     node->getTag(), at.x, at.y);
    }
    testing_support::TouchDriver::tapCentreOf(node);
    frame();
}

// The box is found anew on every pass: the game may take it down (or put up another) in
// any frame, so no pointer to it is kept across frames but to tell boxes apart.
bool RoadDriver::closeStrayBox(const Step& step) {
    auto* box = findAs<BaseAlertLayer>([&](BaseAlertLayer* shown) { return !step.ownsBox || !step.ownsBox(shown); });
    if (!box) return false;
    if (box != lastBox_) {
        lastBox_ = box;
        triesOnLastBox_ = 0;
        lastTryFrame_ = frames_;
        ++boxesClosed_;
    }
    if (frames_ - lastTryFrame_ < kBoxFrames) {
        frame();
        return true;
    }
    engine::Menu* menu = box->getMenu();
    engine::Node* cross = menu ? menu->getChildByTag(BaseAlertLayer::kTagCloseButton) : nullptr;
    if (++triesOnLastBox_ > kBoxTries || !cross) return fail(step.name + ": a box that cannot be closed:\n" + box->dump());
    lastTryFrame_ = frames_;
    if (settled(cross)) tap(cross);
    return true;
}

bool RoadDriver::reach(const Step& step) {
    long sinceAction = step.patience;
    for (long spent = 0;; ++spent) {
        if (step.arrived()) return true;
        if (!failure_.empty()) return false;
        if (spent > step.limit || frames_ > frameLimit_) {
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            return fail(step.name + ": no progress after " + std::to_string(spent) + " frames (" + std::to_string(frames_) +
                        " in all):\n" + (scene ? scene->dump() : std::string("no scene")));
        }
        if (closeStrayBox(step)) {
            sinceAction = step.patience / 2;
            continue;
        }
        if (step.act && sinceAction >= step.patience && idle()) {
            if (tracing())
                std::fprintf(stderr, "road: frame %ld: %s (on %s)\n", frames_, step.name.c_str(),
                             screen() ? screen()->typeName().c_str() : "a transition");
            step.act();
            sinceAction = 0;
            continue;
        }
        frame();
        ++sinceAction;
    }
}

bool RoadDriver::fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
    return false;
}

}  // namespace road
