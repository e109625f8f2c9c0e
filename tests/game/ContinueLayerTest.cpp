#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerScreenFixture.h"
#include "core/BaseAlertLayer.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/LMLoadingIndicator.h"
#include "core/Localization.h"
#include "core/UserInfo.h"
#include "engine/actions/AnimationCache.h"
#include "engine/input/Menu.h"
#include "engine/pictures/ProgressTimer.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "game/ContinueLayer.h"
#include "shop/BuyDiamondLayer.h"
#include "game/ContinueLayerDelegate.h"
#include "support/GoldenDump.h"

namespace {

using game_testing::ServerScreenFixture;

// The play screen as the offer sees it: it removes the offer in both operations and
// remembers what it was told.
class OfferOwner : public engine::Layer, public ContinueLayerDelegate {
public:
    static OfferOwner* create() { return engine::createAutoreleased<OfferOwner>(); }
    void continueLayerDidClickClose() override { told("closed"); }
    void continueLayerDidBuyPressed() override { told("bought"); }
    std::vector<std::string> calls;

private:
    // The call is recorded first because the removal ends the offer's place in the scene: after
    // either call the fixture's offer pointer must not be used, and the tests look only at the
    // owner. Tag 1000 has to match the one SetUp gives the offer.
    void told(const char* what) {
        calls.push_back(what);
        removeChildByTag(1000, true);
    }
};

// Keeps one offer per test, attached to its owner but hidden and not yet counting; showOffer() or
// start() sets it going. The helpers that read the clock, buttons and boxes go through the offer
// pointer, so they hold only while the offer is attached.
class ContinueLayerTest : public ServerScreenFixture {
protected:
    void SetUp() override {
        ServerScreenFixture::SetUp();
        setLanguage(kLanguageEnglish);
        // The animation cache is shared by the whole process, so an animation stored by an earlier
        // test would otherwise still be there when this offer is created.
        engine::AnimationCache::getInstance()->removeAnimation(ContinueLayer::kClockNumberAnimation);
        owner = OfferOwner::create();
        director()->getRunningScene()->addChild(owner);
        offer = ContinueLayer::create();
        ASSERT_NE(offer, nullptr);
        offer->setDelegate(owner);
        offer->setScale(0);
        owner->addChild(offer, 100, 1000);
    }

    // Shows the offer as the play screen does at time-up and lets its entry end.
    void showOffer() {
        // SetUp left the scale at 0, so it is restored before the offer starts. The second that
        // follows includes the entry of the mascot, after which the clock begins: by its end about
        // 8 of the 100 points are gone.
        offer->setScale(1);
        offer->start();
        run(1);
    }
    bool offerShowing() const { return owner->getChildByTag(1000) != nullptr; }
    // The share of time left, from 100 down to 0. Ten seconds use up all of it, so one second is
    // worth 10 points; the waiting times in the tests are chosen by that rate.
    float clock() const { return offer->getClockHand()->getPercentage(); }
    engine::Node* continueButton() const {
        return offer->getChildByTag(ContinueLayer::kContinueMenuTag)->getChildByTag(ContinueLayer::kContinueButtonTag);
    }
    engine::Node* closeCross() const { return offer->getCloseMenu()->getChildByTag(ContinueLayer::kCloseButtonTag); }
    bool busy() const {
        return dynamic_cast<LMLoadingIndicator*>(offer->getChildByTag(ContinueLayer::kBusyIndicatorTag))->isAnimating();
    }
    std::vector<BaseAlertLayer*> boxes() const { return boxesOn(offer); }
    // A box takes presses once it has popped in.
    static void closeBox(BaseAlertLayer* box) {
        run(0.5f);
        tapNode(box->getMenu()->getChildByTag(BaseAlertLayer::kTagCloseButton));
    }
    static void pressChoice(BaseAlertLayer* box, int tag) {
        run(0.5f);
        tapNode(box->getMenu()->getChildByTag(tag));
    }

    // The totals are written after the login, so they stand whatever the login left in the
    // profile. The price is five gems, which makes 4 the largest number that cannot buy.
    void givePlayer(long gems) {
        ASSERT_TRUE(loginAsGuest());
        UserInfo::sharedInfo()->setDiamond(gems);
        UserInfo::sharedInfo()->setCredit(1000);
    }

