/*
 * Decides what the guided game does at each stage and hands it over as a Plan, a list of steps
 * that are described here, not carried out. onKey and onNormalPieceTapped judge the player's
 * input, move keyIndex_ and set run in their answer when a task is complete. run then asks
 * isTaskDone and builds either the opening of the stage (nextRun) or its clean-up (doneRun).
 * keyIndex_, subStep_ and clearedFlag_ carry over from run to run, so the stages have to come in
 * order and a finished one must leave the counters fit for the next.
 */
#include "game/TutorialScript.h"

#include <sstream>

namespace {

// The script measures the board in cells of this many points.
constexpr double kCell = 88.4;
// Taken off a place to get from the centre of a cell to its corner. Hole sizes are whole cells
// less a small margin: 3 x 88.4 = 265.2 becomes 259 or so.
constexpr double kHalfCell = 44.2;
constexpr double kCellAndHalf = 132.6;
constexpr double kTwoCells = 176.8;
constexpr double kSquareInHole = 86.4;
constexpr int kSquareZOrder = 90;
constexpr int kLowSquareZOrder = 50;

// Key numbers of the keyboard, left to right.
constexpr int kLeft = 1;
constexpr int kUp = 2;
constexpr int kRight = 3;

}  // namespace

// Builds one plan; a reshow that finds the finger ends it.
class TutorialScript::Builder {
public:
    // Keeps a reference, so the screen has to outlive the builder.
    explicit Builder(const Screen& screen) : screen_(screen) {}

    // Zero when the screen gives no place function.
    double X(int tag) const { return screen_.place ? screen_.place(tag).x : 0; }
    double Y(int tag) const { return screen_.place ? screen_.place(tag).y : 0; }
    double windowHeight() const { return screen_.windowHeight; }

    void add(Op op, int value = 0) {
        Step step(op);
        step.value = value;
        plan_.push_back(step);
    }
    void openForKeys() {
        add(Op::UnlockKeys);
        add(Op::HideGuide);
    }
    void close() {
        add(Op::LockKeys);
        add(Op::PauseTimers);
        add(Op::ShowGuide);
    }
    // False when the finger was there: it shows again and the run ends.
    bool reshow() {
        add(Op::Reshow);
        // The callers that get false return before they reset keyIndex_, so a half-entered word
        // goes on where it stood, and no second arrow or hole is added.
        return !screen_.fingerShown;
    }
    void keyFinger(int fromKey, int toKey) {
        Step step(Op::KeyFinger);
        step.fromKey = fromKey;
        step.toKey = toKey;
        plan_.push_back(step);
    }
    void fingerToKey(int key) {
        Step step(Op::FingerToKey);
        step.toKey = key;
        plan_.push_back(step);
    }
    void pieceFinger(double x, double y) {
        Step step(Op::PieceFinger);
        step.at = {static_cast<double>(static_cast<int>(x)), static_cast<double>(static_cast<int>(y))};
        plan_.push_back(step);
    }
    // The result refers to a step inside plan_. Set its flags before the next step is added, since
    // adding may move the steps.
    Step& arrow(int picture, Point anchor, double x, double y) {
        Step step(Op::Arrow);
        step.picture = picture;
        step.anchor = anchor;
        step.at = {x, y};
        plan_.push_back(step);
        return plan_.back();
    }
    // The hole's corner, truncated toward zero.
    Point hole(double x, double y, int width, int height) {
        Step step(Op::Hole);
        step.at = {static_cast<double>(static_cast<int>(x)), static_cast<double>(static_cast<int>(y))};
        step.width = width;
        step.height = height;
        plan_.push_back(step);
        // Callers place dark squares from this truncated corner, not from the raw x and y, so
        // squares and hole line up.
        return step.at;
    }
    void darkSquare(int tag, int zOrder, double x, double y, double size) {
        Step step(Op::DarkSquare);
        step.value = tag;
        step.zOrder = zOrder;
        step.at = {x, y};
        step.size = size;
        plan_.push_back(step);
    }
    void timed(Op op, double seconds) {
        Step step(op);
        step.seconds = seconds;
        plan_.push_back(step);
    }

    Plan take() { return std::move(plan_); }

private:
    const Screen& screen_;
    Plan plan_;
};

