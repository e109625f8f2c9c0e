/*
 * Checks the tutorial's decisions as plain text, with no engine or screen. The script answers
 * keys, taps and other events, and its run returns a plan of steps; Walk carries out just those
 * steps that change the stage or the finger and writes all it performs into a string. The script
 * keeps the place in the current word, while Walk keeps the stage, the stage to return to after a
 * correction, and the finger. Because both carry state from one event to the next, the order of
 * events matters.
 */
#include "game/TutorialScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Op = TutorialScript::Op;

// A board whose cells are 100 points wide, column 0's centre at x 50 and row 0's at y 650,
// so every number of a plan can be checked by hand.
TutorialScript::Point placeOf(int tag) { return {50.0 + 100 * (tag % 10), 650.0 - 100 * (tag / 10)}; }

// The script with the guide's stage and the finger as the play screen keeps them.
class Walk {
public:
    // The plan of one run as text; the guide and the finger follow it.
    std::string perform(const TutorialScript::Plan& plan) {
        std::string text;
        for (const TutorialScript::Step& step : plan) {
            if (!text.empty()) text += "; ";
            text += TutorialScript::describe(step);
            // Only this step moves the stage, so a plan without it leaves the script waiting in
            // the same stage.
            if (step.op == Op::Next) ++stage;
            if (step.op == Op::KeyFinger || step.op == Op::PieceFinger) finger = true;
            if (step.op == Op::Remove && step.value == TutorialScript::kFingerTag) finger = false;
            // With a finger already out, the stage's arrow, hole and finger are still in place, so
            // the rest of the plan is dropped to avoid building them twice. Stage 4 shows both
            // sides: its first run goes on to the arrow, the run after a correction stops at
            // "reshow". The test comes after the text is added, so "reshow" itself is still
            // reported.
            if (step.op == Op::Reshow && finger) break;
        }
        return text;
    }
    std::string runScript() {
        std::string text;
        // NEXT on a correction first closes the screen again, then runs the interrupted stage. The
        // stage must be restored before the run below, which chooses its plan by it. An item used
        // during a correction takes the same path, which is why that row locks the keys twice.
        if (stage == TutorialScript::kCorrectionStage) {
            text = perform(TutorialScript::recoveryPlan()) + " / ";
            stage = saved;
        }
        // Built after the recovery plan so that it sees the finger as that plan left it. The 960
        // is the screen's height: the hole after stage 4's word stands at y 960 - 62 = 898.
        TutorialScript::Screen screen{placeOf, 960, finger, itemPieces};
        return text + perform(script.run(stage, screen));
    }
    void showCorrection(const char* text, std::string& out) {
        out = text;
        // Saved before the stage is overwritten. Keys and taps during a correction bring no second
        // one, so -1 is never saved here.
        saved = stage;
        stage = TutorialScript::kCorrectionStage;
    }
    // "next", "key N", "tap", "special", "item": what the event did, as text.
    std::string event(const std::string& name) {
        if (name == "next") return runScript();
        if (name == "special") {
            // The script must hear of the special before it runs, since the plan depends on it: in
            // stage 8 the same run then moves on instead of asking for the tap again.
            script.onSpecialFired();
            return runScript();
        }
        if (name == "item") {
            script.onItemUsed();
            return runScript();
        }
        std::string out;
        if (name == "tap") {
            // A tap has three outcomes: stage 14 corrects it, stage 12 runs the script, and stage
            // 8 does nothing because it waits for the special.
            const TutorialScript::TapAnswer answer = script.onNormalPieceTapped(stage);
            if (answer.correction) showCorrection(answer.correction, out);
            else out = answer.run ? runScript() : "nothing";
            return out;
        }
        // Any name not handled above is read as "key N"; the number starts after the four
        // characters of "key ".
        const TutorialScript::KeyAnswer answer = script.onKey(stage, std::stoi(name.substr(4)));
        if (answer.correction) {
            showCorrection(answer.correction, out);
            return out;
        }
        if (!answer.apply) return "ignored";
        out = "apply";
        // Zero means the answer itself moves no finger. In stage 4, key 1 gives "finger to 2", but
        // key 3 ends the word, so only the plan after the bar says what happens to the finger.
        if (answer.fingerTo) out += ", finger to " + std::to_string(answer.fingerTo);
        if (answer.run) out += " | " + runScript();
        return out;
    }

    TutorialScript script;
    int stage = 0;
    // Has a meaning only while a correction shows.
    int saved = 0;
    bool finger = false;
    bool itemPieces = true;
};

