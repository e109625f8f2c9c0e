#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/CoreTestSettings.h"
#include "core/UserInfo.h"
#include "engine/base/String.h"

namespace {

using core_testing::CoreTestSettings;

// The order is part of the contract with storedStart, which reads the keys by index from year down
// to second.
const char* const kHeartKeys[] = {"lastHeartUpdateYear", "lastHeartUpdateMon", "lastHeartUpdateDay",
                                  "lastHeartUpdateHour", "lastHeartUpdateMin", "lastHeartUpdateSec"};

// Gives each test a fresh UserInfo on top of its own settings, with the timer stopped until
// startAt is called.
class HeartTimerTest : public ::testing::Test {
protected:
    // The pointer is fetched after the reset. A test that resets the profile again must fetch it
    // again too, as the login test does.
    void SetUp() override {
        UserInfo::resetForTesting();
        info_ = UserInfo::sharedInfo();
    }
    void TearDown() override { UserInfo::resetForTesting(); }

    // Starts the timer at `time` with `hearts` held.
    void startAt(const char* time, int hearts) {
        // The clock comes first because the start is taken from the current time, not passed in.
        CoreTestSettings::setNow(time);
        info_->setLife(hearts);
        info_->setUpdateHeartBeginTime();
    }

    // The start as UserInfo holds it in memory; storedStart gives the same text from the file, so
    // the two can be compared.
    std::string start() const { return CoreTestSettings::text(info_->getHeartBeginTime()); }

    // The start as the store holds it, read by a second reader of the file.
    std::string storedStart() const {
        // A separate store object on the same path sees only what has reached the file, so a start
        // changed in memory but not written fails the comparison.
        engine::KeyValueStore file(settings_.storePath());
        std::tm fields{};
        // The numbers go into std::tm unchanged, so they are kept in its own counting: 2024 is 124
        // and May is 4. A missing key gives -1, which cannot pass for a stored field.
        fields.tm_year = file.getInt(kHeartKeys[0], -1);
        fields.tm_mon = file.getInt(kHeartKeys[1], -1);
        fields.tm_mday = file.getInt(kHeartKeys[2], -1);
        fields.tm_hour = file.getInt(kHeartKeys[3], -1);
        fields.tm_min = file.getInt(kHeartKeys[4], -1);
        fields.tm_sec = file.getInt(kHeartKeys[5], -1);
        return CoreTestSettings::text(fields);
    }

    // A stopped timer is kept as six zeros, not as missing keys. The fallback of -1 keeps an
    // absent key from reading as a stored zero.
    void expectStoppedAndStoredAsZeros() const {
        EXPECT_TRUE(info_->isHeartBeginTimeNotSet());
        engine::KeyValueStore file(settings_.storePath());
        for (const char* key : kHeartKeys) {
            EXPECT_TRUE(file.hasKey(key)) << key;
            EXPECT_EQ(file.getInt(key, -1), 0) << key;
        }
    }

    // Not const for a reason: comparing can itself restart the timer when the clock stands before
    // the start, so calling this may change the start and the file.
    std::string elapsed() { return info_->heartBeginTimeCompareCurrent()->getString(); }

