/*
 * Shows and turns a spinner picture that is kept as a tagged child. Creation puts it in the middle
 * of the window, made invisible by its opacity; centring it on the parent works only once the node
 * has been added to one. Starting shows the picture and schedules the turning step, stopping hides
 * it and removes the step, so the schedule itself records whether the spinner is running.
 */
#include "core/LMLoadingIndicator.h"

#include "engine/scene/Director.h"
#include "engine/pictures/Sprite.h"

namespace {
constexpr float kSpinnerScale = 0.5f;
constexpr uint8_t kShown = 255;
constexpr uint8_t kHidden = 0;
}  // namespace

LMLoadingIndicator* LMLoadingIndicator::create() { return engine::createAutoreleased<LMLoadingIndicator>(); }

bool LMLoadingIndicator::init() {
    engine::Sprite* spinner = engine::Sprite::create(kSpinnerPicture);
    if (!spinner) return false;
    engine::Size window = engine::Director::getInstance()->getWinSize();
    spinner->setScale(kSpinnerScale);
    spinner->setOpacity(kHidden);
    spinner->setPosition(window.width / 2, window.height / 2);
    addChild(spinner, 0, kTagSpinner);
    angle_ = 0;
    return true;
}

engine::Sprite* LMLoadingIndicator::getSpinner() const {
    return static_cast<engine::Sprite*>(getChildByTag(kTagSpinner));
}

void LMLoadingIndicator::centerIndicator() {
    engine::Node* parent = getParent();
    if (!parent) return;
    const engine::Size& size = parent->getContentSize();
    setContentSize(size);
    getSpinner()->setPosition(size.width / 2, size.height / 2);
}

void LMLoadingIndicator::startAnimating() {
    getSpinner()->setOpacity(kShown);
    angle_ = 0;
    // Scheduling the step again only keeps its interval: still one step per 0.03 s.
    schedule(&LMLoadingIndicator::rotateSpinnerTimer, kStepInterval);
}

void LMLoadingIndicator::stopAnimating() {
    getSpinner()->setOpacity(kHidden);
    unscheduleAllSelectors();
}

bool LMLoadingIndicator::isAnimating() const { return isScheduled(&LMLoadingIndicator::rotateSpinnerTimer); }

void LMLoadingIndicator::rotateSpinnerTimer(float) {
    // The angle is a running sum that is not wrapped: three steps give -66, and a full turn takes
    // about 16.4 steps, roughly half a second.
    angle_ += kStepDegrees;
    getSpinner()->setRotation(angle_);
}
