#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/PlatformCallbacks.h"
#include "core/BaseAlertLayer.h"
#include "core/BaseBubbleLayer.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/LMLoadingIndicator.h"
#include "core/Localization.h"
#include "core/UiKitFixture.h"
#include "core/UserInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/input/ScrollView.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"
#include "game/HowToPlayLayer.h"
#include "home/AboutUsLayer.h"
#include "home/AboutUsRules.h"
#include "home/LoginBonusLayer.h"
#include "home/MainLayer.h"
#include "home/SettingBackRoute.h"
#include "home/SettingLayer.h"
#include "social/GetFriendLayer.h"
#include "support/GoldenDump.h"
#include "support/TempFolder.h"
#include "support/TouchDriver.h"

using namespace engine;
using testing_support::GoldenDump;
using testing_support::TouchDriver;

namespace {

// Centres on the window (640 x 960): the top corners' buttons (150 x 80 and 80 x 80), the
// entries (260 x 90) on the board (600 x 740, lower left corner at (20, 105)), and the
// about-us page's three link buttons while it shows its top.
const Vec2 kBackButton(85, 900);
const Vec2 kSoundButton(580, 900);
// The entries lie 105 apart from top to bottom, the same spacing the tall-screen test expects.
const Vec2 kHowToPlayEntry(340, 660);
const Vec2 kLoginEntry(340, 555);
const Vec2 kAboutUsEntry(340, 450);
// The index here is also the tag of the question a link opens; tapping entry 1 yields an alert
// with tag 1. The points hold while the page is at its top, and a scrolled page shifts them by the
// change in offset.
const Vec2 kLinkButtons[] = {{319, 504}, {319, 394}, {319, 284}};

// --- rules without the engine ---

TEST(SettingBackRouteTest, TheCaptionReadsHomeOnlyOnTheBoardOfAScreenOpenedFromTheLandingScreen) {
    struct Case {
        int pushFrom;
        int view;
        const char* caption;
        SettingBackRoute::Destination destination;
    };
    using D = SettingBackRoute::Destination;
    // The caption depends on origin and view together, the destination on the origin alone. From 0
    // the board reads HOME and a panel BACK, yet both lead to the landing screen. An origin other
    // than 0, even 7, counts as coming from the ranking.
    const Case cases[] = {{0, kSettingViewTypeBoard, "HOME", D::Landing},
                          {0, kSettingViewTypeAboutUs, "BACK", D::Landing},
                          {0, kSettingViewTypeHowToPlay, "BACK", D::Landing},
                          {1, kSettingViewTypeBoard, "BACK", D::FriendsRanking},
                          {1, kSettingViewTypeAboutUs, "BACK", D::FriendsRanking},
                          {7, kSettingViewTypeBoard, "BACK", D::FriendsRanking}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pushFrom) + "/" + std::to_string(c.view));
        auto pushFrom = static_cast<SettingPushFromLayer>(c.pushFrom);
        EXPECT_STREQ(SettingBackRoute::captionKey(pushFrom, c.view), c.caption);
        EXPECT_EQ(SettingBackRoute::destination(pushFrom), c.destination);
    }
}

TEST(AboutUsRulesTest, LinksFilterAndBottomPicture) {
    using L = AboutUsRules::Link;
    // Tags 0 to 2 name a link; the neighbours on both sides, -1 and 3, must give None and not run
    // past the table.
    const std::pair<int, L> links[] = {{0, L::ProductSocialPage}, {1, L::MakerWebSite}, {2, L::MakerSocialPage},
                                       {3, L::None},             {-1, L::None}};
    for (const auto& [tag, link] : links) EXPECT_EQ(AboutUsRules::linkOfButton(tag), link) << tag;

    // The area reaches from y = 103 to 103 + 585 = 688. The test of taps outside the page's area
    // depends on that upper edge.
    Rect area = AboutUsRules::touchFilterRect(Size(640, 960), Size(600, 740));
    EXPECT_EQ(area.origin, Vec2(0, 103));
    EXPECT_EQ(area.size, Size(510, 585));

    // An offset of -637 is the page's top and 0 its end; above 0 the page is pulled past the end.
    // The switch happens at exactly 0, so -0.5 still shows the page's own picture.
    const std::pair<float, bool> offsets[] = {{-637, false}, {-0.5f, false}, {0, true}, {40, true}};
    for (const auto& [y, fixed] : offsets) EXPECT_EQ(AboutUsRules::showsFixedBottomPicture(y), fixed) << y;
}