    OfferOwner* owner = nullptr;
    ContinueLayer* offer = nullptr;
};

TEST_F(ContinueLayerTest, IsBuiltHiddenWithItsPanelClockAndButtons) {
    const engine::Size window(640, 960);
    std::vector<int> tags;
    for (engine::Node* child : offer->getChildren()) tags.push_back(child->getTag());
    // The dimming, the panel, the mascot, the CONTINUE menu, the busy indicator.
    EXPECT_EQ(tags, (std::vector<int>{engine::Node::kInvalidTag, 1, 9, 5, 8}));

    engine::Node* panel = offer->getChildByTag(ContinueLayer::kPanelTag);
    const engine::Size p = panel->getContentSize();
    EXPECT_EQ(panel->getAnchorPoint(), engine::Vec2(0.75f, 0));
    // With an anchor at three quarters of the width, a shift of a quarter width to the right puts
    // the panel's centre on x = 320, the middle of the window. Vertically the centre lies 70 above
    // the middle, at 550.
    EXPECT_EQ(panel->getPosition(), engine::Vec2(320 + p.width / 4, 480 + 70 - p.height / 2));
    EXPECT_EQ(panel->getScale(), 0);
    engine::Node* face = panel->getChildByTag(ContinueLayer::kClockFaceTag);
    EXPECT_EQ(face->getPosition(), engine::Vec2(p.width / 2, p.height / 2 + 20));
    EXPECT_FLOAT_EQ(clock(), 100);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(offer->getClockNum())->getPictureName(), "continue_num10.png");

    engine::Node* mascot = offer->getChildByTag(ContinueLayer::kMascotTag);
    EXPECT_EQ(mascot->getOpacity(), 0);
    EXPECT_EQ(mascot->getPosition(), engine::Vec2(window.width - mascot->getContentSize().width / 2, 480 - 200));
    EXPECT_EQ(continueButton()->getScale(), 0);
    // The panel's anchor has y = 0, so its position is its bottom edge. The button is placed 20
    // below that, plus half its own height.
    EXPECT_FLOAT_EQ(continueButton()->getPositionY(),
                    panel->getPositionY() - continueButton()->getContentSize().height / 2 - 20);
    EXPECT_EQ(closeCross()->getScale(), 0);
    EXPECT_EQ(closeCross()->getPosition(),
              engine::Vec2(p.width - closeCross()->getContentSize().width / 2 - 20,
                           p.height - closeCross()->getContentSize().height / 2 - 30));
    // One above the 10000 that a message box gets, so the indicator is drawn over a box.
    EXPECT_EQ(offer->getChildByTag(ContinueLayer::kBusyIndicatorTag)->getZOrder(), 10001);
    EXPECT_FALSE(offer->isScheduled(&ContinueLayer::startRadialTimer)) << "the clock waits for start()";
    EXPECT_TRUE(testing_support::GoldenDump::matches(offer->dump(), "game", "continue_offer_created"));
}

// The offer is started by hand instead of through showOffer(), because the first 0.2 seconds
// matter here: the clock is scheduled only once the mascot has fully faded in.
TEST_F(ContinueLayerTest, TheClockRunsOutTenSecondsAfterTheMascotIsInAndClosesOnce) {
    offer->setScale(1);
    offer->start();
    run(0.2f);
    EXPECT_EQ(offer->getChildByTag(ContinueLayer::kMascotTag)->getOpacity(), 255);
    EXPECT_TRUE(offer->isScheduled(&ContinueLayer::startRadialTimer));
    run(0.8f);
    EXPECT_FLOAT_EQ(offer->getChildByTag(ContinueLayer::kPanelTag)->getScale(), 1);
    EXPECT_GT(continueButton()->getScale(), 0.8f);
    // Of the second that has passed, about 0.8 belong to the clock, which makes 8 points. The
    // tolerance of a point covers where the frames happen to fall.
    EXPECT_NEAR(clock(), 100 - 8, 1.01);
    // This makes 9.8 seconds since start() and about 9.6 on the clock, so the picture for the last
    // second is up and nothing has been reported yet.
    run(8.8f);
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(offer->getClockNum())->getPictureName(), "continue_num1.png");
    run(0.4f);
    EXPECT_EQ(owner->calls, std::vector<std::string>{"closed"});
    // Time beyond the end must not bring a second call.
    run(2);
    EXPECT_EQ(owner->calls, std::vector<std::string>{"closed"});
}

