/*
 * Tests the process-wide player profile: its starting values, the rules its setters apply, the
 * sound switch, the lists cached from the server and the few values that outlive a restart. Each
 * test gets a new profile, because the fixture resets the singleton and the audio engine before
 * and after it. The list tests drive five lists through one table of function pointers and watch
 * elements die through a shared log. The restart test resets the profile midway, reloads the store
 * and compares what comes back.
 */
#include "core/UserInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/CoreTestSettings.h"
#include "engine/base/Array.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"

namespace {

class UserInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset must come before sharedInfo(), or info_ would point at a profile that the
        // reset then discards.
        UserInfo::resetForTesting();
        engine::AudioEngine::getInstance()->reset();
        info_ = UserInfo::sharedInfo();
    }
    void TearDown() override {
        UserInfo::resetForTesting();
        engine::AudioEngine::getInstance()->reset();
    }

    // Built before SetUp runs and destroyed after TearDown, so the profile is created and
    // discarded while these settings are in place.
    core_testing::CoreTestSettings settings_;
    UserInfo* info_ = nullptr;
};

TEST_F(UserInfoTest, IsOneObjectForTheProcess) {
    EXPECT_EQ(UserInfo::sharedInfo(), info_);
    EXPECT_EQ(UserInfo::sharedInfo(), UserInfo::sharedInfo());
}

TEST_F(UserInfoTest, StartsEmptyWithSoundOn) {
    ASSERT_NE(info_->getUserID(), nullptr);
    EXPECT_STREQ(info_->getUserID(), "");
    // Without a Java side there is no installed version to start from.
    ASSERT_NE(info_->getLatestAppVersion(), nullptr);
    EXPECT_STREQ(info_->getLatestAppVersion(), "");
    EXPECT_EQ(info_->getLife(), 0);
    EXPECT_EQ(info_->getCredit(), 0);
    EXPECT_EQ(info_->getDiamond(), 0);
    EXPECT_EQ(info_->getLevel(), 0);
    EXPECT_EQ(info_->getExp(), 0);
    EXPECT_EQ(info_->getHighestScore(), 0);
    EXPECT_EQ(info_->getWeeklyHighestScore(), 0);
    EXPECT_TRUE(info_->isBackgroundMusicPlaying());
    EXPECT_FALSE(info_->getIsGuest());
    EXPECT_FALSE(info_->getIsUserDataSet());
    EXPECT_FALSE(info_->getTutorialMode());
    EXPECT_FALSE(info_->getContinued());
    EXPECT_FALSE(info_->getRestarted());
    EXPECT_FALSE(info_->getImageCacheLoaded());
    for (int tag = 0; tag < kConsumableGoodsCount; ++tag) {
        EXPECT_FALSE(info_->getItemEnable()[tag]) << tag;
        EXPECT_EQ(info_->getItemCount(static_cast<ConsumableGoodsTag>(tag)), 0) << tag;
    }
    // Null and empty mean different things here: the five server lists do not exist until their
    // init call, while the three containers below exist from the start with no elements.
    EXPECT_EQ(info_->getMessageBoxArray(), nullptr);
    EXPECT_EQ(info_->getFriendListArray(), nullptr);
    EXPECT_EQ(info_->getWorldRankListArray(), nullptr);
    EXPECT_EQ(info_->getInviteFriendListArray(), nullptr);
    EXPECT_EQ(info_->getAskFriendListArray(), nullptr);
    ASSERT_NE(info_->getFacebookUserInfo(), nullptr);
    EXPECT_EQ(info_->getFacebookUserInfo()->count(), 0u);
    ASSERT_NE(info_->getImageCacheDict(), nullptr);
    EXPECT_EQ(info_->getImageCacheDict()->count(), 0u);
    ASSERT_NE(info_->getAndroidPriceListArray(), nullptr);
    EXPECT_EQ(info_->getAndroidPriceListArray()->count(), 0u);
    EXPECT_TRUE(info_->isHeartBeginTimeNotSet());
}