// --- the screen on the headless engine ---

class SettingLayerTest : public uikit_testing::UiKitFixture {
protected:
    // The sky depends on the hour, so the clock is set to ten in the morning and tests start by
    // day unless they set another time before show().
    void SetUp() override {
        UiKitFixture::SetUp();
        setClock(10, 0, 0);
    }

    // A new settings screen as the current screen, its entrance played out.
    SettingLayer* show(SettingPushFromLayer pushFrom = kSettingPushFromMainLayer) {
        SettingLayer* screen = SettingLayer::create(pushFrom);
        testing_support::showAsOnlyScreen(screen);
        step(90);
        return screen;
    }

    static Node* currentScreen() { return PlatformCallbacks::currentScreen(); }

    // Adds one frame, so that whatever the touch has started gets its first update before the test
    // looks.
    void tap(Vec2 at) {
        TouchDriver::tap(at);
        step();
    }

    // The cast is unchecked and relies on the node under this tag being a Label.
    static std::string backCaption(SettingLayer* screen) {
        return static_cast<Label*>(screen->getBackButton()->getChildByTag(SettingLayer::kTagBackCaption))->getString();
    }

    // The switch shows its state by swapping its normal picture, so the file name tells on from
    // off.
    static std::string soundPicture(MenuItemSprite* button) {
        return static_cast<Sprite*>(button->getNormalImage())->getPictureName();
    }

    // Status 1 marks the login as accepted. The day and the item are strings while gold and gems
    // are integers, matching how DailyBonusTest builds them. A null dbid leaves out all four bonus
    // keys, and the other three arguments are then ignored.
    static Dictionary* acceptedAnswer(const char* dbid, int dbgold, int dbgem, const char* dbcgdid) {
        Dictionary* answer = Dictionary::create();
        answer->setObject(Integer::create(1), "status");
        answer->setObject(String::create("20001"), "id");
        answer->setObject(Integer::create(3), "heart");
        answer->setObject(Integer::create(500), "gold");
        answer->setObject(Integer::create(20), "gem");
        answer->setObject(Integer::create(4), "level");
        if (dbid) {
            answer->setObject(String::create(dbid), "dbid");
            answer->setObject(Integer::create(dbgold), "dbgold");
            answer->setObject(Integer::create(dbgem), "dbgem");
            answer->setObject(String::create(dbcgdid), "dbcgdid");
        }
        return answer;
    }

    // Searches the direct children by type and returns the first match, or null once the box has
    // been removed. It serves for the refused login, where the test has no tag to look for.
    static BaseAlertLayer* box(SettingLayer* screen) {
        for (Node* child : screen->getChildren())
            if (auto* alert = dynamic_cast<BaseAlertLayer*>(child)) return alert;
        return nullptr;
    }
};

// Both dumps are taken without a single step, so they record the layout as created, before any
// entrance has moved it.
TEST_F(SettingLayerTest, TheScreenAndItsAboutUsPanelAreLaidOutAsDrawn) {
    Scene* scene = runScene();
    SettingLayer* screen = SettingLayer::create(kSettingPushFromMainLayer);
    scene->addChild(screen);
    EXPECT_TRUE(GoldenDump::matches(screen->dump(), "home", "settings_screen"));
    // Set before the panel is created, because the page prints the player's id and the recorded
    // dump has to contain a fixed one.
    UserInfo::sharedInfo()->setUserID("10001");
    AboutUsLayer* panel = AboutUsLayer::create();
    scene->addChild(panel);
    EXPECT_TRUE(GoldenDump::matches(panel->dump(), "home", "about_us_panel"));
}

// Relies on the 90 frames in show(). The board must stand at exactly 1, while the two buttons are
// held to more than 0.9 and the mascots to full opacity.
TEST_F(SettingLayerTest, TheEntranceBringsTheBoardButtonsAndMascotsIn) {
    SettingLayer* screen = show();
    EXPECT_FLOAT_EQ(screen->getBoard()->getScale(), 1.0f);
    EXPECT_GT(screen->getBackButton()->getScale(), 0.9f);
    EXPECT_GT(screen->getTopMenu()->getChildByTag(SettingLayer::kTagSoundButton)->getScale(), 0.9f);
    for (int tag : {SettingLayer::kTagLeftMascot, SettingLayer::kTagRightMascot})
        EXPECT_EQ(screen->getChildByTag(tag)->getOpacity(), 255);
    EXPECT_FALSE(screen->getIndicator()->isAnimating());
    EXPECT_EQ(screen->getLoginLabel()->getString(), "Log in to Facebook");
    EXPECT_EQ(backCaption(screen), "Home");
}