TEST_F(ContinueLayerTest, TheCloseCrossDeclines) {
    showOffer();
    tapNode(closeCross());
    EXPECT_EQ(owner->calls, std::vector<std::string>{"closed"});
    EXPECT_TRUE(requestsTo("/buyCgdItem").empty());
}

// The profile changes between press and answer, which tells apart two ways of taking the price:
// from the total at the press it would leave 5 - 5 = 0, from the total at the answer it leaves 12
// - 5 = 7.
TEST_F(ContinueLayerTest, FiveGemsBuyTheContinueWithTheGemsTakenWhenTheAnswerArrives) {
    givePlayer(5);
    showOffer();
    tapNode(continueButton());
    EXPECT_TRUE(busy());
    EXPECT_FALSE(offer->getCloseMenu()->isTouchEnabled());
    EXPECT_TRUE(offer->getChildByTag(ContinueLayer::kContinueMenuTag)->isRunning());
    // The player earns gems meanwhile: the price comes off what the profile holds then.
    UserInfo::sharedInfo()->setDiamond(12);
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(owner->calls, std::vector<std::string>{"bought"});
    EXPECT_EQ(UserInfo::sharedInfo()->getDiamond(), 7);

    const auto sent = requestsTo("/buyCgdItem");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "userId"), UserInfo::sharedInfo()->getUserID());
    EXPECT_EQ(field(sent[0], "cgdId"), "3");
    EXPECT_EQ(field(sent[0], "cgdQuantity"), "1");
    // The request carries the totals as they will be after the purchase, worked out at the press:
    // 5 - 5 gems, and coins that the purchase does not touch. The 12 gems set later do not show up
    // here.
    EXPECT_EQ(field(sent[0], "gem"), "0");
    EXPECT_EQ(field(sent[0], "gold"), "1000");
}

TEST_F(ContinueLayerTest, TheClockStopsWhileThePurchaseRunsAndASecondPressSendsNothing) {
    givePlayer(20);
    showOffer();
    // The raw string holds bare JSON fields, quotes included and braces left out. The late answer
    // keeps the purchase open long enough for a second press.
    ASSERT_TRUE(server().fault("/buyCgdItem", "timeout", R"("seconds":1)"));
    tapNode(continueButton());
    const float stopped = clock();
    // A running clock would lose 30 points in this time.
    run(3);
    EXPECT_FLOAT_EQ(clock(), stopped);
    tapNode(continueButton());
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(requestsTo("/buyCgdItem").size(), 1u);
    EXPECT_EQ(owner->calls, std::vector<std::string>{"bought"});
    EXPECT_EQ(UserInfo::sharedInfo()->getDiamond(), 15);
}

// A refusal must leave the player as before, apart from the box: no gems taken, no call to the
// owner, and a clock that resumes from its stopped value instead of starting afresh.
TEST_F(ContinueLayerTest, ARefusalShowsTheServersBoxTakesNoGemsAndBuysNoTime) {
    givePlayer(20);
    showOffer();
    ASSERT_TRUE(server().fault("/buyCgdItem", "code", R"("code":5,"message":"No such item")"));
    tapNode(continueButton());
    const float stopped = clock();
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_EQ(UserInfo::sharedInfo()->getDiamond(), 20);
    EXPECT_FALSE(busy());
    ASSERT_EQ(boxes().size(), 1u);
    BaseAlertLayer* box = boxes()[0];
    EXPECT_EQ(box->getZOrder(), 10000);
    EXPECT_EQ(box->getTitleLabel()->getString(), getStringWithKey("ALERT_CONNECTION"));
    EXPECT_EQ(box->getContentLabel()->getString(), "No such item");
    EXPECT_EQ(box->getErrorCodeLabel()->getString(), "5");
    // The cross stays off while the box is up, so the offer cannot be declined underneath it.
    EXPECT_FALSE(offer->getCloseMenu()->isTouchEnabled());
    run(2);
    EXPECT_FLOAT_EQ(clock(), stopped) << "the clock waits while the box is up";

    closeBox(box);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(offer->getCloseMenu()->isTouchEnabled());
    run(1);
    EXPECT_LT(clock(), stopped) << "closing the box lets the clock run on";
    EXPECT_TRUE(owner->calls.empty());
}

