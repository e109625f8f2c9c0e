#include "engine/scene/TransitionScene.h"

#include <algorithm>
#include <cmath>

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// Same tolerance as the scheduler: fixed float steps add up to a hair under a duration.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* transition = new TransitionScene();
    if (!transition->initWithDuration(duration, scene)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!scene || scene == running || !Scene::init()) return false;
    duration_ = std::max(0.0f, duration);
    inScene_ = scene;
    inScene_->retain();
    outScene_ = running;
    safeRetain(outScene_);
    return true;
}

TransitionScene::~TransitionScene() {
    safeRelease(inScene_);
    safeRelease(outScene_);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director* director = Director::getInstance();
    cleanupOutScene_ = director->isSendCleanupToScene();
    interrupted_ = false;
    director->getTouchDispatcher()->setDispatchEvents(false);
    // Back from being covered by a pushed scene, the outgoing scene is off the stage already.
    if (outScene_ && !outSceneExited_) outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    if (elapsed_ == 0) updateProgress(0);
    schedule(&TransitionScene::step);
}

void TransitionScene::step(float dt) {
    // A transition covered by another scene change waits; one no longer running does nothing.
    if (finished_ || Director::getInstance()->getRunningScene() != this) return;
    elapsed_ += dt;
    bool done = duration_ <= 0 || elapsed_ + kTimeEpsilon >= duration_;
    progress_ = done ? 1.0f : static_cast<float>(elapsed_ / duration_);
    updateProgress(progress_);
    if (done) finish();
}

void TransitionScene::finish() {
    RefHolder hold(this);
    finished_ = true;
    unschedule(&TransitionScene::step);
    restoreScenes();
    Director::getInstance()->finishTransition(inScene_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
    if (!finished_) {
        // Taken off the stage before its end: neither scene stays on it.
        restoreScenes();
        interrupted_ = true;
        exitOutScene();
        inScene_->onExitTransitionDidStart();
        inScene_->onExit();
        return;
    }
    exitOutScene();
    inScene_->onEnterTransitionDidFinish();
}

void TransitionScene::exitOutScene() {
    if (!outScene_ || outSceneExited_) return;
    outSceneExited_ = true;
    outScene_->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (cleanupOutScene_ && outScene_) outScene_->cleanup();
    if (interrupted_) inScene_->cleanup();
}

void TransitionScene::updateProgress(float) {}

void TransitionScene::describe(std::ostream& out) const {
    out << " progress=" << std::round(progress_ * 100) / 100;
}

}  // namespace engine