TEST_F(UserInfoTest, HeartsIgnoreANegativeValue) {
    struct Case {
        int set;
        int expected;
    };
    // The cases run on one profile, so their order matters: -1 after 3 leaves 3, and -100 after 0
    // leaves 0. Zero itself is accepted.
    const Case cases[] = {{3, 3}, {-1, 3}, {0, 0}, {-100, 0}, {7, 7}};
    for (const Case& c : cases) {
        info_->setLife(c.set);
        EXPECT_EQ(info_->getLife(), c.expected) << "after setLife(" << c.set << ")";
    }
}

TEST_F(UserInfoTest, BestScoreChangesOnlyWhenBeaten) {
    struct Case {
        long score;
        bool accepted;
        long stored;
    };
    // Each row starts from the score the row before it left. From 100, both 99 and an equal 100
    // are refused and 101 is stored; the first 0 is refused because it only equals the starting 0.
    const Case cases[] = {{0, false, 0}, {-5, false, 0}, {100, true, 100}, {99, false, 100},
                          {100, false, 100}, {101, true, 101}};
    for (const Case& c : cases) {
        EXPECT_EQ(info_->setHighestScore(c.score), c.accepted) << c.score;
        EXPECT_EQ(info_->getHighestScore(), c.stored) << c.score;
    }
}

TEST_F(UserInfoTest, ItemFlagsAndCountsAreKeptPerTag) {
    // The tags are all written before the first is read, so a write that reached a neighbour's
    // slot would show.
    for (int tag = 0; tag < kConsumableGoodsCount; ++tag) {
        info_->setItemEnable(tag % 2 == 0, static_cast<ConsumableGoodsTag>(tag));
        info_->setItemCount(tag * 10, static_cast<ConsumableGoodsTag>(tag));
    }
    for (int tag = 0; tag < kConsumableGoodsCount; ++tag) {
        EXPECT_EQ(info_->getItemEnable()[tag], tag % 2 == 0) << tag;
        EXPECT_EQ(info_->getItemCount(static_cast<ConsumableGoodsTag>(tag)), tag * 10) << tag;
    }
}

struct TextBufferCase {
    std::size_t length;
    std::size_t kept;
};

// The user id keeps 499 characters and the version 29, whatever comes from the server.
TEST_F(UserInfoTest, TextBuffersKeepTheirLimitAndNeverOverrun) {
    // The rows sit on both sides of the limit: 499 characters stay whole, 500 lose their last one,
    // and 100000 are cut to the same 499.
    const TextBufferCase userIds[] = {{0, 0}, {1, 1}, {498, 498}, {499, 499}, {500, 499}, {100000, 499}};
    for (const TextBufferCase& c : userIds) {
        std::string text(c.length, 'u');
        // The marked first character shows that the cut keeps the front of the text. An empty
        // string has no character to overwrite, hence the guard.
        if (c.length > 0) text[0] = 'A';
        info_->setUserID(text.c_str());
        EXPECT_EQ(std::strlen(info_->getUserID()), c.kept) << c.length;
        EXPECT_EQ(std::string(info_->getUserID()), text.substr(0, c.kept));
    }
    const TextBufferCase versions[] = {{0, 0}, {4, 4}, {29, 29}, {30, 29}, {5000, 29}};
    for (const TextBufferCase& c : versions) {
        std::string text(c.length, '9');
        info_->setLatestAppVersion(text.c_str());
        EXPECT_EQ(std::strlen(info_->getLatestAppVersion()), c.kept) << c.length;
    }
    // A shorter text replaces a longer one whole.
    info_->setUserID("123456");
    // Two characters over six: a copy that did not end the text would read 423456.
    info_->setUserID("42");
    EXPECT_STREQ(info_->getUserID(), "42");
    // A null text clears the value to an empty one, so the getters still return a readable string.
    info_->setUserID(nullptr);
    EXPECT_STREQ(info_->getUserID(), "");
    info_->setLatestAppVersion(nullptr);
    EXPECT_STREQ(info_->getLatestAppVersion(), "");
}