    // As a member it is built before SetUp and destroyed after TearDown, so both profile resets
    // happen while the test's settings are in place.
    CoreTestSettings settings_;
    UserInfo* info_ = nullptr;
};

TEST_F(HeartTimerTest, StartsNowAndStoresTheSixFields) {
    EXPECT_TRUE(info_->isHeartBeginTimeNotSet());
    startAt("2024-05-10 10:00:00", 2);
    EXPECT_FALSE(info_->isHeartBeginTimeNotSet());
    EXPECT_EQ(start(), "2024-05-10 10:00:00");
    EXPECT_EQ(storedStart(), "2024-05-10 10:00:00");
}

TEST_F(HeartTimerTest, ElapsedIsWholeSecondsSinceTheStartOrErrorWhenStopped) {
    EXPECT_EQ(elapsed(), "error");
    startAt("2024-05-10 10:00:00", 2);
    EXPECT_EQ(elapsed(), "0");
    // 44 minutes and 59 seconds are 44 * 60 + 59 = 2699 seconds.
    CoreTestSettings::setNow("2024-05-10 10:44:59");
    EXPECT_EQ(elapsed(), "2699");
    // Whole days count as well: two days are 2 * 86400 = 172800 seconds, so the result does not
    // start over at midnight.
    CoreTestSettings::setNow("2024-05-12 10:00:00");
    EXPECT_EQ(elapsed(), "172800");
}

TEST_F(HeartTimerTest, HeartsDueAreAddedAndTheRestCarriesOver) {
    // Starting the count of added hearts at 1 shows that catching up adds to it instead of
    // replacing it.
    info_->saveExtraTimeLife(1);
    startAt("2024-05-10 10:00:00", 2);
    // 2699 seconds hold two full periods of 900 with 899 left. Hearts go from 2 to 4, the added
    // count from 1 to 3, and the start moves by 1800 seconds to 10:30:00, which keeps the 899
    // seconds for the next heart.
    CoreTestSettings::setNow("2024-05-10 10:44:59");
    info_->updateTimeHeart();
    EXPECT_EQ(info_->getLife(), 4);
    EXPECT_EQ(info_->getExtraTimeLife(), 3);
    EXPECT_EQ(start(), "2024-05-10 10:30:00");
    EXPECT_EQ(storedStart(), "2024-05-10 10:30:00");
    // 899 seconds into the next period: nothing yet, and nothing changes.
    info_->updateTimeHeart();
    EXPECT_EQ(info_->getLife(), 4);
    EXPECT_EQ(info_->getExtraTimeLife(), 3);
    EXPECT_EQ(start(), "2024-05-10 10:30:00");
    // One second more completes the period begun at 10:30:00, so exactly one heart falls due at
    // 900 seconds, not after them.
    CoreTestSettings::setNow("2024-05-10 10:45:00");
    info_->updateTimeHeart();
    EXPECT_EQ(info_->getLife(), 5);
    EXPECT_EQ(info_->getExtraTimeLife(), 4);
    EXPECT_EQ(start(), "2024-05-10 10:45:00");
}

TEST_F(HeartTimerTest, HeartsStopAtFiveAndTheNextCallStopsTheTimer) {
    startAt("2024-05-10 10:00:00", 3);
    // An hour holds four periods, but with 3 hearts only two fit below the limit of five. The
    // start moves by those two alone, to 10:30:00, and the timer still counts as running.
    CoreTestSettings::setNow("2024-05-10 11:00:00");
    info_->updateTimeHeart();
    EXPECT_EQ(info_->getLife(), 5);
    EXPECT_EQ(info_->getExtraTimeLife(), 2);
    EXPECT_EQ(start(), "2024-05-10 10:30:00");
    EXPECT_FALSE(info_->isHeartBeginTimeNotSet());
    // This call finds five hearts already held, and only now is the timer stopped. Code that asks
    // right after the last heart was added still sees a start time.
    info_->updateTimeHeart();
    EXPECT_EQ(info_->getLife(), 5);
    EXPECT_EQ(info_->getExtraTimeLife(), 2);
    expectStoppedAndStoredAsZeros();
}

TEST_F(HeartTimerTest, FiveHeartsStopTheTimerAtOnce) {
    startAt("2024-05-10 10:00:00", 5);
    // Two hours would be worth eight hearts, but a full stock earns none and the added count stays
    // 0.
    CoreTestSettings::setNow("2024-05-10 12:00:00");
    info_->updateTimeHeart();
    EXPECT_EQ(info_->getLife(), 5);
    EXPECT_EQ(info_->getExtraTimeLife(), 0);
    expectStoppedAndStoredAsZeros();
}

TEST_F(HeartTimerTest, StoppedTimerAddsNothing) {
    // One heart leaves room for more, so it is the stopped timer alone that keeps hearts from
    // being added.
    info_->setLife(1);
    CoreTestSettings::setNow("2024-05-10 12:00:00");
    info_->updateTimeHeart();
    EXPECT_EQ(info_->getLife(), 1);
    EXPECT_EQ(info_->getExtraTimeLife(), 0);
    EXPECT_TRUE(info_->isHeartBeginTimeNotSet());
}

TEST_F(HeartTimerTest, ClockSetBackBehindTheStartRestartsTheTimerNow) {
    startAt("2024-05-10 10:00:00", 2);
    CoreTestSettings::setNow("2024-05-10 09:00:00");
    // The comparison does not return a negative number: it moves the start to the current time,
    // stores it and reports 0. The next two checks depend on this call having been made.
    EXPECT_EQ(elapsed(), "0");
    EXPECT_EQ(start(), "2024-05-10 09:00:00");
    EXPECT_EQ(storedStart(), "2024-05-10 09:00:00");
    // No heart is taken away, and the new period runs from there.
    info_->updateTimeHeart();
    EXPECT_EQ(info_->getLife(), 2);
    // 900 seconds after the new start, though still before the old one at 10:00:00, the heart
    // falls due.
    CoreTestSettings::setNow("2024-05-10 09:15:00");
    info_->updateTimeHeart();
    EXPECT_EQ(info_->getLife(), 3);
}

TEST_F(HeartTimerTest, StopStoresSixZeros) {
    startAt("2024-05-10 10:00:00", 2);
    // Stopping by hand leaves the same state as catching up with five hearts, and the elapsed time
    // reads "error" just as for a timer that never ran.
    info_->resetUpdateHeartBeginTime();
    expectStoppedAndStoredAsZeros();
    EXPECT_EQ(elapsed(), "error");
}

// One move of the start by a signed number of seconds, and the date and time it must give.
struct AdjustCase {
    const char* start;
    long seconds;
    const char* expected;
};

TEST_F(HeartTimerTest, AdjustingMovesTheStartAndNormalisesIt) {
    // The moves cross a minute, hour, day, month and year, and the end of February with and
    // without a leap day. The two longest exceed a 32-bit int. 100 * 365 days is 3153600000
    // seconds, and since 24 leap days fall in that span (2100 has none), the result is 24 days
    // short of the same date, April 16.
    const AdjustCase cases[] = {
        {"2024-05-10 10:00:00", 61, "2024-05-10 10:01:01"},
        {"2024-05-10 10:00:00", -1, "2024-05-10 09:59:59"},
        {"2024-05-10 10:00:00", 3600, "2024-05-10 11:00:00"},
        {"2024-01-01 00:30:00", -3600, "2023-12-31 23:30:00"},
        {"2024-02-28 23:59:30", 60, "2024-02-29 00:00:30"},
        {"2023-02-28 23:59:30", 60, "2023-03-01 00:00:30"},
        {"2024-12-31 23:00:00", 86400 * 2, "2025-01-02 23:00:00"},
        {"2024-05-10 10:00:00", 0, "2024-05-10 10:00:00"},
        // Beyond what the seconds field alone could take.
        {"2024-05-10 10:00:00", 100L * 365 * 86400, "2124-04-16 10:00:00"},
        {"2024-05-10 10:00:00", -3000000000L, "1929-04-17 04:40:00"},
    };
    for (const AdjustCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " + " << c.seconds);
        // Starting anew in each round keeps one case's move from adding to the next.
        startAt(c.start, 2);
        info_->adjustUpdateHeartBeginTime(c.seconds);
        EXPECT_EQ(start(), c.expected);
        EXPECT_EQ(storedStart(), c.expected);
    }
}