// The fault spoils one request only, so the second press reaches a working server. Two requests
// are sent but the price is taken once: 20 - 5 = 15.
TEST_F(ContinueLayerTest, AFailedTransferShowsTheNoConnectionBoxAndTheOfferCanBeBoughtAgain) {
    givePlayer(20);
    showOffer();
    ASSERT_TRUE(server().fault("/buyCgdItem", "status", R"("http_status":500)"));
    tapNode(continueButton());
    ASSERT_TRUE(pumpUntilAnswered());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->getContentLabel()->getString(), getStringWithKey("ALERT_SERVER_ERROR"));
    // Unlike a refusal, whose own code and message appear in the box, a failed transfer shows a
    // fixed text and the code 2001, not the HTTP status 500.
    EXPECT_EQ(boxes()[0]->getErrorCodeLabel()->getString(), "2001");
    EXPECT_EQ(UserInfo::sharedInfo()->getDiamond(), 20);
    EXPECT_TRUE(owner->calls.empty());
    closeBox(boxes()[0]);

    tapNode(continueButton());
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(requestsTo("/buyCgdItem").size(), 2u);
    EXPECT_EQ(owner->calls, std::vector<std::string>{"bought"});
    EXPECT_EQ(UserInfo::sharedInfo()->getDiamond(), 15);
}

// One gem short, the press is settled on the device: the box with the way to the shop comes up and
// no request is sent.
TEST_F(ContinueLayerTest, FourGemsOfferTheGemShopAndNotNowLetsTheClockRunOn) {
    givePlayer(4);
    showOffer();
    tapNode(continueButton());
    ASSERT_EQ(boxes().size(), 1u);
    auto* box = dynamic_cast<HorizontalButtonsAlert*>(boxes()[0]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTitleLabel()->getString(), getStringWithKey("GEMS"));
    EXPECT_EQ(box->getContentLabel()->getString(), getStringWithKey("ALERT_NO_GEM"));
    EXPECT_FALSE(offer->getCloseMenu()->isTouchEnabled());
    const float stopped = clock();
    run(1);
    EXPECT_FLOAT_EQ(clock(), stopped);

    pressChoice(box, ContinueLayer::kNotNowButtonTag);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(offer->getCloseMenu()->isTouchEnabled());
    run(1);
    EXPECT_LT(clock(), stopped);
    EXPECT_TRUE(requestsTo("/buyCgdItem").empty());
}

// CONTINUE stays touchable under the box: a second press pauses the clock again and raises
// another box; nothing is sent, and the clock runs on once the last box is gone.
TEST_F(ContinueLayerTest, ContinuePressedAgainWhileTheNoGemBoxIsUpRaisesAnotherBox) {
    givePlayer(4);
    showOffer();
    tapNode(continueButton());
    ASSERT_EQ(boxes().size(), 1u);
    const float stopped = clock();
    run(0.5f);
    tapNode(continueButton());
    ASSERT_EQ(boxes().size(), 2u);
    for (BaseAlertLayer* box : boxes()) EXPECT_NE(dynamic_cast<HorizontalButtonsAlert*>(box), nullptr);
    EXPECT_FALSE(offer->getCloseMenu()->isTouchEnabled());
    run(1);
    EXPECT_FLOAT_EQ(clock(), stopped);

    pressChoice(boxes()[1], ContinueLayer::kNotNowButtonTag);
    ASSERT_EQ(boxes().size(), 1u);
    closeBox(boxes()[0]);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(offer->getCloseMenu()->isTouchEnabled());
    run(1);
    EXPECT_LT(clock(), stopped);
    EXPECT_TRUE(offerShowing());
    EXPECT_TRUE(requestsTo("/buyCgdItem").empty());
    EXPECT_EQ(UserInfo::sharedInfo()->getDiamond(), 4);
}