TEST_F(UserInfoTest, PlainValuesReadBackAsSet) {
    // This amount needs more than 32 bits, so it would not survive a narrower field. The setters
    // all run before the first getter, so one that wrote into another's field would show too.
    info_->setCredit(123456789012L);
    info_->setDiamond(-3);
    info_->setLevel(12);
    info_->setExp(45000);
    info_->setWeeklyHighestScore(777);
    info_->setIsGuest(true);
    info_->setIsUserDataSet(true);
    info_->setTutorialMode(true);
    info_->setContinued(true);
    info_->setRestarted(true);
    info_->setImageCacheLoaded(true);
    EXPECT_EQ(info_->getCredit(), 123456789012L);
    EXPECT_EQ(info_->getDiamond(), -3);
    EXPECT_EQ(info_->getLevel(), 12);
    EXPECT_EQ(info_->getExp(), 45000);
    EXPECT_EQ(info_->getWeeklyHighestScore(), 777);
    EXPECT_TRUE(info_->getIsGuest());
    EXPECT_TRUE(info_->getIsUserDataSet());
    EXPECT_TRUE(info_->getTutorialMode());
    EXPECT_TRUE(info_->getContinued());
    EXPECT_TRUE(info_->getRestarted());
    EXPECT_TRUE(info_->getImageCacheLoaded());
}

// --- sound switch ---

TEST_F(UserInfoTest, SoundButtonTwiceLeavesTheMusicPlaying) {
    auto* audio = engine::AudioEngine::getInstance();
    EXPECT_STREQ(info_->currentSoundOnOffImgStr()->getCString(), "btn_sound01.png");

    EXPECT_FALSE(info_->triggerBackgroundMusicOnOff());
    EXPECT_FALSE(info_->isBackgroundMusicPlaying());
    EXPECT_STREQ(info_->currentSoundOnOffImgStr()->getCString(), "btn_sound02.png");

    EXPECT_TRUE(info_->triggerBackgroundMusicOnOff());
    EXPECT_TRUE(info_->isBackgroundMusicPlaying());
    EXPECT_STREQ(info_->currentSoundOnOffImgStr()->getCString(), "btn_sound01.png");

    // Off stops the music and releases it; on starts the track again as a loop. The audio log was
    // reset before the profile was created, so the exact match also shows that creating it logged
    // no call.
    EXPECT_EQ(audio->historyText(),
              (std::vector<std::string>{"stopBackgroundMusic release",
                                        "playBackgroundMusic lumora_sfx_set3.m4a loop"}));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isBackgroundMusicLooping());
    EXPECT_EQ(audio->getBackgroundMusicFile(), "lumora_sfx_set3.m4a");
}

TEST_F(UserInfoTest, SoundSwitchSaysNothingOfTheAudioEngine) {
    // The switch is on at launch although nothing plays yet.
    EXPECT_TRUE(info_->isBackgroundMusicPlaying());
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
}

TEST_F(UserInfoTest, SoundPictureNameIsANewStringEachTime) {
    engine::String* first = info_->currentSoundOnOffImgStr();
    engine::String* second = info_->currentSoundOnOffImgStr();
    // Both strings are still held by the pool here, so equal addresses could only mean the same
    // object.
    EXPECT_NE(first, second);
    // Autoreleased: the pool holds the only reference.
    EXPECT_EQ(first->referenceCount(), 1u);
}

// --- cached server lists ---