// Moves beyond what the calendar fields hold, or whose sum with the start would overflow,
// leave the start where it was.
TEST_F(HeartTimerTest, AdjustingFarBeyondTheCalendarLeavesTheStart) {
    const long kGuard = 10000000L * 86400;
    for (long seconds : {kGuard + 1, -kGuard - 1, LONG_MAX, LONG_MIN}) {
        SCOPED_TRACE(seconds);
        startAt("2024-05-10 10:00:00", 2);
        info_->adjustUpdateHeartBeginTime(seconds);
        EXPECT_EQ(start(), "2024-05-10 10:00:00");
        EXPECT_EQ(storedStart(), "2024-05-10 10:00:00");
    }
    // A stored offset at the end of the range: the change since it is no number a long holds.
    startAt("2024-05-10 10:00:00", 2);
    info_->setSysLocalTimeInterval(LONG_MIN);
    info_->checkTimeCheatingWithServerTime("2024-05-10 09:00:00");
    EXPECT_EQ(start(), "2024-05-10 10:00:00");
    EXPECT_EQ(info_->getSysLocalTimeInterval(), 3600);
}

// Stored start fields that name no time count as a stopped timer: no hearts out of them.
TEST_F(HeartTimerTest, AStoredStartThatDoesNotConvertIsAStoppedTimer) {
    const int damaged[6] = {INT_MAX, INT_MAX, 1, 0, 0, 0};
    for (int i = 0; i < 6; ++i) settings_.store().setInt(kHeartKeys[i], damaged[i]);
    UserInfo::resetForTesting();  // read back from the store
    info_ = UserInfo::sharedInfo();
    info_->setLife(1);
    CoreTestSettings::setNow("2024-05-10 12:00:00");
    EXPECT_EQ(elapsed(), "error");
    info_->updateTimeHeart();
    EXPECT_EQ(info_->getLife(), 1);
    EXPECT_EQ(info_->getExtraTimeLife(), 0);
}

