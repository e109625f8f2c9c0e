#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionScene.h"
#include "engine/scene/View.h"

namespace engine {

Director* Director::getInstance() {
    static Director director;
    return &director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()) {}

void Director::setView(View* view) {
    safeRetain(view);
    safeRelease(view_);
    view_ = view;
}

Size Director::getWinSize() const {
    if (!view_) return {640, 960};
    return view_->getDesignResolutionSize();
}

void Director::runWithScene(Scene* scene) {
    if (!scene || running_ || !stack_.empty()) return;
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) return runWithScene(scene);
    scene->retain();
    stack_.back()->release();
    stack_.back() = scene;
    sendCleanupToScene_ = true;
    next_ = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    stack_.push_back(scene);
    sendCleanupToScene_ = false;
    next_ = scene;
}

void Director::popScene() {
    if (stack_.empty()) return;
    // The running scene keeps its own reference until the switch.
    stack_.back()->release();
    stack_.pop_back();
    if (stack_.empty()) {
        next_ = nullptr;
        if (running_) {
            running_->onExitTransitionDidStart();
            running_->onExit();
            running_->cleanup();
            // A handler of that scene may be what popped it: let it finish on a live tree.
            running_->autorelease();
            running_ = nullptr;
        }
        return;
    }
    sendCleanupToScene_ = true;
    next_ = stack_.back();
}

void Director::switchToNextScene() {
    Scene* incoming = next_;
    next_ = nullptr;
    if (incoming == running_) return;  // a push and a pop in one pass cancel out
    // Several requests may have come in one pass, so their order does not decide: the
    // outgoing scene ends exactly when the stack no longer holds it.
    sendCleanupToScene_ = running_ && std::find(stack_.begin(), stack_.end(), running_) == stack_.end();
    // A transition runs the stage calls of the scenes it joins itself; a scene it was not
    // made from (one popped back into a transition it had covered) leaves like any other.
    const auto* transition = incoming->isTransition() ? dynamic_cast<const TransitionScene*>(incoming) : nullptr;
    bool transitionTakesOver = transition && transition->getOutScene() == running_;
    if (running_ && !transitionTakesOver) {
        running_->onExitTransitionDidStart();
        running_->onExit();
        if (sendCleanupToScene_) running_->cleanup();
    }
    incoming->retain();
    if (running_) running_->release();
    running_ = incoming;
    // A scene that a finished transition brought in is on the stage already; one that an
    // interrupted transition had brought in was taken off it again.
    if (!running_->isRunning()) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

void Director::finishTransition(Scene* incoming) {
    if (!incoming) return;
    // Put the incoming scene in the transition's place on the stack; it is already on stage.
    for (Scene*& slot : stack_) {
        if (slot == running_) {
            incoming->retain();
            slot->release();
            slot = incoming;
        }
    }
    incoming->retain();
    Scene* transition = running_;
    running_ = incoming;
    if (next_ == transition) next_ = nullptr;
    if (transition) {
        transition->onExit();
        transition->cleanup();
        transition->release();
    }
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    if (next_) switchToNextScene();
    if (!paused_) {
        actionManager_->update(dt);
        scheduler_->update(dt);
        runMainThreadTasks();
    }
    totalTime_ += dt;
    ++frames_;
    AutoreleasePool::shared().drain();
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }
void Director::stopAnimation() { animating_ = false; }
void Director::startAnimation() { animating_ = true; }

void Director::runOnMainThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.push_back(std::move(task));
}

void Director::runMainThreadTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        tasks.swap(tasks_);
    }
    // A task that resets the director drops the ones handed over with it, as reset drops
    // every task still waiting.
    const unsigned long resets = resets_;
    for (auto& task : tasks) {
        if (resets_ != resets) return;
        task();
    }
}

void Director::reset() {
    ++resets_;
    if (running_) {
        running_->onExitTransitionDidStart();
        running_->onExit();
        running_->cleanup();
    }
    for (Scene* scene : stack_) {
        if (scene != running_) scene->cleanup();
        scene->release();
    }
    stack_.clear();
    safeRelease(running_);
    running_ = nullptr;
    next_ = nullptr;
    // The services outside the director (caches, the HTTP client) stop their own work
    // first, so that nothing they post for the old state outlives the drop of the tasks.
    for (auto& hook : resetHooks_) hook();
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        tasks_.clear();
    }
    touchDispatcher_->reset();
    keypadDispatcher_->removeAllDelegates();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    AutoreleasePool::shared().drain();
    paused_ = false;
    animating_ = true;
    displayStats_ = false;
    animationInterval_ = 1.0 / 60;
    totalTime_ = 0;
    frames_ = 0;
    setView(nullptr);
    AutoreleasePool::shared().drain();
}

void Director::addResetHook(std::function<void()> hook) {
    if (hook) resetHooks_.push_back(std::move(hook));
}

}  // namespace engine