// An element that says when it goes, to see which list dropped it and in what order.
class Tracked : public engine::Ref {
public:
    Tracked(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    ~Tracked() override { log_.push_back(name_); }

private:
    // Kept by reference and written from the destructor, so the log must outlive the elements that
    // use it.
    std::vector<std::string>& log_;
    std::string name_;
};

// Reaches one list through plain function pointers, so the same checks can run on lists whose
// accessors differ only in name.
struct ListOperations {
    const char* name;
    engine::Array* (*get)(UserInfo&);
    engine::Array* (*init)(UserInfo&);
    void (*destroy)(UserInfo&);
};

// Pastes List into the three accessor names: MessageBox gives getMessageBoxArray,
// initMessageBoxArray and destroyMessageBoxArray. The lambdas capture nothing, which is what lets
// them convert to function pointers.
#define LIST_OPERATIONS(name, List)                                                                  \
    ListOperations {                                                                                 \
        name, [](UserInfo& info) { return info.get##List##Array(); },                                \
            [](UserInfo& info) { return info.init##List##Array(); },                                 \
            [](UserInfo& info) { info.destroy##List##Array(); }                                      \
    }

// The cache test fills the lists in this order. It differs from the order in which destroyAllCache
// drops them, so the two cannot be confused there.
const ListOperations kLists[] = {
    LIST_OPERATIONS("message", MessageBox), LIST_OPERATIONS("friend", FriendList),
    LIST_OPERATIONS("world", WorldRankList), LIST_OPERATIONS("invite", InviteFriendList),
    LIST_OPERATIONS("ask", AskFriendList),
};

// The new object starts with one reference held here, and the list takes its own. Releasing the
// first makes the list the sole owner, so the element logs its name at the moment the list lets go
// of it.
void addTracked(engine::Array* list, std::vector<std::string>& log, const std::string& name) {
    auto* element = new Tracked(log, name);
    list->addObject(element);
    element->release();
}

TEST_F(UserInfoTest, EachListGoesFromNullToFilledAndBack) {
    for (const ListOperations& list : kLists) {
        SCOPED_TRACE(list.name);
        std::vector<std::string> dropped;
        list.destroy(*info_);  // nothing to drop yet
        EXPECT_EQ(list.get(*info_), nullptr);

        engine::Array* first = list.init(*info_);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(list.get(*info_), first);
        EXPECT_EQ(first->count(), 0u);
        addTracked(first, dropped, "a");
        addTracked(first, dropped, "b");

        // The profile owns it: draining the pool does not take it.
        engine::AutoreleasePool::shared().drain();
        EXPECT_EQ(list.get(*info_)->count(), 2u);

        // Init on a filled list drops its elements and hands out a new, empty list.
        first->retain();
        // The extra reference taken above keeps the old list readable after the profile drops it.
        // It also keeps its address in use, so the new list cannot land there and pass for the old
        // one.
        engine::Array* second = list.init(*info_);
        EXPECT_EQ(dropped, (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(first->count(), 0u);
        EXPECT_NE(second, first);
        EXPECT_EQ(list.get(*info_), second);
        EXPECT_EQ(second->count(), 0u);
        EXPECT_EQ(first->referenceCount(), 1u);  // only ours left
        first->release();

        addTracked(second, dropped, "c");
        list.destroy(*info_);
        // No pool is drained between the two calls, so the element went during destroy itself. The
        // check reads back() because a and b are still in the log.
        EXPECT_EQ(dropped.back(), "c");
        EXPECT_EQ(list.get(*info_), nullptr);
        list.destroy(*info_);
        EXPECT_EQ(list.get(*info_), nullptr);
    }
}

TEST_F(UserInfoTest, DestroyAllCacheDropsTheFiveListsInItsOrderAndKeepsTheRest) {
    std::vector<std::string> dropped;
    for (const ListOperations& list : kLists) addTracked(list.init(*info_), dropped, list.name);
    info_->getImageCacheDict()->setObject(engine::String::create("texture"), "https://pictures/1.png");
    info_->getAndroidPriceListArray()->addObject(engine::String::create("¥100"));
    info_->getFacebookUserInfo()->setObject(engine::String::create("token"), "token");
    info_->setLife(3);
    info_->setCredit(500);
    info_->setUserID("42");

    info_->destroyAllCache();

    EXPECT_EQ(dropped, (std::vector<std::string>{"friend", "message", "invite", "ask", "world"}));
    for (const ListOperations& list : kLists) EXPECT_EQ(list.get(*info_), nullptr) << list.name;
    // The image, price and user info containers are not part of the cache cleared here, and
    // neither are plain values such as hearts and credit.
    EXPECT_EQ(info_->getImageCacheDict()->count(), 1u);
    EXPECT_EQ(info_->getAndroidPriceListArray()->count(), 1u);
    EXPECT_EQ(info_->getFacebookUserInfo()->valueForKey("token"), "token");
    EXPECT_EQ(info_->getLife(), 3);
    EXPECT_EQ(info_->getCredit(), 500);
    EXPECT_STREQ(info_->getUserID(), "42");

    // With all five null it does nothing.
    info_->destroyAllCache();
    EXPECT_EQ(dropped.size(), 5u);
}

TEST_F(UserInfoTest, PriceListEmptiesButStays) {
    engine::Array* prices = info_->getAndroidPriceListArray();
    prices->addObject(engine::String::create("¥100"));
    prices->addObject(engine::String::create("¥200"));
    info_->removeAndroidPriceList();
    // The same object is emptied in place, so a pointer taken earlier still works.
    EXPECT_EQ(info_->getAndroidPriceListArray(), prices);
    EXPECT_EQ(prices->count(), 0u);
}

// --- update prompt without a Java side ---

TEST_F(UserInfoTest, NoUpdatePromptWithoutAnInstalledVersion) {
    for (const char* latest : {"", "1.97", "2.0", "0.1"}) {
        info_->setLatestAppVersion(latest);
        EXPECT_FALSE(info_->shouldPopAppUpdateAlert()) << latest;
    }
}

// --- what outlives a restart ---

TEST_F(UserInfoTest, OnlyTheHeartTimerAndItsCompanionsSurviveARestart) {
    // The clock is set to a known moment so that the saved heart time can be compared exactly.
    core_testing::CoreTestSettings::setNow("2024-05-10 10:00:00");
    info_->setUpdateHeartBeginTime();
    info_->saveExtraTimeLife(3);
    info_->setSysLocalTimeInterval(3600);
    info_->setLife(2);
    info_->setUserID("42");
    info_->triggerBackgroundMusicOnOff();
    info_->initFriendListArray();

    UserInfo::resetForTesting();
    // Reloading before the next sharedInfo() makes the new profile work from what is in the file,
    // not from values still held in memory.
    settings_.store().reload();
    UserInfo* restarted = UserInfo::sharedInfo();

    EXPECT_EQ(core_testing::CoreTestSettings::text(restarted->getHeartBeginTime()), "2024-05-10 10:00:00");
    EXPECT_FALSE(restarted->isHeartBeginTimeNotSet());
    EXPECT_EQ(restarted->getExtraTimeLife(), 3);
    EXPECT_EQ(restarted->getSysLocalTimeInterval(), 3600);
    EXPECT_EQ(restarted->getLife(), 0);
    EXPECT_STREQ(restarted->getUserID(), "");
    EXPECT_TRUE(restarted->isBackgroundMusicPlaying());
    EXPECT_EQ(restarted->getFriendListArray(), nullptr);

    // The raw broken-down fields, under their own keys, in another reader of the file.
    engine::KeyValueStore file(settings_.storePath());
    // The fields are those of std::tm: the year counts from 1900, so 2024 is 124, and months count
    // from 0, so May is 4. The default of -1 tells a missing key from a stored 0, as in the
    // minutes and seconds.
    EXPECT_EQ(file.getInt("lastHeartUpdateYear", -1), 124);
    EXPECT_EQ(file.getInt("lastHeartUpdateMon", -1), 4);
    EXPECT_EQ(file.getInt("lastHeartUpdateDay", -1), 10);
    EXPECT_EQ(file.getInt("lastHeartUpdateHour", -1), 10);
    EXPECT_EQ(file.getInt("lastHeartUpdateMin", -1), 0);
    EXPECT_EQ(file.getInt("lastHeartUpdateSec", -1), 0);
    EXPECT_EQ(file.getInt("extratimelife", -1), 3);
    EXPECT_EQ(file.getInt("syslocaltimeinterval", -1), 3600);
}

}  // namespace