TEST_F(HeartTimerTest, AdjustingAStoppedTimerDoesNothing) {
    info_->adjustUpdateHeartBeginTime(3600);
    EXPECT_TRUE(info_->isHeartBeginTimeNotSet());
    // The missing key shows that nothing was written. Stored zeros would also read as stopped, but
    // would mean the call had touched the file.
    EXPECT_FALSE(settings_.store().hasKey(kHeartKeys[0]));
}

// --- clock correction ---

TEST_F(HeartTimerTest, FirstCorrectionMovesTheStartByTheOffset) {
    // No offset is stored yet, so it counts as 0 and the whole difference is applied.
    startAt("2024-05-10 10:00:00", 2);
    info_->checkTimeCheatingWithServerTime("2024-05-10 09:00:00");  // the server is an hour behind
    EXPECT_EQ(start(), "2024-05-10 11:00:00");
    EXPECT_EQ(storedStart(), "2024-05-10 11:00:00");
    // The offset is device time minus server time: 10:00 less 09:00 is 3600 seconds, positive when
    // the device is ahead.
    EXPECT_EQ(info_->getSysLocalTimeInterval(), 3600);
    // The flag records that an offset has been stored, which the value alone cannot tell, since 0
    // is a valid offset.
    EXPECT_TRUE(settings_.store().getBool("KEYISSYSLOCALTIMEINTERVALSET"));
}

TEST_F(HeartTimerTest, ClockMovedForwardEarnsNothing) {
    startAt("2024-05-10 10:00:00", 2);
    // An offset already on record: from here on a correction moves the start only by the
    // difference between the new offset and this one.
    info_->setSysLocalTimeInterval(60);
    CoreTestSettings::setNow("2024-05-10 10:10:00");
    info_->checkTimeCheatingWithServerTime("2024-05-10 10:09:00");  // offset still 60
    EXPECT_EQ(start(), "2024-05-10 10:00:00");

    // The device clock jumps two hours ahead; the server's does not.
    CoreTestSettings::setNow("2024-05-10 12:20:00");
    info_->checkTimeCheatingWithServerTime("2024-05-10 10:19:00");
    // 12:20:00 less 10:19:00 is 7260 seconds. Less the 60 stored before, the clock jumped by 7200,
    // so the start moves from 10:00:00 to 12:00:00.
    EXPECT_EQ(info_->getSysLocalTimeInterval(), 7260);
    EXPECT_EQ(start(), "2024-05-10 12:00:00");
    // The corrected start leaves 1200 seconds: one heart, with 300 seconds carried over. Without
    // the correction the same call would have seen 2 hours and 20 minutes.
    info_->updateTimeHeart();
    EXPECT_EQ(info_->getLife(), 3);  // the 20 minutes really waited, no more
    EXPECT_EQ(start(), "2024-05-10 12:15:00");
}