// Back has two meanings: with a panel open it closes the panel and keeps the screen, on the board
// it leaves for the landing screen. The caption has to change with the view both ways, so it is
// read before, during and after the panel.
TEST_F(SettingLayerTest, BackFromTheLandingScreenReadsHomeAndLeadsThereAgainAfterAPanel) {
    SettingLayer* screen = show();
    tap(kAboutUsEntry);
    step(60);
    EXPECT_EQ(screen->getCurrentViewType(), kSettingViewTypeAboutUs);
    EXPECT_EQ(backCaption(screen), "Back");
    tap(kBackButton);
    step(60);
    EXPECT_EQ(screen->getCurrentViewType(), kSettingViewTypeBoard);
    EXPECT_EQ(backCaption(screen), "Home");
    EXPECT_FLOAT_EQ(screen->getBoard()->getScale(), 1.0f);
    EXPECT_EQ(currentScreen(), screen);
    tap(kBackButton);
    step();
    EXPECT_NE(dynamic_cast<MainLayer*>(currentScreen()), nullptr);
}

TEST_F(SettingLayerTest, OpenedFromTheRankingBackReadsBackAndLeadsToTheRanking) {
    SettingLayer* screen = show(kSettingPushFromGetFriendLayer);
    EXPECT_EQ(backCaption(screen), "Back");
    tap(kBackButton);
    step();
    // dynamic_cast gives null if the current screen is of another type, and the assertion stops
    // the test before the flags are read.
    auto* ranking = dynamic_cast<GetFriendLayer*>(currentScreen());
    ASSERT_NE(ranking, nullptr);
    EXPECT_TRUE(ranking->getAnimateIn());
    EXPECT_TRUE(ranking->getAnimateCoinBar());
}