// One row of the walk. The stage is checked before the event is sent, and the result is compared
// as exact text, so the order of a plan's steps counts too.
struct Event {
    int stage;  // the guide's stage before the event
    const char* name;
    const char* result;
};

// The whole first game, with a wrong key in each guarded stage and a tap on a normal piece
// where one does nothing but correct.
const Event kWholeTutorial[] = {
    {0, "next", "next"},
    {1, "next", "hole 108,608 259x86; next"},
    {2, "next", "next"},
    {3, "key 1", "ignored"},
    {3, "next", "next"},
    {4, "next", "unlock keys; hide guide; reshow; arrow 1 anchor (0,0.5) at (108.8,697.2); band; key finger 1>1"},
    {4, "key 1", "apply, finger to 2"},
    {4, "key 3", "SORRY_YOU_SHOULD_TAP_UP"},
    {-1, "key 2", "ignored"},
    {-1, "next", "lock keys; board touches off; pause timers / unlock keys; hide guide; reshow"},
    {4, "key 2", "apply, finger to 3"},
    {4, "key 3", "apply | lock keys; pause timers; show guide; remove 2002; remove arrow; clear shade; "
                 "hole 192,898 90x50; next"},
    {5, "next", "clear shade; next"},
    {6, "next", "unlock keys; hide guide; reshow; arrow 1 anchor (0,0.5) at (108.8,697.2) +width mirrored; "
                "hole 108,608 259x86; band; key finger 1>3"},
    {6, "key 1", "SORRY_YOU_SHOULD_TAP_RIGHT"},
    {-1, "next", "lock keys; board touches off; pause timers / unlock keys; hide guide; reshow"},
    {6, "key 3", "apply, finger to 2"},
    {6, "key 2", "apply, finger to 1"},
    {6, "key 1", "apply | remove arrow; arrow 1 anchor (0,0.5) at (285.6,685.6) turned 90; clear shade; "
                 "hole 209,409 83x257; band; finger to 2"},
    {6, "key 2", "apply, finger to 1"},
    {6, "key 1", "apply, finger to 3"},
    {6, "key 3", "apply | turn arrow down; finger to 3"},
    {6, "key 3", "apply, finger to 1"},
    {6, "key 1", "apply, finger to 2"},
    {6, "key 2", "apply | remove arrow; arrow 2 anchor (0.5,0.5) at (238.4,638.4); clear shade; "
                 "hole 108,507 171x175; band; square 2003 z90 at (108,507) size 88.4; finger to 3"},
    {6, "key 3", "apply, finger to 1"},
    {6, "key 1", "apply, finger to 2"},
    {6, "key 2", "apply | lock keys; pause timers; show guide; remove 2002; remove 2003; remove arrow; "
                 "clear shade; hole 508,407 171x175; next"},
    {7, "next", "unlock keys; hide guide; reshow; band; key finger 2>2"},
    {7, "key 3", "SORRY_YOU_SHOULD_TAP_UP"},
    {-1, "next", "lock keys; board touches off; pause timers / unlock keys; hide guide; reshow"},
    {7, "key 2", "apply, finger to 2"},
    {7, "key 2", "apply, finger to 2"},
    {7, "key 2", "apply | lock keys; pause timers; show guide; remove 2002; clear shade; hole 608,322 86x88; next"},
    {8, "next", "board touches on; hide guide; reshow; piece finger at (650,455)"},
    {8, "key 1", "ignored"},
    {8, "tap", "nothing"},
    {8, "special", "board touches off; pause timers; show guide; remove 2002; clear shade; next"},
    {9, "next", "unlock keys; combo 0; hide guide; reshow; arrow 2 anchor (0.5,0.5) at (526.8,426.8) mirrored "
                "turned 90; hole 308,307 260x175; band; square 2003 z90 at (308,307) size 88.4; key finger 1>3"},
    {9, "key 2", "SORRY_YOU_SHOULD_TAP_RIGHT"},
    {-1, "next", "lock keys; board touches off; pause timers / unlock keys; combo 0; hide guide; reshow"},
    {9, "key 3", "apply, finger to 2"},
    {9, "key 2", "apply, finger to 1"},
    {9, "key 1", "apply | lock keys; remove arrow; clear shade; remove 2003; hole 397,307 83x87; band; "
                 "remove 2002; piece finger at (438,355); board touches on"},
    {9, "key 3", "ignored"},
    {9, "tap", "nothing"},
    {9, "special", "board touches off; pause timers; unlock keys; arrow 2 anchor (0.5,0.5) at (526.8,338.4) "
                   "upside down; clear shade; remove 2003; hole 394,296 257x255; band; "
                   "square 2003 z50 at (394,380.4) size 86.4; square 2004 z50 at (565.8,292) size 86.4; "
                   "square 2005 z50 at (563.8,464.8) size 86.4; remove 2002; key finger 1>3; combo 0; "
                   "hide guide; reshow"},
    {9, "key 1", "SORRY_YOU_SHOULD_TAP_RIGHT"},
    {-1, "next", "lock keys; board touches off; pause timers / unlock keys; combo 0; hide guide; reshow"},
    {9, "key 3", "apply, finger to 2"},
    {9, "key 2", "apply, finger to 1"},
    {9, "key 1", "apply | lock keys; remove arrow; clear shade; remove 2003; remove 2004; remove 2005; "
                 "hole 497,224 83x86; band; remove 2002; piece finger at (538,266); board touches on"},
    {9, "special", "lock keys; board touches off; pause timers; show guide; remove 2002; clear shade; next"},
    {10, "next", "unlock keys; hide guide; reshow; arrow 3 anchor (0,0.5) at (108.8,97.2); hole 108,8 172x85; "
                 "band; key finger 1>1"},
    {10, "key 2", "SORRY_YOU_SHOULD_TAP_LEFT"},
    {-1, "next", "lock keys; board touches off; pause timers / unlock keys; hide guide; reshow"},
    {10, "key 1", "apply, finger to 2"},
    {10, "key 3", "SORRY_YOU_SHOULD_TAP_UP"},
    {-1, "next", "lock keys; board touches off; pause timers / unlock keys; hide guide; reshow"},
    {10, "key 2", "apply | lock keys; pause timers; show guide; remove arrow; remove 2002; next"},
    {11, "next", "clear shade; next"},
    {12, "next", "board touches on; touch lock 1; hide guide; reshow; highlight"},
    {12, "key 1", "ignored"},
    {12, "tap", "board touches off; pause timers; show guide; remove 2001; next"},
    {13, "next", "item timer 0.5; next"},
    {14, "next", "unlock keys; item timer 1; board touches on; hide guide"},
    {14, "key 2", "PLEASE_TAP_MAGIC_BOMB"},
    {-1, "next", "lock keys; board touches off; pause timers / unlock keys; item timer 1; board touches on; hide guide"},
    {14, "tap", "PLEASE_TAP_MAGIC_BOMB"},
    {-1, "tap", "nothing"},
    // An item used while the correction shows still completes the stage.
    {-1, "item", "lock keys; board touches off; pause timers / board touches off; lock keys; pause timers; "
                 "show guide; combo 7; combo up after 1; show confirm after 2; hide confirm; next"},
    {15, "next", "next"},
    {16, "key 1", "ignored"},
    {16, "next", "end"},
};

