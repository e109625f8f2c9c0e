#include "core/UserInfo.h"

#include <algorithm>
#include <cstring>

#include "core/AndroidBridge.h"
#include "core/Localization.h"
#include "engine/base/Array.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Dictionary.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/base/String.h"

namespace {

UserInfo* gInstance = nullptr;
long gCurrencyFills = 0;

const char* const kBackgroundMusic = "lumora_sfx_set3.m4a";
// loadHeartBeginTime() and storeHeartBeginTime() walk their fields in this same order. The values
// are raw std::tm numbers: March 2024 is stored as year 124 and month 2.
const char* const kHeartKeys[6] = {"lastHeartUpdateYear", "lastHeartUpdateMon", "lastHeartUpdateDay",
                                   "lastHeartUpdateHour", "lastHeartUpdateMin", "lastHeartUpdateSec"};
const char* const kExtraTimeLifeKey = "extratimelife";
const char* const kSysLocalTimeIntervalKey = "syslocaltimeinterval";
// Tells a stored offset of 0 from one that was never stored, since both read as 0.
const char* const kSysLocalTimeIntervalSetKey = "KEYISSYSLOCALTIMEINTERVALSET";
// About 27,000 years: further than any calendar time the conversion can reach.
constexpr long kMaxAdjustSeconds = 10000000L * 86400;

engine::KeyValueStore& store() { return *engine::KeyValueStore::getInstance(); }

// Copies at most capacity - 1 bytes, always terminated, whatever the source's length.
void copyBounded(char* buffer, std::size_t capacity, const char* text) {
    if (!text) text = "";
    // One byte is kept for the terminator, so capacity must be at least 1: a 40-byte text in a
    // buffer of 30 keeps its first 29.
    std::size_t length = std::min(std::strlen(text), capacity - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

std::tm localNow() {
    std::time_t now = engine::WallClock::now();
    std::tm fields{};
    localtime_r(&now, &fields);
    return fields;
}

// Seconds since the epoch of broken-down local time, normalising fields that ran over.
std::time_t convert(std::tm fields) {
    // The stored start carries no daylight-saving flag, so mktime has to work it out for the date.
    // The fields come by value because mktime rewrites them in place.
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

// Takes the member by reference so that it turns null, which the getters' callers read as not
// fetched. The array is emptied before the release, so another holder of it is left with an empty
// list.
void dropList(engine::Array*& list) {
    if (!list) return;
    list->removeAllObjects();
    list->release();
    list = nullptr;
}

engine::Array* freshList(engine::Array*& list) {
    dropList(list);
    list = engine::Array::create();
    // This reference belongs to the member and is given back by dropList(). An earlier array is
    // dropped first, so a pointer got before this call must not be used after it.
    list->retain();
    return list;
}

}  // namespace

UserInfo* UserInfo::sharedInfo() {
    if (!gInstance) {
        // Assigned before init() runs, so a call to sharedInfo() from inside it would find this
        // object and not build a second one. The reference from new is held until
        // resetForTesting().
        gInstance = new UserInfo();
        gInstance->init();
    }
    return gInstance;
}

long UserInfo::currencyFills() { return gCurrencyFills; }

void UserInfo::setCurrencyFromServer(long credit, long diamond) {
    credit_ = credit;
    diamond_ = diamond;
    ++gCurrencyFills;
}

void UserInfo::resetForTesting() {
    if (gInstance) gInstance->release();
    gInstance = nullptr;
}

UserInfo::~UserInfo() {
    destroyAllCache();
    engine::safeRelease(facebookUserInfo_);
    engine::safeRelease(imageCache_);
    engine::safeRelease(priceList_);
}

bool UserInfo::init() {
    facebookUserInfo_ = engine::Dictionary::create();
    facebookUserInfo_->retain();
    imageCache_ = engine::Dictionary::create();
    imageCache_->retain();
    priceList_ = engine::Array::create();
    priceList_->retain();
    // Starts out equal to the installed version, so shouldPopAppUpdateAlert() stays false until
    // setLatestAppVersion() brings a different text.
    copyBounded(latestAppVersion_, kVersionCapacity, AndroidBridge::getAppVersionNumOnly());
    loadHeartBeginTime();
    return true;
}

// --- items and values ---

void UserInfo::setItemEnable(bool enable, ConsumableGoodsTag tag) {
    // The tag indexes a plain array, so one out of range is ignored here and in setItemCount(),
    // and getItemCount() reads it as 0.
    if (tag >= 0 && tag < kConsumableGoodsCount) itemEnable_[tag] = enable;
}

int UserInfo::getItemCount(ConsumableGoodsTag tag) const {
    return tag >= 0 && tag < kConsumableGoodsCount ? itemCount_[tag] : 0;
}

void UserInfo::setItemCount(int count, ConsumableGoodsTag tag) {
    if (tag >= 0 && tag < kConsumableGoodsCount) itemCount_[tag] = count;
}

void UserInfo::setLife(int life) {
    if (life >= 0) life_ = life;
}

bool UserInfo::setHighestScore(long score) {
    // A score equal to the stored one is not a new record.
    if (score <= highestScore_) return false;
    highestScore_ = score;
    return true;
}

void UserInfo::setUserID(const char* userId) { copyBounded(userId_, kUserIdCapacity, userId); }

void UserInfo::setLatestAppVersion(const char* version) {
    copyBounded(latestAppVersion_, kVersionCapacity, version);
}

bool UserInfo::triggerBackgroundMusicOnOff() {
    soundOn_ = !soundOn_;
    auto* audio = engine::AudioEngine::getInstance();
    if (soundOn_) {
        audio->playBackgroundMusic(kBackgroundMusic, true);
    } else {
        audio->stopBackgroundMusic(true);
    }
    return soundOn_;
}

engine::String* UserInfo::currentSoundOnOffImgStr() const {
    return engine::String::create(soundOn_ ? "btn_sound01.png" : "btn_sound02.png");
}

bool UserInfo::shouldPopAppUpdateAlert() const {
    const char* installed = AndroidBridge::getAppVersionNumOnly();
    // Without an installed version to compare, there is nothing to ask the player.
    if (!installed) return false;
    // Compared as the buffer holds it: a long installed text must not differ from itself.
    char installedAsKept[kVersionCapacity];
    copyBounded(installedAsKept, kVersionCapacity, installed);
    return std::strcmp(latestAppVersion_, installedAsKept) != 0;
}

// --- cached lists ---

engine::Array* UserInfo::initMessageBoxArray() { return freshList(messageBox_); }
void UserInfo::destroyMessageBoxArray() { dropList(messageBox_); }
engine::Array* UserInfo::initFriendListArray() { return freshList(friendList_); }
void UserInfo::destroyFriendListArray() { dropList(friendList_); }
engine::Array* UserInfo::initWorldRankListArray() { return freshList(worldRankList_); }
void UserInfo::destroyWorldRankListArray() { dropList(worldRankList_); }
engine::Array* UserInfo::initInviteFriendListArray() { return freshList(inviteFriendList_); }
void UserInfo::destroyInviteFriendListArray() { dropList(inviteFriendList_); }
engine::Array* UserInfo::initAskFriendListArray() { return freshList(askFriendList_); }
void UserInfo::destroyAskFriendListArray() { dropList(askFriendList_); }

void UserInfo::destroyAllCache() {
    destroyFriendListArray();
    destroyMessageBoxArray();
    destroyInviteFriendListArray();
    destroyAskFriendListArray();
    destroyWorldRankListArray();
}

// Emptied but kept, unlike the server lists, so getAndroidPriceListArray() does not turn null.
void UserInfo::removeAndroidPriceList() { priceList_->removeAllObjects(); }

// --- heart timer ---

void UserInfo::loadHeartBeginTime() {
    int* fields[6] = {&heartStart_.tm_year, &heartStart_.tm_mon, &heartStart_.tm_mday,
                      &heartStart_.tm_hour, &heartStart_.tm_min, &heartStart_.tm_sec};
    // A missing key reads as 0, so with nothing stored the year is 0 and the timer counts as
    // stopped.
    for (int i = 0; i < 6; ++i) *fields[i] = store().getInt(kHeartKeys[i], 0);
}

void UserInfo::storeHeartBeginTime() {
    const int fields[6] = {heartStart_.tm_year, heartStart_.tm_mon, heartStart_.tm_mday,
                           heartStart_.tm_hour, heartStart_.tm_min, heartStart_.tm_sec};
    for (int i = 0; i < 6; ++i) store().setInt(kHeartKeys[i], fields[i]);
    store().flush();
}

void UserInfo::setUpdateHeartBeginTime() {
    heartStart_ = localNow();
    storeHeartBeginTime();
}

void UserInfo::adjustUpdateHeartBeginTime(long seconds) {
    if (isHeartBeginTimeNotSet()) return;
    // A far-off server clock (or a damaged stored offset) must not carry the start beyond
    // what the calendar fields hold, nor overflow the sum below before it is converted.
    if (seconds > kMaxAdjustSeconds || seconds < -kMaxAdjustSeconds) return;
    // Moved on the converted time, not in the calendar fields: across a daylight-saving
    // change a day of seconds is then 23 or 25 hours of wall clock, as the elapsed time
    // the timer compares against counts it.
    std::time_t start = convert(heartStart_);
    if (start == static_cast<std::time_t>(-1)) return;
    // A positive value moves the start later and so shortens the elapsed time; a negative one
    // lengthens it.
    std::time_t moved = start + static_cast<std::time_t>(seconds);
    std::tm fields{};
    // Converted into a separate variable, so that a failure leaves the running start as it was.
    if (!localtime_r(&moved, &fields)) return;
    heartStart_ = fields;
    storeHeartBeginTime();
}

engine::String* UserInfo::heartBeginTimeCompareCurrent() {
    if (isHeartBeginTimeNotSet()) return engine::String::create("error");
    std::time_t start = convert(heartStart_);
    // Stored fields that name no time (a damaged file) must not count as ages gone by.
    if (start == static_cast<std::time_t>(-1)) return engine::String::create("error");
    std::time_t now = convert(localNow());
    long elapsed = static_cast<long>(now - start);
    if (now < start) {
        elapsed = 0;
        setUpdateHeartBeginTime();
    }
    return engine::String::createWithFormat("%ld", elapsed);
}

void UserInfo::resetUpdateHeartBeginTime() {
    // A tm_year of 0 marks the timer as stopped. It counts from 1900, so no present date can be
    // mistaken for it.
    heartStart_ = std::tm{};
    storeHeartBeginTime();
}

void UserInfo::updateTimeHeart() {
    engine::String* elapsedText = heartBeginTimeCompareCurrent();
    // With five or more hearts there is nothing to earn, and stopping the timer keeps the full
    // time from counting towards a later heart.
    if (life_ > kMaxHearts - 1) {
        resetUpdateHeartBeginTime();
        return;
    }
    long elapsed = elapsedText->intValue();
    // With 2 hearts and 2000 seconds gone, 2000 / 900 gives 2 and there is room for 3, so 2 are
    // earned. With 4 hearts the room limits it to 1.
    long earned = std::min<long>(elapsed / kSecondsPerHeart, kMaxHearts - life_);
    if (earned < 0) return;
    setLife(life_ + static_cast<int>(earned));
    // Remembered apart from life_, because a login answer sets the hearts anew from the server's
    // count plus these.
    saveExtraTimeLife(getExtraTimeLife() + static_cast<int>(earned));
    // Only the time paid for is taken off: after 2000 seconds and 2 hearts the start moves by
    // 1800, and the other 200 count towards the next heart.
    adjustUpdateHeartBeginTime(earned * kSecondsPerHeart);
}

int UserInfo::getExtraTimeLife() const { return store().getInt(kExtraTimeLifeKey, 0); }

void UserInfo::saveExtraTimeLife(int hearts) {
    store().setInt(kExtraTimeLifeKey, hearts);
    store().flush();
}

// Kept whole: an offset beyond an int's seconds (a far server clock) must not wrap round.
long UserInfo::getSysLocalTimeInterval() const {
    return static_cast<long>(store().getLong(kSysLocalTimeIntervalKey, 0));
}

void UserInfo::setSysLocalTimeInterval(long seconds) {
    store().setLong(kSysLocalTimeIntervalKey, seconds);
    store().flush();
}

void UserInfo::checkTimeCheatingWithServerTime(const char* serverTime) {
    if (life_ > kMaxHearts - 1 || isHeartBeginTimeNotSet() || !serverTime) return;
    std::tm server{};
    const char* end = strptime(serverTime, "%Y-%m-%d %T", &server);
    // A server time that does not read as one cannot correct anything.
    if (!end || *end != '\0') return;
    std::time_t serverSeconds = convert(server);
    if (serverSeconds == static_cast<std::time_t>(-1)) return;
    long old = getSysLocalTimeInterval();
    long offset = static_cast<long>(convert(localNow()) - serverSeconds);
    // The old offset comes from the settings file, which may hold any number.
    long change = 0;
    if (!__builtin_sub_overflow(offset, old, &change)) adjustUpdateHeartBeginTime(change);
    setSysLocalTimeInterval(offset);
    store().setBool(kSysLocalTimeIntervalSetKey, true);
    store().flush();
}

void UserInfo::setWeeklyCountDownMinute(int minutes) {
    AndroidBridge::setLocalPushWithWeeklyCountDownMinute(minutes, getLanguage());
    weeklyCountDownMinutes_ = minutes;
    weeklyCountDownSetAt_ = convert(localNow());
}

int UserInfo::getWeeklyCountDownMinute() const {
    // Counted from the moment of setting, in whole minutes: 60 set 150 seconds ago gives 60 - 2 =
    // 58. The result goes below zero once the time has run out.
    long elapsed = static_cast<long>(convert(localNow()) - weeklyCountDownSetAt_);
    return weeklyCountDownMinutes_ - static_cast<int>(elapsed / 60);
}

// --- the hearts of a login answer ---

void UserInfo::applyLoginAnswerHearts(int serverHearts, long timeInterval, const char* serverTime) {
    // Later logins skip this, since by then the stored offset is the one the last clock check
    // compared against.
    if (!store().getBool(kSysLocalTimeIntervalSetKey, false)) setSysLocalTimeInterval(timeInterval);
    store().setBool(kSysLocalTimeIntervalSetKey, true);
    store().flush();
    // The server's 1 with 7 earned gives 1 + 5 = 6; its 2 with 1 earned gives 3.
    setLife(serverHearts + std::min(getExtraTimeLife(), kMaxHearts));
    // A timer already running is left alone, so a login does not throw away time already waited.
    if (life_ <= kMaxHearts - 1 && isHeartBeginTimeNotSet()) setUpdateHeartBeginTime();
    checkTimeCheatingWithServerTime(serverTime);
}