// The offer stays alive in the covered scene, so the same pointer is used again after the shop is
// popped. The stop has to outlast the box, the shop and the change of scenes.
TEST_F(ContinueLayerTest, TheGemShopIsPushedOverTheGameAndPopsBackToTheOfferStillCounting) {
    givePlayer(4);
    showOffer();
    tapNode(continueButton());
    const float stopped = clock();
    pressChoice(boxes()[0], ContinueLayer::kBuyButtonTag);
    run(0.5f);
    engine::Scene* shopScene = director()->getRunningScene();
    ASSERT_NE(shopScene->getChildren().size(), 0u) << shopScene->dump();
    auto* shop = dynamic_cast<BuyDiamondLayer*>(shopScene->getChildren()[0]);
    ASSERT_NE(shop, nullptr) << shopScene->dump();
    EXPECT_EQ(shop->getPushFrom(), kPushFromContinueLayer);
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    EXPECT_FLOAT_EQ(clock(), stopped);

    // Gems bought in the shop; its back button pops back to the game.
    UserInfo::sharedInfo()->setDiamond(10);
    shop->backDidClicked(nullptr);
    step(2);
    ASSERT_TRUE(offerShowing());
    EXPECT_TRUE(offer->isRunning());
    run(1);
    EXPECT_LT(clock(), stopped) << "the clock counts on from where it stopped";
    // One second costs about 10 points and the bound leaves 2 for the frames around it. A clock
    // that had also counted through the half second in the shop would be about 5 points lower and
    // miss it.
    EXPECT_GT(clock(), stopped - 12);

    tapNode(continueButton());
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(owner->calls, std::vector<std::string>{"bought"});
    EXPECT_EQ(UserInfo::sharedInfo()->getDiamond(), 5);
}

// The answer arrives while another scene is on top. It has to be kept, not dropped and not acted
// on, until the offer is on the stage again; then both the call and the price follow within a few
// frames.
TEST_F(ContinueLayerTest, APurchaseAnsweredWhileTheGameIsCoveredIsAppliedWhenItComesBack) {
    givePlayer(20);
    showOffer();
    tapNode(continueButton());
    // The app went to the background and came back: the pause board covers the game.
    engine::Scene* pause = engine::Scene::create();
    pause->addChild(engine::Layer::create());
    director()->pushScene(pause);
    step();
    ASSERT_TRUE(pumpUntilAnswered());
    step(5);
    EXPECT_TRUE(owner->calls.empty()) << "nothing happens to a game that is not on the stage";
    EXPECT_EQ(UserInfo::sharedInfo()->getDiamond(), 20);

    director()->popScene();
    step(3);
    EXPECT_EQ(owner->calls, std::vector<std::string>{"bought"});
    EXPECT_EQ(UserInfo::sharedInfo()->getDiamond(), 15);
}

// Leaving and re-entering the stage must not set going a clock that the purchase has stopped.
TEST_F(ContinueLayerTest, TheClockDoesNotRunOutWhileAPurchaseIsOpenBehindACover) {
    givePlayer(20);
    showOffer();
    ASSERT_TRUE(server().fault("/buyCgdItem", "timeout", R"("seconds":2)"));
    tapNode(continueButton());
    const float stopped = clock();
    engine::Scene* pause = engine::Scene::create();
    pause->addChild(engine::Layer::create());
    director()->pushScene(pause);
    step();
    director()->popScene();
    step();
    // Longer than the full ten seconds, so a clock that had resumed would have closed the offer by
    // now.
    run(12);
    EXPECT_FLOAT_EQ(clock(), stopped);
    EXPECT_TRUE(owner->calls.empty());
    ASSERT_TRUE(pumpUntilAnswered());
    step();
    EXPECT_EQ(owner->calls, std::vector<std::string>{"bought"});
}

// An answer may outlive the offer that asked for it. The owner is still in the scene and would
// record a late call, and the 20 gems would show a late deduction.
TEST_F(ContinueLayerTest, AnOfferRemovedWhileItsPurchaseRunsHearsNothingMore) {
    givePlayer(20);
    showOffer();
    ASSERT_TRUE(server().fault("/buyCgdItem", "timeout", R"("seconds":1)"));
    tapNode(continueButton());
    owner->removeChildByTag(1000, true);
    // The removed offer may already be freed, so the pointer is cleared and the rest of the test
    // reads only the owner and the profile.
    offer = nullptr;
    step();
    ASSERT_TRUE(pumpUntilAnswered());
    step();
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_EQ(UserInfo::sharedInfo()->getDiamond(), 20);
}

}  // namespace
