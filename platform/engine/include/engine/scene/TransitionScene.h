#pragma once

#include "engine/scene/Scene.h"

namespace engine {

// A scene that stands between the running scene and the next one for `duration` seconds.
// It is replaced or pushed like any scene; the director then leaves the two scenes' stage
// calls to it. In order:
// - the pass that switches to it: the outgoing scene gets onExitTransitionDidStart, the
//   incoming scene onEnter; touches are off until the transition ends;
// - its progress runs from 0 to 1 with the time of the passes (the switching pass counts);
// - the pass in which it reaches 1: the outgoing scene gets onExit (and cleanup when it
//   was replaced, not when it was pushed), the incoming onEnterTransitionDidFinish, and the
//   incoming scene becomes the running scene in the transition's place on the scene stack.
// So a transition of 0 seconds is over within the pass that switches to it (a paused
// director's passes run no timers and so do not move a transition on).
// A transition that is itself replaced before it ends takes both scenes off the stage.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    // Refuses a missing scene and the running scene itself. The outgoing scene is the one
    // running when the transition is made.
    bool initWithDuration(float duration, Scene* scene);
    ~TransitionScene() override;

    bool isTransition() const override { return true; }
    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    float getProgress() const { return progress_; }
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    // Shows the transition at `progress` (0 to 1); called at the start with 0 and on each pass.
    virtual void updateProgress(float progress);
    // Puts back whatever updateProgress changed on the two scenes, before they are handed over.
    virtual void restoreScenes() {}
    void describe(std::ostream& out) const override;

private:
    void step(float dt);
    void finish();
    void exitOutScene();

    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    float duration_ = 0;
    double elapsed_ = 0;
    float progress_ = 0;
    bool finished_ = false;
    bool interrupted_ = false;
    bool outSceneExited_ = false;
    bool cleanupOutScene_ = false;
};

}  // namespace engine