// Stage 0 reads TUT_MSG_8, stage 4 reads TUT_MSG_12.
std::string TutorialScript::textKey(int stage) { return "TUT_MSG_" + std::to_string(stage + 8); }

// Takes the key that was wanted, not the one pressed.
const char* TutorialScript::correctionForKey(int key) {
    switch (key) {
        case kLeft:
            return "SORRY_YOU_SHOULD_TAP_LEFT";
        case kUp:
            return "SORRY_YOU_SHOULD_TAP_UP";
        default:
            return "SORRY_YOU_SHOULD_TAP_RIGHT";
    }
}

std::string TutorialScript::arrowPicture(int picture) { return "htp_arw_0" + std::to_string(picture) + ".png"; }

// One line of text per step, showing the fields that its kind uses, such as "key finger 1>3". The
// switch has no default: a new Op without a case here gives an empty text.
std::string TutorialScript::describe(const Step& step) {
    std::ostringstream out;
    const auto at = [&out](const Point& point) { out << " at (" << point.x << "," << point.y << ")"; };
    switch (step.op) {
        case Op::UnlockKeys: out << "unlock keys"; break;
        case Op::LockKeys: out << "lock keys"; break;
        case Op::PauseTimers: out << "pause timers"; break;
        case Op::ShowGuide: out << "show guide"; break;
        case Op::HideGuide: out << "hide guide"; break;
        case Op::BoardTouches: out << "board touches " << (step.value ? "on" : "off"); break;
        case Op::TouchLockFor: out << "touch lock " << step.seconds; break;
        case Op::Reshow: out << "reshow"; break;
        case Op::KeyFinger: out << "key finger " << step.fromKey << ">" << step.toKey; break;
        case Op::FingerToKey: out << "finger to " << step.toKey; break;
        case Op::PieceFinger: out << "piece finger"; at(step.at); break;
        case Op::Arrow:
            out << "arrow " << step.picture << " anchor (" << step.anchor.x << "," << step.anchor.y << ")";
            at(step.at);
            if (step.plusArrowWidth) out << " +width";
            if (step.mirrored) out << " mirrored";
            if (step.upsideDown) out << " upside down";
            if (step.rotation != 0) out << " turned " << step.rotation;
            break;
        case Op::TurnArrowDown: out << "turn arrow down"; break;
        case Op::RemoveArrow: out << "remove arrow"; break;
        case Op::Remove: out << "remove " << step.value; break;
        case Op::Hole: out << "hole " << step.at.x << "," << step.at.y << " " << step.width << "x" << step.height; break;
        case Op::Band: out << "band"; break;
        case Op::ClearShade: out << "clear shade"; break;
        case Op::DarkSquare:
            out << "square " << step.value << " z" << step.zOrder;
            at(step.at);
            out << " size " << step.size;
            break;
        case Op::Highlight: out << "highlight"; break;
        case Op::SetCombo: out << "combo " << step.value; break;
        case Op::ItemTimer: out << "item timer " << step.seconds; break;
        case Op::ComboUpAfter: out << "combo up after " << step.seconds; break;
        case Op::HideConfirm: out << "hide confirm"; break;
        case Op::ShowConfirmAfter: out << "show confirm after " << step.seconds; break;
        case Op::Next: out << "next"; break;
        case Op::End: out << "end"; break;
    }
    return out.str();
}

// ---------------------------------------------------------------------------------------
// keys and taps

bool TutorialScript::expectedWord(int stage, Word& word) const {
    // Stage 6 asks for four words in turn, picked by subStep_: right-up-left, up-left-right, then
    // right-left-up twice. Stage 9 has words at sub-steps 0 and 2 only; at 1 and 3 it waits for a
    // tap, so this returns false and onKey gives back an untouched answer.
    switch (stage) {
        case 4:
            word = {1, 2, 3};
            return true;
        case 6:
            if (subStep_ == 0) word = {3, 2, 1};
            else if (subStep_ == 1) word = {2, 1, 3};
            else if (subStep_ <= 3) word = {3, 1, 2};
            else return false;
            return true;
        case 7:
            word = {2, 2, 2};
            return true;
        case 9:
            if (subStep_ != 0 && subStep_ != 2) return false;
            word = {3, 2, 1};
            return true;
        default:
            return false;
    }
}