TEST_F(HeartTimerTest, CorrectionIsSkippedWithFullHeartsOrAStoppedTimer) {
    // 100 differs from the 3600 that either call below would yield, so an offset that was wrongly
    // stored would show.
    info_->setSysLocalTimeInterval(100);
    CoreTestSettings::setNow("2024-05-10 10:00:00");
    info_->setLife(2);
    info_->checkTimeCheatingWithServerTime("2024-05-10 09:00:00");  // stopped
    EXPECT_TRUE(info_->isHeartBeginTimeNotSet());
    EXPECT_EQ(info_->getSysLocalTimeInterval(), 100);
    EXPECT_FALSE(settings_.store().hasKey("KEYISSYSLOCALTIMEINTERVALSET"));

    startAt("2024-05-10 10:00:00", 5);
    info_->checkTimeCheatingWithServerTime("2024-05-10 09:00:00");  // more than 4 hearts
    EXPECT_EQ(start(), "2024-05-10 10:00:00");
    EXPECT_EQ(info_->getSysLocalTimeInterval(), 100);
    EXPECT_FALSE(settings_.store().hasKey("KEYISSYSLOCALTIMEINTERVALSET"));
}

TEST_F(HeartTimerTest, ServerTimeThatDoesNotReadAsOneChangesNothing) {
    // Missing and empty text, incomplete or differently laid out times, trailing text, and a month
    // and an hour out of range. Just one layout is accepted, with the whole text used up.
    const char* const texts[] = {nullptr,
                                 "",
                                 "garbage",
                                 "2024-05-10",
                                 "2024-05-10 09:00",
                                 "2024-05-10T09:00:00",
                                 "2024-05-10 09:00:00 trailing",
                                 "2024-13-10 09:00:00",
                                 "2024-05-10 25:00:00",
                                 "10/05/2024 09:00:00"};
    // The timer runs and there is room for hearts, so nothing but the text can be the reason for
    // skipping the correction.
    startAt("2024-05-10 10:00:00", 2);
    info_->setSysLocalTimeInterval(5);
    for (const char* text : texts) {
        SCOPED_TRACE(text ? text : "(null)");
        info_->checkTimeCheatingWithServerTime(text);
        EXPECT_EQ(start(), "2024-05-10 10:00:00");
        EXPECT_EQ(info_->getSysLocalTimeInterval(), 5);
        EXPECT_FALSE(settings_.store().hasKey("KEYISSYSLOCALTIMEINTERVALSET"));
    }
}

// A server clock decades away gives an offset beyond an int's seconds; it is still kept
// and applied exactly, never wrapped round.
TEST_F(HeartTimerTest, FarServerTimeIsAppliedAndStoredWithoutWrapping) {
    startAt("2024-05-10 10:00:00", 2);
    info_->checkTimeCheatingWithServerTime("2100-05-10 10:00:00");
    // 76 years hold 18 leap days here, so the offset is -27758 days, or -2398291200 seconds, below
    // what a 32-bit int can hold. Going back as many days from 2024 crosses 19 leap days, which is
    // why the start lands on May 11 and not May 10 of 1948.
    long offset = static_cast<long>(CoreTestSettings::at("2024-05-10 10:00:00") -
                                    CoreTestSettings::at("2100-05-10 10:00:00"));
    EXPECT_EQ(info_->getSysLocalTimeInterval(), offset);
    EXPECT_EQ(start(), "1948-05-11 10:00:00");
    // Back to a sane server: the start moves back by the same amount.
    info_->checkTimeCheatingWithServerTime("2024-05-10 10:00:00");
    EXPECT_EQ(info_->getSysLocalTimeInterval(), 0);
    EXPECT_EQ(start(), "2024-05-10 10:00:00");
}