// The board is scaled to 0 while the panel is open, and the panel is scaled to 0 when closed;
// neither is removed. Reopening must therefore return the same pointer. The mascot's place is
// stored first to show that sinking and rising leave no drift.
TEST_F(SettingLayerTest, HowToPlaySinksTheMascotsAndClosingItBringsThemBack) {
    SettingLayer* screen = show();
    Node* left = screen->getChildByTag(SettingLayer::kTagLeftMascot);
    const Vec2 place = left->getPosition();
    tap(kHowToPlayEntry);
    step(60);
    auto* panel = dynamic_cast<HowToPlayLayer*>(screen->getChildByTag(SettingLayer::kTagHowToPlay));
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(screen->getBoard()->getScale(), 0.0f);
    EXPECT_EQ(screen->getCurrentViewType(), kSettingViewTypeHowToPlay);
    EXPECT_EQ(left->getOpacity(), 0);
    EXPECT_EQ(screen->getChildByTag(SettingLayer::kTagRightMascot)->getOpacity(), 0);
    tap(kBackButton);
    step(60);
    EXPECT_FLOAT_EQ(panel->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(screen->getBoard()->getScale(), 1.0f);
    EXPECT_EQ(left->getOpacity(), 255);
    EXPECT_EQ(left->getPosition(), place);
    // Opened again: the same panel.
    tap(kHowToPlayEntry);
    step(60);
    EXPECT_EQ(screen->getChildByTag(SettingLayer::kTagHowToPlay), panel);
}

// Unlike how-to-play, this panel leaves the mascots visible. The panel is kept after closing, so
// its scroll position would survive too if opening did not set it back.
TEST_F(SettingLayerTest, AboutUsLeavesTheMascotsAndReopensAtTheTopOfTheSamePage) {
    SettingLayer* screen = show();
    Node* left = screen->getChildByTag(SettingLayer::kTagLeftMascot);
    tap(kAboutUsEntry);
    step(60);
    auto* panel = dynamic_cast<AboutUsLayer*>(screen->getChildByTag(SettingLayer::kTagAboutUs));
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(left->getOpacity(), 255);
    ScrollView* view = panel->getScrollView();
    const Vec2 top = view->getContentOffset();
    // The visible part is 585 high and the content 1222, so the top of the page sits at 585 - 1222
    // = -637.
    EXPECT_EQ(top, Vec2(0, 585 - 1222));
    // Moves the page away from its top, so that equal offsets at the end prove a reset and not
    // merely an untouched page.
    view->setContentOffset(Vec2(0, -100));
    tap(kBackButton);
    step(60);
    // Closing makes the mascots jump in again from below.
    EXPECT_EQ(left->getOpacity(), 255);
    tap(kAboutUsEntry);
    step(60);
    EXPECT_EQ(screen->getChildByTag(SettingLayer::kTagAboutUs), panel);
    EXPECT_EQ(view->getContentOffset(), top);
}

// The entries still exist behind the panel on a board shrunk to 0, so they could answer a touch. A
// missing how-to-play panel shows that the entry was not pressed, since a press would have created
// it.
TEST_F(SettingLayerTest, AnEntryUnderAnOpenPanelTakesNoTap) {
    SettingLayer* screen = show();
    tap(kAboutUsEntry);
    step(60);
    // Where the shrunk board's first entry would be, were it shown; the first link's top.
    tap(Vec2(319, 530));
    step(60);
    EXPECT_EQ(screen->getChildByTag(SettingLayer::kTagHowToPlay), nullptr);
    EXPECT_EQ(screen->getCurrentViewType(), kSettingViewTypeAboutUs);
}

// Follows one switch through the button's picture, the profile's flag and the audio engine. A
// screen built later reads the profile and must show "off" without starting the music again.
TEST_F(SettingLayerTest, TheSoundSwitchFollowsTheProfileOnEveryScreenAndIsNotStored) {
    SettingLayer* screen = show();
    auto* sound = static_cast<MenuItemSprite*>(screen->getTopMenu()->getChildByTag(SettingLayer::kTagSoundButton));
    EXPECT_EQ(soundPicture(sound), "btn_sound01.png");
    AudioEngine::getInstance()->clearHistory();
    tap(kSoundButton);
    EXPECT_FALSE(UserInfo::sharedInfo()->isBackgroundMusicPlaying());
    EXPECT_EQ(soundPicture(sound), "btn_sound02.png");
    EXPECT_FALSE(AudioEngine::getInstance()->isBackgroundMusicPlaying());

    // A new settings screen and the landing screen show the switch as the profile holds it.
    screen = show();
    sound = static_cast<MenuItemSprite*>(screen->getTopMenu()->getChildByTag(SettingLayer::kTagSoundButton));
    EXPECT_EQ(soundPicture(sound), "btn_sound02.png");
    tap(kBackButton);
    step();
    // The landing screen has a switch of its own with its own tag, and it must agree with the
    // profile as well.
    auto* landing = dynamic_cast<MainLayer*>(currentScreen());
    ASSERT_NE(landing, nullptr);
    auto* landingSound = static_cast<MenuItemSprite*>(landing->getMenu()->getChildByTag(MainLayer::kTagSoundButton));
    EXPECT_EQ(soundPicture(landingSound), "btn_sound02.png");
    EXPECT_FALSE(AudioEngine::getInstance()->isBackgroundMusicPlaying());

    // On again from here; a new process starts with it on whatever it was.
    screen = show();
    sound = static_cast<MenuItemSprite*>(screen->getTopMenu()->getChildByTag(SettingLayer::kTagSoundButton));
    tap(kSoundButton);
    EXPECT_TRUE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(soundPicture(sound), "btn_sound01.png");
    // Switched off before the reset on purpose: the profile then comes back with music on, which
    // could not be told from a kept value if it had been on already.
    tap(kSoundButton);
    UserInfo::resetForTesting();
    EXPECT_TRUE(UserInfo::sharedInfo()->isBackgroundMusicPlaying());
}

// Night shows 7 stars and no cloud, day a cloud and no stars. The screen looks at the clock again
// after "appdidbecomeactive", with a delay, so changing the clock alone alters nothing.
TEST_F(SettingLayerTest, TheSkyFollowsTheClockOneSecondAfterTheAppReturns) {
    setClock(22, 0, 0);
    SettingLayer* screen = show();
    EXPECT_FALSE(screen->getIsDayBackground());
    EXPECT_EQ(screen->getStarArray()->count(), 7u);
    EXPECT_EQ(screen->getChildByTag(SettingLayer::kTagCloud), nullptr);

    // Stops after 50 frames, short of the delay; callers add 20 more to get past it.
    auto comeBack = [] {
        NotificationCenter::getInstance()->postNotification("appdidbecomeactive");
        step(50);
    };
    setClock(9, 0, 0);
    NotificationCenter::getInstance()->postNotification("appdidbecomeactive");
    // After these 50 frames it must still be night, and the 20 that follow bring the change: the
    // delay ends between frame 50 and frame 70.
    step(50);
    EXPECT_FALSE(screen->getIsDayBackground());  // not before a second has passed
    step(20);
    EXPECT_TRUE(screen->getIsDayBackground());
    EXPECT_EQ(screen->getStarArray()->count(), 0u);
    EXPECT_NE(screen->getChildByTag(SettingLayer::kTagCloud), nullptr);
    auto* backdrop = static_cast<Sprite*>(screen->getChildByTag(SettingLayer::kTagBackdrop));
    EXPECT_EQ(backdrop->getTexture()->getName(), "landing_bg01_android.png");

    // Coming back while it is still day must not add a second cloud or backdrop, so the number of
    // children has to stay equal.
    const std::size_t children = screen->getChildrenCount();
    comeBack();
    step(20);
    EXPECT_EQ(screen->getChildrenCount(), children);

    // Checks the way back from day to night: the cloud must go and the full set of 7 stars return.
    setClock(20, 0, 0);
    comeBack();
    step(20);
    EXPECT_FALSE(screen->getIsDayBackground());
    EXPECT_EQ(screen->getChildByTag(SettingLayer::kTagCloud), nullptr);
    EXPECT_EQ(screen->getStarArray()->count(), 7u);
}

// The first entry's height is counted from the top edge: 1136 - 45 - 550 = 541, and the second
// lies 105 lower at 436. The view is set before show(), because the screen is laid out when it is
// created.
TEST_F(SettingLayerTest, OnATallScreenTheEntriesStartLowerAndTheMascotsKeepTheirSize) {
    View* view = View::create();
    view->setFrameSize(640, 1136);
    view->setDesignResolutionSize(640, 1136);
    director()->setView(view);
    SettingLayer* screen = show();
    Node* entry = screen->getEntryMenu()->getChildByTag(SettingLayer::kTagHowToPlayEntry);
    EXPECT_FLOAT_EQ(entry->getPositionY(), 1136 - 45 - 550);
    Node* second = screen->getEntryMenu()->getChildByTag(SettingLayer::kTagLoginEntry);
    EXPECT_FLOAT_EQ(second->getPositionY(), 1136 - 45 - 550 - 105);
    EXPECT_FLOAT_EQ(screen->getChildByTag(SettingLayer::kTagLeftMascot)->getScale(), 1.0f);
}

TEST_F(SettingLayerTest, LongCaptionsAreShownWhole) {
    testing_support::TempFolder folder;
    // Each of the 15 characters takes three bytes in UTF-8. A caption cut at a fixed number of
    // bytes would be shorter than this text or end inside a character, and the comparison would
    // fail.
    const std::string home = "ホームへもどる、ホームへもどる";  // 45 bytes
    const std::string logout = "フェイスブックからログアウトする";  // 48 bytes
    {
        // The stream lives in a block of its own, so it is flushed and closed before the table is
        // read from the file.
        std::ofstream texts(folder.file("Localized_en.txt"));
        texts << "\"HOME\" = \"" << home << "\";\n\"LOGOUT_FROM_FACEBOOK\" = \"" << logout << "\";\n";
    }
    // The order matters: the folder must be searchable and the loaded table dropped before show()
    // asks for its captions, otherwise the usual texts appear.
    FileUtils::getInstance()->addSearchPath(folder.path(), true);
    resetLocalizationTable();
    SettingLayer* screen = show();
    EXPECT_EQ(backCaption(screen), home);
    // An accepted login turns the entry's caption to the log-out text. Without a dbid no bonus
    // popup comes into play.
    screen->jsonManagerDidParseLoginWithDict(acceptedAnswer(nullptr, 0, 0, ""), nullptr, nullptr);
    EXPECT_EQ(screen->getLoginLabel()->getString(), logout);
}

// Feeds the answer straight into the callback, without a network. The profile is filled in every
// row, but a popup appears only with a positive day: day 0 with 10 gems shows none and leaves the
// menu enabled.
TEST_F(SettingLayerTest, AnAcceptedLoginFillsTheProfileAndShowsTheBonusItCarries) {
    struct Case {
        const char* name;
        const char* dbid;
        int dbgold;
        int dbgem;
        const char* dbcgdid;
        int day;
        int type;
        int amount;
    };
    const Case cases[] = {
        {"no bonus keys", nullptr, 0, 0, "", 0, 0, 0},
        {"day 0", "0", 0, 10, "0", 0, 0, 0},
        {"gems", "3", 0, 10, "0", 3, DailyBonus::kRewardGems, 10},
        {"item", "2", 0, 0, "5", 2, DailyBonus::kRewardItem, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row stored, so the id, the credit and the flags must come from
        // this row's answer.
        UserInfo::resetForTesting();
        SettingLayer* screen = show();
        // Starts as a guest, so the false read later has to come from the login.
        UserInfo::sharedInfo()->setIsGuest(true);
        screen->jsonManagerDidParseLoginWithDict(acceptedAnswer(c.dbid, c.dbgold, c.dbgem, c.dbcgdid), nullptr,
                                                 nullptr);
        EXPECT_TRUE(UserInfo::sharedInfo()->getIsUserDataSet());
        EXPECT_FALSE(UserInfo::sharedInfo()->getIsGuest());
        EXPECT_STREQ(UserInfo::sharedInfo()->getUserID(), "20001");
        EXPECT_EQ(UserInfo::sharedInfo()->getCredit(), 500);
        EXPECT_EQ(UserInfo::sharedInfo()->getLife(), 3);
        EXPECT_EQ(screen->getLoginLabel()->getString(), "Log out of Facebook");
        auto* popup = dynamic_cast<LoginBonusLayer*>(screen->getChildByTag(SettingLayer::kTagBonusPopup));
        if (c.day == 0) {
            EXPECT_EQ(popup, nullptr);
            EXPECT_TRUE(screen->getTopMenu()->isEnabled());
            continue;
        }
        ASSERT_NE(popup, nullptr);
        // One below the 10000 of the box for a refused login, so such a box would be drawn above
        // the popup.
        EXPECT_EQ(popup->getZOrder(), 9999);
        EXPECT_EQ(screen->getDailyBonus().day, c.day);
        EXPECT_EQ(screen->getDailyBonus().rewardType, c.type);
        EXPECT_EQ(screen->getDailyBonus().amount, c.amount);
        // The popup blocks both menus beneath it. They come back with the close callback, which
        // also removes the popup; without that call the screen would stay locked.
        EXPECT_FALSE(screen->getTopMenu()->isEnabled());
        EXPECT_FALSE(screen->getEntryMenu()->isEnabled());
        screen->loginBonusLayerDidClickClose();
        EXPECT_EQ(screen->getChildByTag(SettingLayer::kTagBonusPopup), nullptr);
        EXPECT_TRUE(screen->getTopMenu()->isEnabled());
        EXPECT_TRUE(screen->getEntryMenu()->isEnabled());
    }
}

// A status other than 1 opens a box with the status as its code and the server's message as its
// text. The menu stays disabled until that box's close callback reaches the screen.
TEST_F(SettingLayerTest, ARefusedLoginShowsItsStatusAndLeavesTheProfileUnfilled) {
    SettingLayer* screen = show();
    Dictionary* refused = Dictionary::create();
    refused->setObject(Integer::create(3), "status");
    screen->jsonManagerDidParseLoginWithDict(refused, nullptr, String::create("No way"));
    BaseAlertLayer* alert = box(screen);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getErrorCodeLabel()->getString(), "3");
    EXPECT_EQ(alert->getContentLabel()->getString(), "No way");
    // The box goes in at 10000, above the bonus popup's 9999.
    EXPECT_EQ(alert->getZOrder(), 10000);
    EXPECT_FALSE(UserInfo::sharedInfo()->getIsUserDataSet());
    EXPECT_FALSE(screen->getTopMenu()->isEnabled());
    screen->baseAlertLayerDidClickClose(alert);
    EXPECT_EQ(box(screen), nullptr);
    EXPECT_TRUE(screen->getTopMenu()->isEnabled());
}

// A failed transfer brings a code of its own and no server message. The code is searched for
// inside the label's text, as the label may hold more than the number, whereas a refused login
// shows the bare status.
TEST_F(SettingLayerTest, ATransferFailureShowsTheNoConnectionBoxWithItsCode) {
    SettingLayer* screen = show();
    screen->jsonManagerDidFail(nullptr, "2001");
    auto* alert = dynamic_cast<BaseAlertLayer*>(screen->getChildByTag(SettingLayer::kTagFailureBox));
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert->getErrorCodeLabel()->getString().find("2001"), std::string::npos);
    EXPECT_FALSE(screen->getEntryMenu()->isEnabled());
    screen->baseAlertLayerDidClickClose(alert);
    EXPECT_TRUE(screen->getEntryMenu()->isEnabled());
}