TutorialScript::KeyAnswer TutorialScript::onKey(int stage, int key) {
    Word word;
    if (expectedWord(stage, word)) return inputKey(word, key);
    KeyAnswer answer;
    if (stage == 10) {
        // The selection of stage 10: left, then up, nothing cleared.
        const int expected = keyIndex_ == 0 ? kLeft : kUp;
        if (key != expected) {
            answer.correction = correctionForKey(expected);
            return answer;
        }
        // Left moves the finger on to up; up asks for the run. keyIndex_ is then 2, which
        // isTaskDone looks for at this stage.
        answer.apply = true;
        ++keyIndex_;
        if (expected == kLeft) answer.fingerTo = kUp;
        else answer.run = true;
    } else if (stage == kItemStage) {
        answer.correction = kTapMagicBomb;
    }
    return answer;
}

TutorialScript::KeyAnswer TutorialScript::inputKey(const Word& expected, int key) {
    KeyAnswer answer;
    // A word already complete waits for its run; a stray key must not read past it.
    if (keyIndex_ < 0 || keyIndex_ >= static_cast<int>(expected.size())) return answer;
    const int wanted = expected[keyIndex_];
    // A wrong key leaves keyIndex_ alone, so the same key is asked for again.
    if (key != wanted) {
        answer.correction = correctionForKey(wanted);
        return answer;
    }
    answer.apply = true;
    ++keyIndex_;
    // With {3, 2, 1}: key 3 sets the index to 1 and sends the finger to 2, key 2 sends it to 1,
    // and key 1 makes the index 3 and asks for the run.
    if (keyIndex_ > 2) answer.run = true;
    else answer.fingerTo = expected[keyIndex_];
    return answer;
}

TutorialScript::TapAnswer TutorialScript::onNormalPieceTapped(int stage) {
    TapAnswer answer;
    if (stage == 12) {
        // Set rather than counted up, so a second tap leaves it at the 1 that isTaskDone expects.
        keyIndex_ = 1;
        answer.run = true;
    } else if (stage == kItemStage) {
        answer.correction = kTapMagicBomb;
    }
    return answer;
}

// ---------------------------------------------------------------------------------------
// runs

TutorialScript::Plan TutorialScript::recoveryPlan() {
    Screen none;
    Builder plan(none);
    plan.add(Op::LockKeys);
    plan.add(Op::BoardTouches, 0);
    plan.add(Op::PauseTimers);
    return plan.take();
}

// Must agree with the input methods: three keys for a word, two for the selection, one for a tap.
// Stages without a task are never done and go to nextRun on each run.
bool TutorialScript::isTaskDone(int stage, const Screen& screen) const {
    switch (stage) {
        case 4:
        case 6:
        case 7:
            return keyIndex_ > 2;
        case 8:
            return clearedFlag_ == 1;
        case 9:
            return (subStep_ == 0 || subStep_ == 2) ? keyIndex_ > 2 : clearedFlag_ == 1;
        case 10:
            return keyIndex_ == 2;
        case 12:
            return keyIndex_ == 1;
        case kItemStage:
            // Also done when no item piece can appear, so that the player is not left waiting for
            // one.
            return keyIndex_ == 1 || !screen.itemPiecesCanAppear;
        default:
            return false;
    }
}

TutorialScript::Plan TutorialScript::run(int stage, const Screen& screen) {
    Builder plan(screen);
    if (isTaskDone(stage, screen)) doneRun(stage, plan);
    else nextRun(stage, plan);
    return plan.take();
}

