#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

// The first-play tutorial's script: seventeen guided stages over the fixed tutorial board.
// It keeps the script's own counters (keys typed in the current word, a fired special, the
// progress inside stages 6 and 9), decides what each key and tap means in each stage, and
// turns every run of the script into a plan of steps (texts, holes, pointers, locks) that the
// play screen carries out in order. The stage itself is the guide's: every call is told it.
class TutorialScript {
public:
    static constexpr int kStageCount = 17;
    // The guide's stage while a correction is shown.
    static constexpr int kCorrectionStage = -1;
    static constexpr int kLastStage = kStageCount - 1;
    static constexpr int kItemStage = 14;

    // Nodes the plans name.
    static constexpr int kHighlightTag = 2001;
    static constexpr int kFingerTag = 2002;
    static constexpr int kFirstSquareTag = 2003;

    static constexpr const char* kTapMagicBomb = "PLEASE_TAP_MAGIC_BOMB";

    // A point on the play screen.
    struct Point {
        double x = 0;
        double y = 0;
    };
    // The centre on the play screen of the board piece carrying `tag` (10 × row + column)
    // when the plan is made.
    using PiecePlace = std::function<Point(int tag)>;

    enum class Op {
        UnlockKeys,        // unlock the keyboard and enable its keys
        LockKeys,          // lock the keyboard for good and disable its keys
        PauseTimers,
        ShowGuide,
        HideGuide,
        BoardTouches,      // flag: on or off
        TouchLockFor,      // board touches off, back on after `seconds`
        Reshow,            // when the finger exists: show it again and end the plan here
        KeyFinger,         // a new finger at key `fromKey` that moves to key `toKey`
        FingerToKey,       // the finger moves to key `toKey`
        PieceFinger,       // a new finger pointing at `at`
        Arrow,             // a new arrow, popped in
        TurnArrowDown,     // the arrow moves down by its width, turns to 270° and pops
        RemoveArrow,
        Remove,            // the screen's child `tag`
        Hole,              // the clear rectangle (x, y, width, height)
        Band,              // the keyboard band out of the shade
        ClearShade,
        DarkSquare,        // tag, zOrder, at, size
        Highlight,         // the pulsing board highlight of stage 12
        SetCombo,          // value
        ItemTimer,         // the item piece timer every `seconds`
        ComboUpAfter,      // one combo step after `seconds`
        HideConfirm,
        ShowConfirmAfter,  // NEXT visible again after `seconds`
        Next,              // the guide's next stage
        End,               // leave the tutorial and start an ordinary game
    };

    struct Step {
        explicit Step(Op operation) : op(operation) {}
        Op op;
        int value = 0;  // flag, combo, tag or key, by op
        int fromKey = 0;
        int toKey = 0;
        int zOrder = 0;
        Point at;
        int width = 0;
        int height = 0;
        double size = 0;
        double seconds = 0;
        // Arrow
        int picture = 0;  // htp_arw_0<picture>.png
        Point anchor;
        bool mirrored = false;
        bool upsideDown = false;
        float rotation = 0;
        bool plusArrowWidth = false;  // the arrow's own width is added to at.x
    };
    using Plan = std::vector<Step>;

    // What a key means to the script.
    struct KeyAnswer {
        bool apply = false;              // the key goes to the board
        bool run = false;                // the word is done: run the script
        int fingerTo = 0;                // the finger moves on to this key (0: it does not)
        const char* correction = nullptr;  // a wrong key: this text, and the finger hides
    };
    // What a tap on a normal piece means to the script.
    struct TapAnswer {
        bool run = false;
        const char* correction = nullptr;
    };
    using Word = std::array<int, 3>;

    static std::string textKey(int stage);
    static const char* correctionForKey(int key);
    static std::string arrowPicture(int picture);
    // One line per step, for logs and tests.
    static std::string describe(const Step& step);

    // The expected word of a word stage at the current sub-step; false elsewhere.
    bool expectedWord(int stage, Word& word) const;
    // A key from the keyboard in the given stage.
    KeyAnswer onKey(int stage, int key);
    // One key checked against the expected word.
    KeyAnswer inputKey(const Word& expected, int key);
    TapAnswer onNormalPieceTapped(int stage);
    // A special piece was tapped and fired, or an item piece was used: run the script.
    void onSpecialFired() { clearedFlag_ = 1; }
    void onItemUsed() { keyIndex_ = 1; }

    // What a run of the script reads from the screen when it starts.
    struct Screen {
        PiecePlace place;
        double windowHeight = 0;
        bool fingerShown = false;  // the finger (kFingerTag) exists
        // Without an item piece that can appear the item stage has no task: its NEXT
        // completes it, so the tutorial still ends.
        bool itemPiecesCanAppear = true;
    };

    // NEXT at the correction stage, before the restored stage runs again.
    static Plan recoveryPlan();
    // One run of the script for the stage the guide shows.
    Plan run(int stage, const Screen& screen);

    int keyIndex() const { return keyIndex_; }
    int clearedFlag() const { return clearedFlag_; }
    int subStep() const { return subStep_; }

private:
    class Builder;
    void nextRun(int stage, Builder& plan);
    void doneRun(int stage, Builder& plan);
    void stage6Done(Builder& plan);
    void stage9Done(Builder& plan);
    void itemStageDone(Builder& plan);
    bool isTaskDone(int stage, const Screen& screen) const;

    int keyIndex_ = 0;
    int clearedFlag_ = 0;
    int subStep_ = 0;
};