TEST_F(SettingLayerTest, ThePlatformsReportsReachTheSettingsScreenOnTheNextFrame) {
    SettingLayer* screen = show();
    UserInfo::sharedInfo()->setIsUserDataSet(true);
    // The label already reads as logged out, so a marker text is needed to see whether and when
    // the report rewrites it.
    screen->getLoginLabel()->setString("x");
    // The report is held until the next frame: the marker must survive the call itself and be gone
    // one step later.
    PlatformCallbacks::facebookDidLoginFailed();
    EXPECT_EQ(screen->getLoginLabel()->getString(), "x");
    step();
    EXPECT_EQ(screen->getLoginLabel()->getString(), "Log in to Facebook");
    EXPECT_FALSE(UserInfo::sharedInfo()->getIsUserDataSet());

    // Set again because the failed login has just cleared it; otherwise the last check would pass
    // without the logout doing anything.
    UserInfo::sharedInfo()->setIsUserDataSet(true);
    PlatformCallbacks::facebookDidLogoutSuccess();
    step(2);
    EXPECT_NE(dynamic_cast<MainLayer*>(currentScreen()), nullptr);
    EXPECT_FALSE(UserInfo::sharedInfo()->getIsUserDataSet());
}

// --- the about-us page ---

class AboutUsPageTest : public SettingLayerTest {
protected:
    // Expects the screen on its board, where the entry can be tapped. It returns null if no panel
    // was created, since the cast passes null through.
    AboutUsLayer* openAboutUs(SettingLayer* screen) {
        tap(kAboutUsEntry);
        step(60);
        return static_cast<AboutUsLayer*>(screen->getChildByTag(SettingLayer::kTagAboutUs));
    }