// Across the spring change of a zone with daylight saving the start moves by the seconds
// given, as the elapsed time counts them, not by the wall clock's hours.
TEST_F(HeartTimerTest, AdjustingAcrossADaylightSavingChangeMovesByRealSeconds) {
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);  // Central Europe, no zone files needed
    ::tzset();
    // On 2024-03-31 the clocks go from 02:00 to 03:00, so 86400 seconds after 10:00 it is 11:00,
    // and an hour after 01:30 it is 03:30. On 2024-10-27 they go back an hour, so the same 86400
    // seconds end at 09:00.
    const AdjustCase cases[] = {
        {"2024-03-30 10:00:00", 86400, "2024-03-31 11:00:00"},
        {"2024-03-31 11:00:00", -86400, "2024-03-30 10:00:00"},
        {"2024-10-26 10:00:00", 86400, "2024-10-27 09:00:00"},
        {"2024-03-31 01:30:00", 3600, "2024-03-31 03:30:00"},
    };
    for (const AdjustCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " + " << c.seconds);
        startAt(c.start, 2);
        info_->adjustUpdateHeartBeginTime(c.seconds);
        EXPECT_EQ(start(), c.expected);
        EXPECT_EQ(storedStart(), c.expected);
    }
    // The elapsed time counts the same seconds, so the moved start and the clock agree.
    startAt("2024-03-30 10:00:00", 0);
    // The wall clock shows 25 hours more, of which 24 really passed: 86400 seconds.
    CoreTestSettings::setNow("2024-03-31 11:00:00");
    EXPECT_EQ(elapsed(), "86400");
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}

// --- a login answer's hearts, then the catch-up, across a restart of the app ---

struct LoginCase {
    const char* name;
    const char* timerStart;  // null: the timer is stopped before the login
    bool offsetStored;       // an earlier login stored the offset below
    long storedOffset;
    int serverHearts;
    // Hearts the timer added before the login. They are put on top of the server's number, at most
    // 5 of them: 1 from the server and 7 here make 6.
    int extraTimeLife;
    const char* now;
    const char* serverTime;
    // The offset the answer brings. It is kept only when none was stored before, as the first case
    // shows with 120 and the stored 300 against 999 shows the other way.
    long answerInterval;
    int hearts;              // after the login and one catch-up
    long secondsToNextHeart;  // -1 with the timer stopped or 5 hearts and more
    long offsetAfter;
};

TEST_F(HeartTimerTest, LoginAnswerSetsHeartsAndCorrectsTheTimerAcrossARestart) {
    // In the case with added hearts, 1 + 2 = 3, and 40 minutes bring two more, which makes 5. With
    // the clock set 1 hour back, the offset falls to -3600 and the start moves to 09:00:00. At
    // 09:30:00 two hearts are due, so 1 becomes 3 and a full 900 seconds remain.
    const LoginCase cases[] = {
        {"full hearts from the server: no timer, the first offset is kept", nullptr, false, 0, 5, 0,
         "2024-05-10 10:00:00", "2024-05-10 09:58:00", 120, 5, -1, 120},
        {"room for a heart: the timer starts now", nullptr, false, 0, 3, 0, "2024-05-10 10:00:00",
         "2024-05-10 10:00:00", 0, 3, 900, 0},
        {"hearts the timer added are the server's too", "2024-05-10 10:00:00", true, 0, 1, 2, "2024-05-10 10:40:00",
         "2024-05-10 10:40:00", 0, 5, -1, 0},
        {"at most 5 added hearts count", nullptr, false, 0, 1, 7, "2024-05-10 10:00:00", "2024-05-10 10:00:00", 0, 6,
         -1, 0},
        {"the device clock moved 2 h forward earns nothing", "2024-05-10 10:00:00", true, 0, 2, 0,
         "2024-05-10 12:20:00", "2024-05-10 10:20:00", 0, 3, 600, 7200},
        {"the device clock set 1 h back loses nothing", "2024-05-10 10:00:00", true, 0, 1, 0, "2024-05-10 09:30:00",
         "2024-05-10 10:30:00", 0, 3, 900, -3600},
        {"a stored offset is not replaced by the answer's", "2024-05-10 10:00:00", true, 300, 4, 0,
         "2024-05-10 10:10:00", "2024-05-10 10:05:00", 999, 4, 300, 300},
        {"an unreadable server time corrects nothing", "2024-05-10 10:00:00", true, 0, 2, 0, "2024-05-10 10:20:00",
         "soon", 0, 3, 600, 0},
    };
    int number = 0;
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A file for each case keeps stored starts, offsets and flags from reaching the next one.
        // The path is changed before the profile is made anew, so the new profile works on the new
        // file.
        settings_.store().setFilePath(settings_.folder().file("login-" + std::to_string(++number) + ".json"));
        UserInfo::resetForTesting();
        info_ = UserInfo::sharedInfo();
        // The 0 hearts are only a filler: the server's number sets the hearts later. What counts
        // is the stored start.
        if (c.timerStart) startAt(c.timerStart, 0);
        if (c.offsetStored) {
            info_->setSysLocalTimeInterval(c.storedOffset);
            // Setting the offset does not set this flag, so both are written to stand for an
            // earlier login.
            settings_.store().setBool("KEYISSYSLOCALTIMEINTERVALSET", true);
        }
        info_->saveExtraTimeLife(c.extraTimeLife);

        UserInfo::resetForTesting();  // the app restarts: only the store remains
        info_ = UserInfo::sharedInfo();
        CoreTestSettings::setNow(c.now);
        // The correction must come before the catch-up. With the clock moved 2 hours forward,
        // catching up first would see 8400 seconds and fill the hearts to five.
        info_->applyLoginAnswerHearts(c.serverHearts, c.answerInterval, c.serverTime);
        info_->updateTimeHeart();

        EXPECT_EQ(info_->getLife(), c.hearts);
        // Stays -1 for a stopped timer, whose elapsed text "error" is no number, and for five
        // hearts or more, when no heart is awaited.
        long toNext = -1;
        // What is left of the running period: 300 seconds elapsed leave 600. Exactly on a boundary
        // the remainder is 0 and the answer is a full 900, not 0.
        if (!info_->isHeartBeginTimeNotSet() && info_->getLife() < UserInfo::kMaxHearts)
            toNext = UserInfo::kSecondsPerHeart - info_->heartBeginTimeCompareCurrent()->intValue() % 900;
        EXPECT_EQ(toNext, c.secondsToNextHeart);
        EXPECT_EQ(info_->getSysLocalTimeInterval(), c.offsetAfter);
        EXPECT_TRUE(settings_.store().getBool("KEYISSYSLOCALTIMEINTERVALSET"));
    }
}

