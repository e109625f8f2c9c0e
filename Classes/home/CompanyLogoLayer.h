#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Texture2D;
}

// The first screen: the maker's logo zooms in on white while the pictures the next screens
// need load in the background. It hands over to the landing screen once both are done, or
// after a fixed time at the latest, so a picture that never arrives cannot hold the app.
class CompanyLogoLayer : public engine::Layer {
public:
    static constexpr float kLoadStartDelay = 1.0f;
    static constexpr float kFallbackDelay = 7.0f;

    static CompanyLogoLayer* create();
    bool init() override;
    void onEnter() override;

    void setUp();
    void loadImage();
    // The texture cache's report of one picture.
    void completeLoadImage(engine::Texture2D* texture);
    void endAnimation();
    void gotoScene();
    void gotoSceneAfterDelay(float dt);

    bool isAnimationEnded() const { return isAnimationEnded_; }
    int getImageCount() const { return imageCount_; }
    int getLoadedImageCount() const { return loadedImageCount_; }
    bool isFallbackFired() const { return isFallbackFired_; }

private:
    void addBackground();
    engine::Node* addLogo();
    void startLogoAnimation(engine::Node* logo);
    static void showLandingScreen();

    bool isAnimationEnded_ = false;
    int imageCount_ = 0;
    int loadedImageCount_ = 0;
    bool isFallbackFired_ = false;
};