    // Keeps the order of the children, which callers rely on: index 0 is the version, 1 the
    // player's id and 2 the description.
    static std::vector<std::string> texts(Node* content) {
        std::vector<std::string> found;
        for (Node* child : content->getChildren())
            if (auto* label = dynamic_cast<Label*>(child)) found.push_back(label->getString());
        return found;
    }

    // Null means that no question is open, so the tests use it both to find the alert and to check
    // that it has gone.
    static HorizontalButtonsAlert* question(AboutUsLayer* panel) {
        for (Node* child : panel->getChildren())
            if (auto* alert = dynamic_cast<HorizontalButtonsAlert*>(child)) return alert;
        return nullptr;
    }
};

TEST_F(AboutUsPageTest, ThePageShowsTheVersionThePlayersIdAndTheDescription) {
    SettingLayer* screen = show();
    AboutUsLayer* panel = openAboutUs(screen);
    ASSERT_NE(panel, nullptr);
    // Before any login the id line is empty; without the Java side so is the version.
    std::vector<std::string> lines = texts(panel->getContent());
    // Stops the test if a label is missing, because the lines below index into the vector.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], getStringWithKey("ABOUT_US_DESCRIPTION"));

    UserInfo::sharedInfo()->setUserID("10001");
    // A new page is built after the id is set, so this checks what a page shows when it is created
    // with a known player.
    lines = texts(AboutUsLayer::create()->getContent());
    EXPECT_EQ(lines[1], "10001");
}