TEST(TutorialScriptTest, WalksAllSeventeenStagesWithTheKeysAndTapsEachAsks) {
    Walk walk;
    int row = 0;
    for (const Event& event : kWholeTutorial) {
        // Stops at the first wrong stage, since the rows after it would all start from the wrong
        // place. A wrong text alone lets the walk continue.
        ASSERT_EQ(walk.stage, event.stage) << "row " << row;
        EXPECT_EQ(walk.event(event.name), event.result) << "row " << row << ", stage " << event.stage;
        ++row;
    }
    EXPECT_EQ(walk.stage, TutorialScript::kLastStage) << "nothing beyond the last stage";
}

TEST(TutorialScriptTest, AWrongKeyKeepsThePlaceInTheWordAndAppliesNothing) {
    struct Case {
        int stage;
        std::vector<int> typed;
        int wrong;
        const char* correction;
    };
    // The correction names the key that was due, not the one pressed. In stage 4 the word is 1, 2,
    // 3, so after 1 and 2 a second 1 is answered with "RIGHT", the direction of key 3. Stage 14
    // has no word and gives its one message.
    const Case cases[] = {
        {4, {}, 2, "SORRY_YOU_SHOULD_TAP_LEFT"},     {4, {1, 2}, 1, "SORRY_YOU_SHOULD_TAP_RIGHT"},
        {6, {3}, 3, "SORRY_YOU_SHOULD_TAP_UP"},      {7, {2, 2}, 1, "SORRY_YOU_SHOULD_TAP_UP"},
        {9, {3, 2}, 3, "SORRY_YOU_SHOULD_TAP_LEFT"}, {10, {}, 3, "SORRY_YOU_SHOULD_TAP_LEFT"},
        {10, {1}, 1, "SORRY_YOU_SHOULD_TAP_UP"},     {14, {}, 1, "PLEASE_TAP_MAGIC_BOMB"},
    };
    for (const Case& c : cases) {
        TutorialScript script;
        for (int key : c.typed) ASSERT_TRUE(script.onKey(c.stage, key).apply);
        const TutorialScript::KeyAnswer answer = script.onKey(c.stage, c.wrong);
        EXPECT_FALSE(answer.apply) << "stage " << c.stage;
        EXPECT_FALSE(answer.run) << "stage " << c.stage;
        ASSERT_NE(answer.correction, nullptr) << "stage " << c.stage;
        EXPECT_STREQ(answer.correction, c.correction) << "stage " << c.stage;
        // After 1, 2 and a wrong 1 the index is still 2, so the player goes on with the third key
        // and does not start the word again.
        EXPECT_EQ(script.keyIndex(), static_cast<int>(c.typed.size())) << "stage " << c.stage;
    }
}

