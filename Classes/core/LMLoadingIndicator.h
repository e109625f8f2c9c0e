#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

// The busy spinner shown while a server request runs: a circle that turns 22 degrees
// anticlockwise every 0.03 s. Hidden until started; it blocks no touches and never stops
// by itself.
class LMLoadingIndicator : public engine::Node {
public:
    static constexpr int kTagSpinner = 1;
    static constexpr const char* kSpinnerPicture = "loading_cicle_01.png";
    static constexpr float kStepInterval = 0.03f;
    static constexpr float kStepDegrees = -22;

    // Null when the spinner picture cannot be loaded.
    static LMLoadingIndicator* create();
    bool init() override;

    // Takes the parent's size and puts the spinner at the parent's centre (for an indicator
    // at (0, 0)). Does nothing without a parent.
    void centerIndicator();
    // Shows the spinner and turns it from 0 degrees; starting again restarts from 0 with
    // still one step every 0.03 s.
    void startAnimating();
    // Hides the spinner and stops every step.
    void stopAnimating();

    bool isAnimating() const;
    float getAngle() const { return angle_; }
    engine::Sprite* getSpinner() const;

private:
    void rotateSpinnerTimer(float dt);

    float angle_ = 0;
};