// Opening a question turns off the screen's menu and the page's scrolling. Yes, No and closing
// without an answer must all turn them on again, or the player would be stuck on the page. The
// answers are given through the delegate methods, with no tap on the alert itself.
TEST_F(AboutUsPageTest, ALinkAsksFirstAndEitherAnswerTurnsTheButtonsOnAgain) {
    SettingLayer* screen = show();
    AboutUsLayer* panel = openAboutUs(screen);
    for (int choice : {AboutUsLayer::kTagNo, AboutUsLayer::kTagYes}) {
        SCOPED_TRACE(choice);
        // Gives the page time to settle before the next tap, also after the first round's alert
        // has been removed.
        step(60);
        tap(kLinkButtons[1]);
        HorizontalButtonsAlert* alert = question(panel);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->getTag(), 1);
        EXPECT_FALSE(screen->getTopMenu()->isEnabled());
        EXPECT_FALSE(panel->getScrollView()->isTouchEnabled());
        // Passes the alert's real button, found by its tag, since the handler gets the pressed
        // node and the alert as its arguments.
        Node* button = alert->getPopoutBox()->getChildByTag(BaseAlertLayer::kTagMenu)->getChildByTag(choice);
        panel->horizontalButtonsAlertDidClickButton(button, alert);
        EXPECT_EQ(question(panel), nullptr);
        EXPECT_TRUE(screen->getTopMenu()->isEnabled());
        EXPECT_TRUE(panel->getScrollView()->isTouchEnabled());
    }
    // The third way out, closing the box, is tried on another link to show that it does not depend
    // on the button used before.
    tap(kLinkButtons[2]);
    HorizontalButtonsAlert* alert = question(panel);
    ASSERT_NE(alert, nullptr);
    panel->baseAlertLayerDidClickClose(alert);
    EXPECT_EQ(question(panel), nullptr);
    EXPECT_TRUE(screen->getTopMenu()->isEnabled());
}

