#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class ActionManager;
class KeypadDispatcher;
class Scene;
class Scheduler;
class TouchDispatcher;
class View;

// Runs the scenes. Everything happens in mainLoop(dt): a pass is a function of dt alone,
// so the tests drive it with fixed steps and the desktop host with real time.
class Director {
public:
    static Director* getInstance();

    // --- view ---
    void setView(View* view);
    View* getView() const { return view_; }
    // The design size once a view with a design resolution is set; 640 x 960 before.
    Size getWinSize() const;

    // --- scenes ---
    // Scene changes take effect at the start of the next pass.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Covers the running scene, which leaves the stage (its callbacks and actions pause)
    // and comes back when the pushed one is popped.
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return running_; }
    // The scene that the next pass will switch to, if any.
    Scene* getNextScene() const { return next_; }
    std::size_t getSceneStackSize() const { return stack_.size(); }

    // --- the loop ---
    void mainLoop(float dt);
    // While paused, passes neither run callbacks nor actions nor deliveries.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // While stopped, passes do nothing at all.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    // The sum of the dt of every pass that ran.
    double getTotalTime() const { return totalTime_; }
    unsigned long getFrameCount() const { return frames_; }

    // Work handed over from another thread; it runs on the main thread during a pass.
    // Safe to call from any thread.
    void runOnMainThread(std::function<void()> task);

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }

    // True when the scene change in progress ends the outgoing scene (replace, pop), false
    // when it only covers it (push); a transition reads it to know whether to clean up.
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }

    // Called by a transition when it is done: the incoming scene is already on the stage.
    void finishTransition(Scene* incoming);

    // Ends every scene and drops every callback, action and pending task: back to the
    // state of a new process (for tests and the host's shutdown).
    void reset();
    // Runs during every reset(), after the scenes have ended and before the pending tasks
    // are dropped, so that a service outside the director (a cache, the HTTP client) drops
    // its own work for the old state too. Hooks run in the order they were added and stay.
    void addResetHook(std::function<void()> hook);

private:
    Director();
    void switchToNextScene();
    void runMainThreadTasks();

    View* view_ = nullptr;
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    std::vector<Scene*> stack_;
    bool sendCleanupToScene_ = false;
    bool paused_ = false;
    bool animating_ = true;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60;
    double totalTime_ = 0;
    unsigned long frames_ = 0;
    unsigned long resets_ = 0;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    std::vector<std::function<void()>> resetHooks_;
};

}  // namespace engine