TEST(TutorialScriptTest, KeysOutsideTheWordStagesAreIgnored) {
    TutorialScript script;
    // These are the stages other than 4, 6, 7, 9, 10 and 14, with the correction stage and 17, one
    // past the last. One script takes all 39 keys, so a single counted key would show in the index
    // below.
    for (int stage : {TutorialScript::kCorrectionStage, 0, 1, 2, 3, 5, 8, 11, 12, 13, 15, 16, 17}) {
        for (int key = 1; key <= 3; ++key) {
            const TutorialScript::KeyAnswer answer = script.onKey(stage, key);
            EXPECT_FALSE(answer.apply || answer.run || answer.correction) << "stage " << stage << " key " << key;
        }
    }
    EXPECT_EQ(script.keyIndex(), 0);
}

TEST(TutorialScriptTest, AWordAlreadyCompleteTakesNoFurtherKey) {
    TutorialScript script;
    // The script is not run after the last key, so the word stays complete. Key 1 is the telling
    // choice for the next press: it would be accepted if the index had gone back to 0.
    for (int key : {1, 2, 3}) script.onKey(4, key);
    const TutorialScript::KeyAnswer answer = script.onKey(4, 1);
    EXPECT_FALSE(answer.apply || answer.run || answer.correction);
    EXPECT_EQ(script.keyIndex(), 3);
}

TEST(TutorialScriptTest, WithoutAnItemPieceTheItemStageEndsOnNext) {
    Walk walk;
    walk.itemPieces = false;
    walk.stage = TutorialScript::kItemStage;
    // With no item piece to wait for, NEXT gives at once the plan that using the item gives
    // otherwise; waiting would leave the player stuck in this stage.
    EXPECT_EQ(walk.event("next"), "board touches off; lock keys; pause timers; show guide; combo 7; "
                                  "combo up after 1; show confirm after 2; hide confirm; next");
    EXPECT_EQ(walk.event("next"), "next");
    EXPECT_EQ(walk.event("next"), "end");
}

TEST(TutorialScriptTest, ASpecialFiredWhileAnotherTaskWaitsRunsTheStagesNextRowAgain) {
    Walk walk;
    walk.stage = 12;
    walk.event("next");
    // A special means nothing to this stage, so the script repeats the plan of its NEXT. No finger
    // is out, so "reshow" does not cut it short and the highlight step comes a second time;
    // whoever performs it must allow for that.
    EXPECT_EQ(walk.event("special"), "board touches on; touch lock 1; hide guide; reshow; highlight");
    EXPECT_EQ(walk.stage, 12);
    EXPECT_EQ(walk.event("tap"), "board touches off; pause timers; show guide; remove 2001; next");
}

TEST(TutorialScriptTest, EachStageShowsItsOwnText) {
    // The key's number is the stage plus 8: stage 9 gives 17 and the last stage, 16, gives 24.
    EXPECT_EQ(TutorialScript::textKey(0), "TUT_MSG_8");
    EXPECT_EQ(TutorialScript::textKey(9), "TUT_MSG_17");
    EXPECT_EQ(TutorialScript::textKey(TutorialScript::kLastStage), "TUT_MSG_24");
    EXPECT_EQ(TutorialScript::arrowPicture(2), "htp_arw_02.png");
}

}  // namespace