// The touch starts and ends on the same moving link, as the page follows the finger. It must count
// as a scroll all the same, or each drag begun on a link would open a question.
TEST_F(AboutUsPageTest, ADragFromALinkScrollsThePageAndOpensNothing) {
    SettingLayer* screen = show();
    AboutUsLayer* panel = openAboutUs(screen);
    const Vec2 top = panel->getScrollView()->getContentOffset();
    TouchDriver::down(0, kLinkButtons[1]);
    step();
    // Ten moves of 10 add up to 100 upwards, one per frame as a real finger would deliver them.
    for (int i = 1; i <= 10; ++i) {
        TouchDriver::move(0, kLinkButtons[1] + Vec2(0, 10.0f * i));
        step();
    }
    TouchDriver::up(0, kLinkButtons[1] + Vec2(0, 100));
    step(10);
    EXPECT_EQ(question(panel), nullptr);
    EXPECT_GT(panel->getScrollView()->getContentOffset().y, top.y);
}

TEST_F(AboutUsPageTest, ATapOutsideThePagesAreaPressesNoLink) {
    SettingLayer* screen = show();
    AboutUsLayer* panel = openAboutUs(screen);
    // The page scrolled so that the first link lies above the area the links answer in.
    panel->getScrollView()->setContentOffset(Vec2(0, -637 + 200));
    step();
    tap(kLinkButtons[0] + Vec2(0, 200));
    EXPECT_EQ(question(panel), nullptr);
    tap(kLinkButtons[1] + Vec2(0, 200));
    EXPECT_NE(question(panel), nullptr);
}

// Two copies of the bottom picture take turns: one scrolls with the content, the other is fixed to
// the holder. At 30 the fixed one shows, at -200 the page's own, and after either change exactly
// one is visible.
TEST_F(AboutUsPageTest, PulledPastItsEndThePageShowsTheBottomPictureFixed) {
    SettingLayer* screen = show();
    AboutUsLayer* panel = openAboutUs(screen);
    Node* own = panel->getContent()->getChildByTag(AboutUsLayer::kTagContentBottom);
    Node* fixed = panel->getBoard()->getChildByTag(AboutUsLayer::kTagHolder)->getChildByTag(AboutUsLayer::kTagFixedBottom);
    EXPECT_EQ(fixed->getOpacity(), 0);
    // The offset is set without a step afterwards, so the switch has to happen within the scroll
    // call itself.
    panel->getScrollView()->setContentOffset(Vec2(0, 30));
    EXPECT_EQ(own->getOpacity(), 0);
    EXPECT_EQ(fixed->getOpacity(), 255);
    panel->getScrollView()->setContentOffset(Vec2(0, -200));
    EXPECT_EQ(own->getOpacity(), 255);
    EXPECT_EQ(fixed->getOpacity(), 0);
}

}  // namespace