// Opens a stage. For a task, input is opened first; then, except at the item stage, reshow checks
// for a finger still on the screen, and only a fresh opening adds the stage's markers and sets
// keyIndex_ to 0.
void TutorialScript::nextRun(int stage, Builder& plan) {
    switch (stage) {
        case 1:
            // With place 1 at x 100, the corner is 100 - 44.2 + 3 = 58.8, cut to 58. The hole
            // stays through stages 2 and 3, which only advance, and serves stage 4 as well.
            plan.hole(plan.X(1) - kHalfCell + 3, plan.Y(1) - kHalfCell + 3, 259, 86);
            plan.add(Op::Next);
            return;
        case 4:
            plan.openForKeys();
            if (!plan.reshow()) return;
            plan.arrow(1, {0, 0.5}, plan.X(1) - kHalfCell + 3, plan.Y(1) - kHalfCell + 3 + kCell);
            plan.add(Op::Band);
            keyIndex_ = 0;
            plan.keyFinger(kLeft, kLeft);
            return;
        case 5:
            plan.add(Op::ClearShade);
            plan.add(Op::Next);
            // Stage 4 ends with keyIndex_ at 3. Left so, stage 6 would count as done on its first
            // run.
            keyIndex_ = 0;
            subStep_ = 0;
            return;
        case 6: {
            plan.openForKeys();
            if (!plan.reshow()) return;
            Step& arrow = plan.arrow(1, {0, 0.5}, plan.X(1) - kHalfCell + 3, plan.Y(1) - kHalfCell + 3 + kCell);
            arrow.mirrored = true;
            arrow.plusArrowWidth = true;
            plan.hole(plan.X(1) - kHalfCell + 3, plan.Y(1) - kHalfCell + 3, 259, 86);
            plan.add(Op::Band);
            keyIndex_ = 0;
            plan.keyFinger(kLeft, kRight);
            return;
        }
        case 7:
            plan.openForKeys();
            if (!plan.reshow()) return;
            // No hole step: the two by two hole made at the end of stage 6 is still there.
            plan.add(Op::Band);
            keyIndex_ = 0;
            plan.keyFinger(kUp, kUp);
            return;
        case 8:
            // Only the board is opened here; the keys stay locked since the end of stage 7.
            plan.add(Op::BoardTouches, 1);
            plan.add(Op::HideGuide);
            if (!plan.reshow()) return;
            keyIndex_ = 0;
            plan.pieceFinger(plan.X(26), plan.Y(26) - 5 + 10);
            return;
        case 9: {
            plan.add(Op::UnlockKeys);
            plan.add(Op::SetCombo, 0);
            plan.add(Op::HideGuide);
            if (!plan.reshow()) return;
            Step& arrow = plan.arrow(2, {0.5, 0.5}, plan.X(43) + kTwoCells, plan.Y(43) + kTwoCells);
            arrow.mirrored = true;
            arrow.rotation = 90;
            const Point corner = plan.hole(plan.X(33) - kHalfCell + 3, plan.Y(33) - kHalfCell + 2, 260, 175);
            plan.add(Op::Band);
            // The hole spans three cells by two; the dark square covers the cell at its corner,
            // leaving five clear.
            plan.darkSquare(kFirstSquareTag, kSquareZOrder, corner.x, corner.y, kCell);
            keyIndex_ = 0;
            plan.keyFinger(kLeft, kRight);
            return;
        }
        case 10:
            plan.openForKeys();
            if (!plan.reshow()) return;
            plan.arrow(3, {0, 0.5}, plan.X(61) - kHalfCell + 3, plan.Y(61) - kHalfCell + 3 + kCell);
            plan.hole(plan.X(61) - kHalfCell + 3, plan.Y(61) - kHalfCell + 3, 172, 85);
            plan.add(Op::Band);
            keyIndex_ = 0;
            plan.keyFinger(kLeft, kLeft);
            return;
        case 11:
            plan.add(Op::ClearShade);
            plan.add(Op::Next);
            return;
        case 12:
            plan.add(Op::BoardTouches, 1);
            plan.timed(Op::TouchLockFor, 1.0);
            plan.add(Op::HideGuide);
            if (!plan.reshow()) return;
            keyIndex_ = 0;
            plan.add(Op::Highlight);
            return;
        case 13:
            plan.timed(Op::ItemTimer, 0.5);
            plan.add(Op::Next);
            return;
        case kItemStage:
            // Keys are unlocked too, though the task is a tap: onKey answers them with the
            // kTapMagicBomb message.
            plan.add(Op::UnlockKeys);
            plan.timed(Op::ItemTimer, 1.0);
            plan.add(Op::BoardTouches, 1);
            plan.add(Op::HideGuide);
            return;
        case kLastStage:
            plan.add(Op::End);
            return;
        default:
            // 0, 2, 3 and 15 only advance the guide; the stages past the last are never shown.
            if (stage >= 0 && stage < kLastStage) plan.add(Op::Next);
            return;
    }
}

