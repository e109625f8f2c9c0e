#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "game/BoardCells.h"
#include "game/BoardClearing.h"
#include "game/BoardLayout.h"
#include "game/ContinueLayerDelegate.h"
#include "game/KeyBoard3Delegate.h"
#include "game/KeySequence.h"
#include "game/PlayFlow.h"
#include "game/PlayItems.h"
#include "game/PlayState.h"
#include "game/PombleDelegate.h"
#include "game/TopBarDelegate.h"
#include "game/TutorialLayerDelegate.h"
#include "game/TutorialScript.h"

namespace engine {
class Array;
class FiniteTimeAction;
class Node;
class Ref;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class DayNightBackdrop;
class GameBoard;
class KeyBoard3;
class Pomble;
class TopBar;
class TutorialLayer;

// The play screen: one timed game on an n by n board, with the three-key keyboard, the top
// bar with score and clock, the day or night sky and a pause scene built once. The rules
// that only read and write the board's arrays live in the rule classes (KeySequence,
// BoardClearing, BoardSearch, ScoreRules), the score, combo and count-downs in PlayState,
// what the chosen items change in PlayItems, what a tap leads to in PieceTapRules and the
// phases' gates in PlayFlow; this screen owns the timers that drive them and everything the
// player sees and hears.
class GameLayer : public engine::Layer,
                  public ContinueLayerDelegate,
                  public TutorialLayerDelegate,
                  public KeyBoard3Delegate,
                  public PombleDelegate,
                  public TopBarDelegate,
                  private KeySequence::Listener,
                  private BoardClearing::Listener {
public:
    // Tags of the screen's children.
    static constexpr int kComboBackdropTag = 1;
    static constexpr int kStartGlowTag = 2;
    static constexpr int kStartMascotTag = 3;
    static constexpr int kStartCaptionTag = 4;
    static constexpr int kBackdropTag = 5;
    static constexpr int kCloudLayerTag = 6;
    static constexpr int kFirstBorderTag = 50;
    static constexpr int kContinueOfferTag = 1000;
    static constexpr int kContinueOfferZOrder = 100;
    static constexpr int kTutorialGuideTag = 2000;

    static constexpr int kHintSeconds = PlayState::kHintSeconds;
    static constexpr const char* kInGameKey = "KEYISINGAMEWHENLASTQUIT";
    static constexpr const char* kTimeSpentEvent = "Gameplay_Time_Spent";

    static GameLayer* create(int n, int seconds);
    // Builds and caches the amazing-mode backdrop and the score star animations.
    static void preloadGameLayerAnimation();

    ~GameLayer() override;
    using engine::Layer::init;
    virtual bool init(int n, int seconds);

    // --- the stage ---
    void onEnter() override;
    void onExit() override;
    void createPauseScene();
    // Covers the game with its pause scene, as the app does when it comes back.
    void pushToPauseScene();
    // Switches board touches off for `seconds`.
    void setTouchLocked(float seconds);
    void touchUnlocked();

    // --- timers ---
    // Stops the clock and every timer of the screen.
    void pauseAllTimer();
    // Starts the clock, the combo window, the hint and (with an item flag on) the item timer.
    void restartAllTimer();
    void comboTimer(float seconds);
    void hintTimer(float seconds);
    void itemCreationTimer(float seconds);

    // --- the start show ---
    void runStartShow(float popOutDelay);
    void startCallBack1(engine::Node* mascot);
    void startCallBack2(engine::Node* node);

    // --- keys ---
    // The keyboard's report of a key: the key is the sender's tag; values other than 0 are
    // ignored.
    void objectsCallback(engine::Ref* sender, int value) override;
    void setSelectedPomble(int key, int step);
    void reset(bool restart, int key, bool deselectAll);
    // Autoreleased; the head pieces, one per matched colour group.
    engine::Array* getHeadList();
    bool isLinkedPomble(int previousTag, int currentTag, int index, int tags[3], const std::vector<int>& heads) const;
    // Appends the pieces of the group of `type` at the cell.
    void getBlockList(int row, int column, int type, engine::Array* list);

    // --- clearing, specials, items, refill ---
    void clearMode(engine::Array* heads);
    int normalClear(int row, int column, int colour);
    void clearMode(int row, int column);
    int specialClear(int row, int column, int kind);
    engine::Vec2 tileCoordinateFromPos(const engine::Vec2& point) const;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void itemUsedMode(int row, int column);
    int itemUsed(int row, int column, int type);
    void item203(int row, int column, int colour, int& remaining, std::vector<int>& visited);
    // The settle after a clear of `kind`; not the engine's per-frame update.
    using engine::Layer::update;
    void update(int kind);
    void lastDropFinishedCallBack(engine::Node* node) override;

    // --- score, combo, hints, shuffle ---
    void updateScore(int count, int kind);
    void comboUp();
    void comboBreak();
    void comboModeCallBack(engine::Node* node);
    void addScoreStar(int column, int row);
    bool ifNoMove() const;
    void onNoMove(bool animated);
    void noMoveCallBack(engine::Node* node, bool animated);
    void noMoveCallBack2(engine::Node* node);

    // --- the last seconds and time-up ---
    void showWarning() override;
    void hideWarning() override;
    void playWarningSound() override;
    void pauseWarningSound() override;
    void resumeWarningSound();
    void onFinish() override;
    void finalBonus();
    void doFinalBonus();
    void onFinishCallBack();
    engine::Layer* createPauseBoard(bool openOnHowToPlay) override;

    // --- the delegates and the sky ---
    void TutorialLayerDidClickConfirmBtn() override;
    void continueLayerDidClickClose() override;
    void continueLayerDidBuyPressed() override;
    virtual void appDidBecomeActive();
    void switchBackground();
    void addBgStar();
    void addBgCloud();
    void onTutorialMode();

    // --- the first-play tutorial ---
    // One typed key checked against the expected word of three keys.
    void tutoModeInputHandler(const int expected[3], int key);
    // The finger moves to key `key` and taps there, over and over.
    void runTutoFingerAction(int key);
    // Stops the arrow; with `pop` it pops in again, keeping its flips.
    void runTutoArrowAction(bool pop);
    TutorialLayer* getTutorialGuide() const;
    const TutorialScript& getTutorialScript() const { return tutorial_; }

    // --- what tests and the desktop read ---
    GameBoard* getBoard() const { return board_; }
    KeyBoard3* getKeyboard() const { return keyboard_; }
    TopBar* getTopBar() const { return topBar_; }
    engine::Scene* getPauseScene() const { return pauseScene_; }
    int getBoardSize() const { return boardSize_; }
    int getGameSeconds() const { return gameSeconds_; }
    float getBoardScale() const { return boardScale_; }
    float getScore() const { return state_.score(); }
    int getCombo() const { return state_.combo(); }
    float getComboWindow() const { return state_.comboWindow(); }
    bool isComboFrozen() const { return state_.isComboFrozen(); }
    int getHintCountdown() const { return state_.hintCountdown(); }
    float getItemCountdown(int tag) const { return state_.itemCountdown(tag); }
    const PlayState& getPlayState() const { return state_; }
    bool isFinishing() const { return flow_.isFinishing(); }
    bool isDay() const;
    const KeySequence& getKeySequence() const { return *sequence_; }
    // The piece standing on a cell, or null.
    Pomble* pieceAt(int tag) const;
    // The board's arrays as the rules see them.
    BoardCells& cells() { return *cells_; }
    BoardLayout boardLayout() const;

protected:
    void describe(std::ostream& out) const override;

private:
    // KeySequence::Listener
    void pieceSelectionChanged(int tag, bool selected, int step) override;
    // BoardClearing::Listener
    bool hasPieceAt(int tag) const override;
    void pieceCleared(int tag, BoardClearing::Removal removal, int kind) override;
    void pieceRecoloured(int tag, int colour) override;
    void pieceFell(int fromTag, int toTag, int rows, int kind) override;
    BoardClearing::NewPiece pieceAdded(int column, int toTag, int rows, float delay, int kind) override;

    void buildKeyboardAndTopBar();
    void buildBackdrop();
    bool buildBoard();
    void placeStartSpecials();
    void buildComboBackdrop();
    void buildContinueOffer();
    void buildRedBorders();
    void enterTutorialMode();
    bool isContinueOfferShowing() const;
    bool isSoundOn() const;
    void playEffect(const char* file) const;
    engine::Node* addCaption(const std::string& picture);
    void swapPieces(int tagA, int tagB);
    void startAmazingMode();
    void routeTutorialKey(int key);
    void normalPieceTappedInTutorial();
    void answerTutorialKey(const TutorialScript::KeyAnswer& answer, int key);
    void showTutorialCorrection(const char* key);
    TutorialScript::Point tutorialPlaceOf(int tag) const;
    void performTutorialPlan(const TutorialScript::Plan& plan);
    // False when the plan ends at this step.
    bool performTutorialStep(const TutorialScript::Step& step, TutorialLayer* guide);
    engine::Vec2 tutorialKeyPosition(int key) const;
    void addKeyFinger(int fromKey, int toKey);
    void addPieceFinger(const TutorialScript::Point& at);
    void addTutorialArrow(const TutorialScript::Step& step, TutorialLayer* guide);
    void turnTutorialArrowDown(TutorialLayer* guide);
    void addDarkSquare(const TutorialScript::Step& step);
    void addStageHighlight();
    void endTutorial();
    void handOverAfterTimeUp();
    void runAfter(float seconds, void (GameLayer::*step)());
    void addContinueOffer();
    void forEachPiece(void (Pomble::*action)());

    engine::Scene* pauseScene_ = nullptr;
    // The specials the final bonus has still to fire, in board order; retained.
    engine::Array* finalBonusList_ = nullptr;
    GameBoard* board_ = nullptr;
    KeyBoard3* keyboard_ = nullptr;
    TopBar* topBar_ = nullptr;
    int boardSize_ = 0;
    int gameSeconds_ = 0;
    float boardScale_ = 1;
    PlayState state_;
    PlayItems items_;
    PlayFlow flow_;
    TutorialScript tutorial_;
    bool warningMusicStarted_ = false;
    std::unique_ptr<DayNightBackdrop> backdrop_;

    std::unique_ptr<BoardCells> cells_;
    std::unique_ptr<KeySequence> sequence_;
    std::unique_ptr<BoardClearing> clearing_;
};
