#pragma once

#include "engine/scene/Layer.h"
#include "game/StandardGame.h"

namespace engine {
class Label;
class Scene;
class Texture2D;
}  // namespace engine

class GameLayer;

// The screen before the first game of a run: it has the texture cache load the game's
// pictures (the property list "imageFileName") in the background while a mascot loops, a
// bar fills and a percentage counts up, then builds the game's animations and replaces
// itself by a 7 by 7, 60-second game. If the pictures are not all there 6 seconds after it
// came on stage it starts the game anyway; either way the game starts once, and the
// profile remembers that the pictures were loaded.
class LoadingLayer : public engine::Layer {
public:
    static constexpr int kTagFill = 1;
    static constexpr const char* kPictureList = "imageFileName.plist";
    static constexpr float kFallbackDelay = 6.0f;
    static constexpr int kBoardSize = StandardGame::kBoardSize;
    static constexpr int kGameSeconds = StandardGame::kSeconds;

    // Creation starts the loading. Null when the layer cannot be initialised.
    static LoadingLayer* create();
    bool init() override;

    // The game this screen hands over to, autoreleased; null (logged) when the play screen
    // cannot be made.
    static GameLayer* createGameScreen();

    void loadingCallBack(engine::Texture2D* texture);
    void onLoadingFinish();
    void gotoSceneAfterDelay(float dt);
    void loadAnimation();

    int getLoadedCount() const { return loadedCount_; }
    int getImageCount() const { return imageCount_; }
    bool getWentToGame() const { return wentToGame_; }
    engine::Label* getLoadingLabel() const { return loadingLabel_; }
    engine::Label* getPercentLabel() const { return percentLabel_; }

private:
    void addBackground();
    void addAnimation();
    void addProgressBar();
    void addLabels();
    void startLoading();
    void redrawFill();
    void finishOnStage(float dt);
    void goToGame();

    engine::Label* loadingLabel_ = nullptr;  // a child, until the loading ends
    engine::Label* percentLabel_ = nullptr;  // a child, until the loading ends
    int loadedCount_ = 0;
    int imageCount_ = 0;
    bool wentToGame_ = false;
};
