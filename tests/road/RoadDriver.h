#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"

class BaseAlertLayer;

namespace road {

// Plays the game's application natively toward goals rather than by a fixed script, so a
// road survives a server that misbehaves: each step names the state to reach and the
// action that leads there, repeated while no progress shows. Any message box that comes
// up and is not the step's own is closed by its cross. Frames are of a fixed 1/60 s;
// real time passes between them for the HTTPS answers.
class RoadDriver {
public:
    struct Step {
        Step(std::string stepName, std::function<bool()> reached, std::function<void()> action = nullptr,
             long framesBetweenTries = 120, long frameLimit = 60L * 90)
            : name(std::move(stepName)),
              arrived(std::move(reached)),
              act(std::move(action)),
              patience(framesBetweenTries),
              limit(frameLimit) {}

        std::string name;
        std::function<bool()> arrived;
        // Empty: only wait. Runs once the game has no answer outstanding.
        std::function<void()> act;
        // Frames between two tries of the action.
        long patience = 120;
        // Frames the step may take before the run fails as a hang.
        long limit = 60L * 90;
        // The step's own boxes, which it answers itself.
        std::function<bool(BaseAlertLayer*)> ownsBox;
    };

    explicit RoadDriver(long frameLimit) : frameLimit_(frameLimit) {}

    // False with failure() set when the step is not reached within its limit, the whole
    // road's frame limit passes, or a box stays up through every try to close it.
    bool reach(const Step& step);
    void frames(long count);

    const std::string& failure() const { return failure_; }

    // What one pass of the main loop took, on which screen (the one before the pass, and
    // the one after when it changed), with the settings store's synced writes it made.
    struct FrameTime {
        long frame = 0;
        double milliseconds = 0;
        std::string screen;
        long syncedWrites = 0;
    };
    const std::vector<FrameTime>& frameTimes() const { return frameTimes_; }
    // Lines "road_frames: ..." of the distribution: median, 99th percentile, the slowest
    // pass, the passes over one frame of 16.7 ms, then the `slowest` slowest passes.
    std::string frameTimeReport(std::size_t slowest) const;
    long frameCount() const { return frames_; }
    long boxesClosed() const { return boxesClosed_; }

    // ROAD_TRACE in the environment: every action and tap on stderr.
    static bool tracing();

    // --- the scene ---
    // The running scene's screen (its first child); null during a transition.
    static engine::Node* screen();
    template <class T>
    static T* screenAs() {
        return dynamic_cast<T*>(screen());
    }
    // The first node of the running scene, depth first, that is visible all the way up and
    // meets the test.
    static engine::Node* find(const std::function<bool(engine::Node*)>& test);
    template <class T>
    static T* findAs(const std::function<bool(T*)>& test = nullptr) {
        return dynamic_cast<T*>(find([&](engine::Node* node) {
            auto* typed = dynamic_cast<T*>(node);
            return typed && (!test || test(typed));
        }));
    }
    // True when the game has no request or download outstanding.
    static bool idle();

    // Visible all the way up and at (nearly) its full size: a box or button that pops in
    // from nothing takes no tap before.
    static bool settled(const engine::Node* node);
    // A tap on the middle of the node, then one frame; nothing while the node has not settled.
    void tap(const engine::Node* node);

private:
    // Taps the cross of a box the step does not own; true when it did.
    bool closeStrayBox(const Step& step);
    void frame();
    static std::string screenName();
    bool fail(const std::string& why);

    long frameLimit_;
    long frames_ = 0;
    long boxesClosed_ = 0;
    const BaseAlertLayer* lastBox_ = nullptr;
    int triesOnLastBox_ = 0;
    long lastTryFrame_ = 0;
    std::string failure_;
    std::vector<FrameTime> frameTimes_;
};

}  // namespace road