// --- weekly count-down ---

TEST_F(HeartTimerTest, WeeklyCountDownLosesWholeMinutes) {
    CoreTestSettings::setNow("2024-05-10 10:00:00");
    // The minutes are kept together with the moment they were set, and each reading works out what
    // is left from the current time.
    info_->setWeeklyCountDownMinute(10);
    struct Case {
        const char* now;
        int expected;
    };
    // Only full minutes are taken off: 59 seconds take none and 90 seconds take one. The result is
    // not held within a range: it goes to -1 a minute after the end, and to 11 when the clock is
    // set a minute back.
    const Case cases[] = {{"2024-05-10 10:00:00", 10}, {"2024-05-10 10:00:59", 10}, {"2024-05-10 10:01:30", 9},
                          {"2024-05-10 10:10:00", 0},  {"2024-05-10 10:11:00", -1}, {"2024-05-10 09:59:00", 11}};
    for (const Case& c : cases) {
        CoreTestSettings::setNow(c.now);
        EXPECT_EQ(info_->getWeeklyCountDownMinute(), c.expected) << c.now;
    }
    // Setting again counts from the new set time.
    CoreTestSettings::setNow("2024-05-10 11:00:00");
    info_->setWeeklyCountDownMinute(3);
    CoreTestSettings::setNow("2024-05-10 11:02:00");
    EXPECT_EQ(info_->getWeeklyCountDownMinute(), 1);
}

TEST_F(HeartTimerTest, CountersAreStoredAtOnce) {
    info_->saveExtraTimeLife(4);
    info_->setSysLocalTimeInterval(-7200);
    // Nothing is flushed between the setters and this second reader, so each setter has to write
    // the file itself.
    engine::KeyValueStore file(settings_.storePath());
    EXPECT_EQ(file.getInt("extratimelife", -1), 4);
    EXPECT_EQ(file.getLong("syslocaltimeinterval", -1), -7200);
    EXPECT_EQ(info_->getExtraTimeLife(), 4);
    EXPECT_EQ(info_->getSysLocalTimeInterval(), -7200);
}

}  // namespace