// Closes a stage whose task is done: input off, timers paused, guide back, markers removed, and
// Next last. For stages 6 and 9 this waits for the last of their parts.
void TutorialScript::doneRun(int stage, Builder& plan) {
    switch (stage) {
        case 4:
            plan.close();
            plan.add(Op::Remove, kFingerTag);
            plan.add(Op::RemoveArrow);
            plan.add(Op::ClearShade);
            // Measured from the top edge: a window 960 high gives y 898, so the hole ends 12
            // points below the top.
            plan.hole(192, plan.windowHeight() - 62, 90, 50);
            plan.add(Op::Next);
            return;
        case 6:
            stage6Done(plan);
            return;
        case 7:
            keyIndex_ = 0;
            // Stage 8 is done when this is 1, so a 1 left over would finish it before the player
            // taps.
            clearedFlag_ = 0;
            plan.close();
            plan.add(Op::Remove, kFingerTag);
            plan.add(Op::ClearShade);
            // One cell below place 26: with Y at 400, 400 - 88.4 - 44.2 + 5 = 272.4, cut to 272.
            // Stage 8 opens no hole of its own and uses this one.
            plan.hole(plan.X(26) - kHalfCell + 3, plan.Y(26) - kCell - kHalfCell + 5, 86, 88);
            plan.add(Op::Next);
            return;
        case 8:
            keyIndex_ = 0;
            clearedFlag_ = 0;
            // No LockKeys here: stage 7 locked the keys when it closed and stage 8 leaves them so.
            plan.add(Op::BoardTouches, 0);
            plan.add(Op::PauseTimers);
            plan.add(Op::ShowGuide);
            plan.add(Op::Remove, kFingerTag);
            plan.add(Op::ClearShade);
            plan.add(Op::Next);
            return;
        case 9:
            stage9Done(plan);
            return;
        case 10:
            keyIndex_ = 0;
            plan.close();
            plan.add(Op::RemoveArrow);
            plan.add(Op::Remove, kFingerTag);
            plan.add(Op::Next);
            return;
        case 12:
            keyIndex_ = 0;
            plan.add(Op::BoardTouches, 0);
            plan.add(Op::PauseTimers);
            plan.add(Op::ShowGuide);
            plan.add(Op::Remove, kHighlightTag);
            plan.add(Op::Next);
            return;
        case kItemStage:
            itemStageDone(plan);
            return;
        default:
            return;
    }
}

void TutorialScript::stage6Done(Builder& plan) {
    // Counted up first, so each case prepares the word of the new sub-step; the keys stay unlocked
    // between words. The fourth word makes it 4 and falls to the default.
    ++subStep_;
    keyIndex_ = 0;
    switch (subStep_) {
        case 1: {
            plan.add(Op::RemoveArrow);
            Step& arrow =
                plan.arrow(1, {0, 0.5}, plan.X(11) - kHalfCell + 3 + kTwoCells, plan.Y(11) - kHalfCell + 3 + kTwoCells);
            arrow.rotation = 90;
            plan.add(Op::ClearShade);
            plan.hole(plan.X(2) - kHalfCell + 4, plan.Y(22) - kHalfCell + 4, 83, 257);
            plan.add(Op::Band);
            plan.fingerToKey(kUp);
            return;
        }
        case 2:
            plan.add(Op::TurnArrowDown);
            plan.fingerToKey(kRight);
            return;
        case 3: {
            plan.add(Op::RemoveArrow);
            plan.arrow(2, {0.5, 0.5}, plan.X(11) + kCell, plan.Y(11) + kCell);
            plan.add(Op::ClearShade);
            const Point corner = plan.hole(plan.X(11) - kHalfCell + 3, plan.Y(11) - kHalfCell + 2, 171, 175);
            plan.add(Op::Band);
            // Covers one cell of the two by two hole, so three stay clear.
            plan.darkSquare(kFirstSquareTag, kSquareZOrder, corner.x, corner.y, kCell);
            plan.fingerToKey(kRight);
            return;
        }
        default:
            plan.close();
            plan.add(Op::Remove, kFingerTag);
            plan.add(Op::Remove, kFirstSquareTag);
            plan.add(Op::RemoveArrow);
            plan.add(Op::ClearShade);
            plan.hole(plan.X(25) - kHalfCell + 3, plan.Y(25) - kHalfCell + 2, 171, 175);
            // Stage 9 counts with the same subStep_ and has to start from 0.
            subStep_ = 0;
            keyIndex_ = 0;
            plan.add(Op::Next);
            return;
    }
}

