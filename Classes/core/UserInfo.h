#pragma once

#include <ctime>

#include "core/ConsumableGoodsTag.h"
#include "engine/scene/Node.h"

namespace engine {
class Array;
class Dictionary;
class String;
}  // namespace engine

// The process-wide player profile. The economy lives in memory only (a login answer
// fills it); the heart timer and its companions live in the key-value store.
class UserInfo : public engine::Node {
public:
    static constexpr int kMaxHearts = 5;
    static constexpr long kSecondsPerHeart = 900;
    static constexpr std::size_t kUserIdCapacity = 500;
    static constexpr std::size_t kVersionCapacity = 30;

    static UserInfo* sharedInfo();
    ~UserInfo() override;
    bool init() override;

    engine::Dictionary* getFacebookUserInfo() const { return facebookUserInfo_; }

    bool getImageCacheLoaded() const { return imageCacheLoaded_; }
    void setImageCacheLoaded(bool loaded) { imageCacheLoaded_ = loaded; }

    // Indexed by ConsumableGoodsTag.
    const bool* getItemEnable() const { return itemEnable_; }
    void setItemEnable(bool enable, ConsumableGoodsTag tag);
    int getItemCount(ConsumableGoodsTag tag) const;
    void setItemCount(int count, ConsumableGoodsTag tag);

    bool getTutorialMode() const { return tutorialMode_; }
    void setTutorialMode(bool on) { tutorialMode_ = on; }
    bool getContinued() const { return continued_; }
    void setContinued(bool continued) { continued_ = continued; }
    bool getRestarted() const { return restarted_; }
    void setRestarted(bool restarted) { restarted_ = restarted; }

    long getCredit() const { return credit_; }
    void setCredit(long credit) { credit_ = credit; }
    long getDiamond() const { return diamond_; }
    void setDiamond(long diamond) { diamond_ = diamond; }
    // How many times in this process a server answer has filled the coins and gems with the
    // server's totals (a login answer), so that a sender of totals can tell whether the
    // profile was filled since it last sent; counted for the process, across profiles.
    static long currencyFills();
    void setCurrencyFromServer(long credit, long diamond);
    int getLevel() const { return level_; }
    void setLevel(int level) { level_ = level; }
    long getExp() const { return exp_; }
    void setExp(long exp) { exp_ = exp; }
    int getLife() const { return life_; }
    // A negative value is ignored.
    void setLife(int life);
    long getHighestScore() const { return highestScore_; }
    // Stores the score only when it beats the stored one, and says so.
    bool setHighestScore(long score);
    long getWeeklyHighestScore() const { return weeklyHighestScore_; }
    void setWeeklyHighestScore(long score) { weeklyHighestScore_ = score; }

    // Never null; empty before the first login answer.
    const char* getUserID() const { return userId_; }
    // Copies at most 499 characters.
    void setUserID(const char* userId);
    const char* getLatestAppVersion() const { return latestAppVersion_; }
    // Copies at most 29 characters.
    void setLatestAppVersion(const char* version);

    // The sound switch (not whether the audio engine plays).
    bool isBackgroundMusicPlaying() const { return soundOn_; }
    bool triggerBackgroundMusicOnOff();
    engine::String* currentSoundOnOffImgStr() const;

    bool getIsGuest() const { return isGuest_; }
    void setIsGuest(bool guest) { isGuest_ = guest; }
    bool getIsUserDataSet() const { return isUserDataSet_; }
    void setIsUserDataSet(bool set) { isUserDataSet_ = set; }

    // --- cached server lists: null until fetched ---
    engine::Array* getMessageBoxArray() const { return messageBox_; }
    engine::Array* initMessageBoxArray();
    void destroyMessageBoxArray();
    engine::Array* getFriendListArray() const { return friendList_; }
    engine::Array* initFriendListArray();
    void destroyFriendListArray();
    engine::Array* getWorldRankListArray() const { return worldRankList_; }
    engine::Array* initWorldRankListArray();
    void destroyWorldRankListArray();
    engine::Array* getInviteFriendListArray() const { return inviteFriendList_; }
    engine::Array* initInviteFriendListArray();
    void destroyInviteFriendListArray();
    engine::Array* getAskFriendListArray() const { return askFriendList_; }
    engine::Array* initAskFriendListArray();
    void destroyAskFriendListArray();
    // Drops the five lists; pictures, prices, the session and all values stay.
    void destroyAllCache();

    engine::Dictionary* getImageCacheDict() const { return imageCache_; }
    engine::Array* getAndroidPriceListArray() const { return priceList_; }
    void removeAndroidPriceList();

    // True when the latest app version text differs from the installed one.
    bool shouldPopAppUpdateAlert() const;

    // --- heart timer, clock correction and weekly count-down ---
    void setUpdateHeartBeginTime();
    void adjustUpdateHeartBeginTime(long seconds);
    // "error" with the timer stopped, else the whole seconds since its start.
    engine::String* heartBeginTimeCompareCurrent();
    bool isHeartBeginTimeNotSet() const { return heartStart_.tm_year == 0; }
    void resetUpdateHeartBeginTime();
    void updateTimeHeart();
    int getExtraTimeLife() const;
    void saveExtraTimeLife(int hearts);
    long getSysLocalTimeInterval() const;
    void setSysLocalTimeInterval(long seconds);
    void checkTimeCheatingWithServerTime(const char* serverTime);
    void setWeeklyCountDownMinute(int minutes);
    int getWeeklyCountDownMinute() const;
    // What every login answer does with its hearts and clocks, in this order: the offset
    // "timeinterval" is stored only the first time, the hearts are the server's plus those
    // the timer added (at most 5 of them), the timer starts when they leave room for one,
    // and the server time "systemtime" corrects it.
    void applyLoginAnswerHearts(int serverHearts, long timeInterval, const char* serverTime);
    // The heart timer's start as broken-down local time (tm_year 0 = stopped).
    const std::tm& getHeartBeginTime() const { return heartStart_; }

    // Forgets everything, as a new process would (tests only).
    static void resetForTesting();

private:
    void loadHeartBeginTime();
    void storeHeartBeginTime();

    engine::Dictionary* facebookUserInfo_ = nullptr;
    bool imageCacheLoaded_ = false;
    bool itemEnable_[kConsumableGoodsCount] = {};
    int itemCount_[kConsumableGoodsCount] = {};
    bool tutorialMode_ = false;
    bool continued_ = false;
    bool restarted_ = false;
    long credit_ = 0;
    long diamond_ = 0;
    int level_ = 0;
    long exp_ = 0;
    int life_ = 0;
    long highestScore_ = 0;
    long weeklyHighestScore_ = 0;
    char userId_[kUserIdCapacity] = {};
    char latestAppVersion_[kVersionCapacity] = {};
    bool soundOn_ = true;
    bool isGuest_ = false;
    bool isUserDataSet_ = false;
    int weeklyCountDownMinutes_ = 0;
    std::time_t weeklyCountDownSetAt_ = 0;
    std::tm heartStart_ = {};
    engine::Array* messageBox_ = nullptr;
    engine::Array* friendList_ = nullptr;
    engine::Array* worldRankList_ = nullptr;
    engine::Array* inviteFriendList_ = nullptr;
    engine::Array* askFriendList_ = nullptr;
    engine::Dictionary* imageCache_ = nullptr;
    engine::Array* priceList_ = nullptr;
};