void TutorialScript::stage9Done(Builder& plan) {
    // Goes word, tap, word, tap: cases 1 and 3 lock the keys and open the board for the tap, case
    // 2 does the reverse, and the default ends the stage.
    ++subStep_;
    switch (subStep_) {
        case 1:
            keyIndex_ = 0;
            plan.add(Op::LockKeys);
            plan.add(Op::RemoveArrow);
            plan.add(Op::ClearShade);
            plan.add(Op::Remove, kFirstSquareTag);
            plan.hole(plan.X(33) - kHalfCell + 3 + kCell, plan.Y(33) - kHalfCell + 2, 83, 87);
            plan.add(Op::Band);
            plan.add(Op::Remove, kFingerTag);
            plan.pieceFinger(plan.X(33) + kCell, plan.Y(33) - 5 + 10);
            plan.add(Op::BoardTouches, 1);
            return;
        case 2: {
            // Otherwise the tap at sub-step 3 would count as done already.
            clearedFlag_ = 0;
            plan.add(Op::BoardTouches, 0);
            plan.add(Op::PauseTimers);
            plan.add(Op::UnlockKeys);
            Step& arrow = plan.arrow(2, {0.5, 0.5}, plan.X(43) + kTwoCells, plan.Y(43) + kCell);
            arrow.upsideDown = true;
            plan.add(Op::ClearShade);
            plan.add(Op::Remove, kFirstSquareTag);
            const Point corner = plan.hole(plan.X(43) + kHalfCell, plan.Y(43) + kHalfCell + 2, 257, 255);
            plan.add(Op::Band);
            // Three squares leave six cells of the three by three hole clear. From a corner at
            // (200, 300) they stand at (200, 384.4), (371.8, 296) and (369.8, 468.8).
            plan.darkSquare(kFirstSquareTag, kLowSquareZOrder, corner.x, corner.y + kCell - 4, kSquareInHole);
            plan.darkSquare(kFirstSquareTag + 1, kLowSquareZOrder, corner.x + kTwoCells - 5, corner.y - 4, kSquareInHole);
            plan.darkSquare(kFirstSquareTag + 2, kLowSquareZOrder, corner.x + kTwoCells - 7, corner.y + kTwoCells - 8,
                            kSquareInHole);
            plan.add(Op::Remove, kFingerTag);
            // The word goes on from where the key index stands.
            plan.keyFinger(kLeft, kRight);
            plan.add(Op::SetCombo, 0);
            plan.add(Op::HideGuide);
            // Added directly, since the plan is complete and the state of the finger changes
            // nothing in it.
            plan.add(Op::Reshow);
            return;
        }
        case 3:
            keyIndex_ = 0;
            plan.add(Op::LockKeys);
            plan.add(Op::RemoveArrow);
            plan.add(Op::ClearShade);
            for (int tag = kFirstSquareTag; tag < kFirstSquareTag + 3; ++tag) plan.add(Op::Remove, tag);
            // One cell right of place 34 and one below; the piece finger further down is moved the
            // same way.
            plan.hole(plan.X(34) - kHalfCell + 3 + kCell, plan.Y(34) - kCellAndHalf + 7, 83, 86);
            plan.add(Op::Band);
            plan.add(Op::Remove, kFingerTag);
            plan.pieceFinger(plan.X(34) + kCell, plan.Y(34) - 5 + 10 - kCell);
            plan.add(Op::BoardTouches, 1);
            return;
        default:
            clearedFlag_ = 0;
            plan.add(Op::LockKeys);
            plan.add(Op::BoardTouches, 0);
            plan.add(Op::PauseTimers);
            plan.add(Op::ShowGuide);
            plan.add(Op::Remove, kFingerTag);
            plan.add(Op::ClearShade);
            subStep_ = 0;
            keyIndex_ = 0;
            plan.add(Op::Next);
            return;
    }
}

void TutorialScript::itemStageDone(Builder& plan) {
    keyIndex_ = 0;
    plan.add(Op::BoardTouches, 0);
    plan.add(Op::LockKeys);
    plan.add(Op::PauseTimers);
    plan.add(Op::ShowGuide);
    plan.add(Op::SetCombo, 7);
    plan.timed(Op::ComboUpAfter, 1.0);
    plan.timed(Op::ShowConfirmAfter, 2.0);
    // Hides NEXT at once; the timed step before it brings the button back after 2 s.
    plan.add(Op::HideConfirm);
    plan.add(Op::Next);
}
