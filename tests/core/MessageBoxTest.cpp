/*
 * Puts message boxes on a screen layer and checks their layout, texts, entry and touch handling. A
 * box reports presses to its delegate, and the screen notes the touches that fall through, both
 * into one log, so the order of events can be read from a single list. The boxes' buttons start at
 * scale 0 and cannot be hit until they have entered. Tests that tap them therefore show the box
 * first and step the clock before touching anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BaseAlertLayer.h"
#include "core/BaseAlertLayerDelegate.h"
#include "core/CustomUtilities.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/UiKitFixture.h"
#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/text/Label.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/pictures/Sprite.h"
#include "engine/base/String.h"
#include "engine/input/Touch.h"
#include "support/EnginePrinters.h"
#include "support/TouchDriver.h"

using namespace engine;
using testing_support::TouchDriver;

namespace {

using Log = std::vector<std::string>;

// The box is 540 x 400, centred in the 640 x 960 window: its lower left corner is here.
const Vec2 kBoxOrigin(50, 280);
// In window coordinates this is (565, 655).
const Vec2 kCloseCross = kBoxOrigin + Vec2(515, 375);
// Gives window coordinates from the button's index: button 0 is at (220, 375), button 1 lies 195
// points further right at (415, 375).
Vec2 choiceButton(int i) { return kBoxOrigin + Vec2(170 + 195 * static_cast<float>(i), 95); }

// Each report adds one entry to both lists. The screen below writes to the log alone, so the two
// lists match by index only in tests where no touch falls through.
class RecordingShower : public BaseAlertLayerDelegate {
public:
    void baseAlertLayerDidClickClose(BaseAlertLayer* alert) override {
        log.push_back("close");
        alerts.push_back(alert);
    }
    void horizontalButtonsAlertDidClickButton(Node* button, BaseAlertLayer* alert) override {
        log.push_back("button " + std::to_string(button->getTag()));
        alerts.push_back(alert);
    }
    Log log;
    std::vector<BaseAlertLayer*> alerts;
};

// The screen under a box: its own touch handler sees what the box lets through.
class ScreenBelow : public Layer {
public:
    static ScreenBelow* create(Log* log) {
        auto* screen = createAutoreleased<ScreenBelow>();
        screen->log_ = log;
        screen->setTouchMode(TouchMode::OneByOne);
        screen->setTouchEnabled(true);
        return screen;
    }
    // This runs only for touches that no menu has claimed, so an entry in the log proves that the
    // box let the touch pass.
    bool onTouchBegan(Touch*) override {
        log_->push_back("screen below");
        return true;
    }

private:
    Log* log_ = nullptr;
};

// The order of the texts decides the buttons' tags, which count up from 100.
Array* captions(std::initializer_list<const char*> texts) {
    Array* array = Array::create();
    for (const char* text : texts) array->addObject(String::create(text));
    return array;
}

class MessageBoxTest : public uikit_testing::UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        runScene();
        screen = ScreenBelow::create(&shower.log);
        director()->getRunningScene()->addChild(screen);
    }

    template <class Box>
    Box* show(Box* box) {
        box->setDelegate(&shower);
        box->setPosition(0, 0);
        // The box becomes a child of the screen, so tests can check its parent to see whether it
        // is still up.
        screen->addChild(box, 10000);
        return box;
    }

    ScreenBelow* screen = nullptr;
    RecordingShower shower;
};

TEST_F(MessageBoxTest, TheFailureBoxHasItsTextsLaidOutInTheBox) {
    BaseAlertLayer* box = CustomUtilities::noConnectionAlert("2002");
    ASSERT_NE(box, nullptr);
    // The box has not been shown or stepped, so this is the state before the entry: the picture
    // holding all texts and buttons, and the cross inside it, are both at scale 0.
    EXPECT_EQ(box->dump(),
              "BaseAlertLayer z=0 pos=(0,0)\n"
              "  LayerColor z=0 pos=(0,0) opacity=140 color=(0,0,0) size=(640,960)\n"
              "  Sprite tag=1001 z=0 pos=(320,480) scale=0 picture=\"popmsg_02.png\"\n"
              "    Label tag=1002 z=0 pos=(270,346.72) text=\"Connection Error\"\n"
              "    Label tag=1003 z=0 pos=(270,155) text=\"A server error occurred. Please try again later.\" "
              "color=(100,50,0)\n"
              "    Label tag=1006 z=0 pos=(335,64.1) text=\"2002\" color=(200,200,200)\n"
              "    Menu tag=1004 z=0 pos=(0,0)\n"
              "      CustomMenuItemSprite tag=1005 z=0 pos=(515,375) scale=0\n"
              "        Sprite z=0 pos=(0,0) picture=\"btn_cross.png\"\n");
    // The title's top edge is 30 points under the box's top, the code's right edge 70 points
    // inside the box's right edge and its centre one code height and 35 points over the bottom.
    Label* title = box->getTitleLabel();
    // Positions are centres. The title's centre at 346.72 plus half its height of 46.56 gives the
    // top edge at 370.
    EXPECT_FLOAT_EQ(title->getPositionY() + title->getContentSize().height / 2, 400 - 30);
    Label* code = box->getErrorCodeLabel();
    // The centre at 335 plus half the width of 270 gives the right edge at 470.
    EXPECT_FLOAT_EQ(code->getPositionX() + code->getContentSize().width / 2, 540 - 70);
    EXPECT_FLOAT_EQ(code->getPositionY(), code->getContentSize().height + 35);

    EXPECT_EQ(title->getFontName(), "DOVarav_o.ttf");
    EXPECT_EQ(title->getFontSize(), 40);
    Label* content = box->getContentLabel();
    EXPECT_EQ(content->getFontSize(), 32);
    EXPECT_EQ(content->getDimensions(), Size(540 - 140, 0));
    EXPECT_EQ(content->getFontName(), "DOVarav_o.ttf");
    EXPECT_EQ(content->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(content->getVerticalAlignment(), TextVAlignment::Center);
    EXPECT_EQ(code->getFontName(), "FZCuYuan-M03T.ttf");
    EXPECT_EQ(code->getFontSize(), 25);
    EXPECT_EQ(code->getDimensions(), Size(270, 0));
    EXPECT_EQ(code->getHorizontalAlignment(), TextHAlignment::Right);
    EXPECT_EQ(code->getVerticalAlignment(), TextVAlignment::Center);
    EXPECT_EQ(title->getColor(), Color3B::white());
}

TEST_F(MessageBoxTest, OnlyTheExactCodeMinusOneSaysThereIsNoConnection) {
    struct Case {
        const char* code;
        const char* contentKey;
        const char* shownCode;
    };
    // "-10" and "-1 " rule out a comparison by prefix or by number. An empty or null code counts
    // as a server error with nothing to show, and "-1" itself is never shown to the user.
    const Case cases[] = {
        {"-1", "ALERT_NO_CONNECTION", ""},      {"2001", "ALERT_SERVER_ERROR", "2001"},
        {"2002", "ALERT_SERVER_ERROR", "2002"}, {"-10", "ALERT_SERVER_ERROR", "-10"},
        {"-1 ", "ALERT_SERVER_ERROR", "-1 "},   {"2003", "ALERT_SERVER_ERROR", "2003"},
        {"", "ALERT_SERVER_ERROR", ""},         {nullptr, "ALERT_SERVER_ERROR", ""},
    };
    for (const Case& c : cases) {
        // The null code needs its own name, because building a std::string from a null pointer is
        // undefined.
        const std::string name = c.code ? std::string("\"") + c.code + "\"" : "no code";
        BaseAlertLayer* box = CustomUtilities::noConnectionAlert(c.code);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->getTitleLabel()->getString(), getStringWithKey("ALERT_CONNECTION")) << name;
        EXPECT_EQ(box->getContentLabel()->getString(), getStringWithKey(c.contentKey)) << name;
        EXPECT_EQ(box->getErrorCodeLabel()->getString(), c.shownCode) << name;
        EXPECT_EQ(box->getPosition(), Vec2(0, 0)) << name;
        // The box comes back without a parent: whoever asks for it has to add it to a screen.
        EXPECT_EQ(box->getParent(), nullptr) << name;
    }
}

TEST_F(MessageBoxTest, TheBoxPopsInAndItsCrossBecomesTappableAfterItsEntry) {
    BaseAlertLayer* box = show(BaseAlertLayer::create());
    Node* cross = box->getMenu()->getChildByTag(BaseAlertLayer::kTagCloseButton);
    // The steps add up over the test: 0.1 s here, 0.5 s after the next 40 frames and 0.8 s after
    // the last 30.
    step(10, 0.01f);
    EXPECT_EQ(cross->getScale(), 0) << "the cross waits 0.2 s";
    TouchDriver::tap(kCloseCross);
    EXPECT_EQ(shower.log, (Log{"screen below"})) << "a cross at scale 0 is not hit";

    shower.log.clear();
    step(40, 0.01f);
    EXPECT_FLOAT_EQ(box->getPopoutBox()->getScale(), 1) << "popped in after 0.5 s";
    step(30, 0.01f);
    EXPECT_EQ(cross->numberOfRunningActions(), 1u) << "breathing from 0.7 s on";
    // The cross is already breathing, so its scale is near 1 but rarely exactly 1.
    EXPECT_NEAR(cross->getScaleX(), 1, 0.051f);
    TouchDriver::tap(kCloseCross);
    EXPECT_EQ(shower.log, (Log{"close"})) << "the cross's tap stops at the box";
    EXPECT_EQ(shower.alerts, (std::vector<BaseAlertLayer*>{box}));
}

TEST_F(MessageBoxTest, TheBoxBlocksNoTouchesBesideItsButtonsAndNeverRemovesItself) {
    BaseAlertLayer* box = show(BaseAlertLayer::create());
    step(100, 0.01f);
    TouchDriver::tap(Vec2(320, 480));  // the middle of the box
    TouchDriver::tap(Vec2(10, 10));    // the dimmed window
    TouchDriver::tap(kCloseCross);
    TouchDriver::tap(kCloseCross);
    // Two closes from two taps show that a press neither removes the box nor disables its cross.
    // Taking the box down is left to the delegate.
    EXPECT_EQ(shower.log, (Log{"screen below", "screen below", "close", "close"}));
    EXPECT_EQ(box->getParent(), screen);
}

TEST_F(MessageBoxTest, TheBoxsButtonsAreServedBeforeAScreenButtonUnderThem) {
    MenuItem* underCross = MenuItem::create([this](Ref*) { shower.log.push_back("screen button"); });
    // The button reaches 50 points from its centre, so the second tap, 45 points above, still
    // lands on it while missing the cross.
    underCross->setContentSize({100, 100});
    underCross->setPosition(kCloseCross);
    screen->addChild(Menu::create({underCross}));
    show(BaseAlertLayer::create());
    step(100, 0.01f);
    TouchDriver::tap(kCloseCross);
    TouchDriver::tap(kCloseCross + Vec2(0, 45));  // beside the cross, still on the screen's button
    EXPECT_EQ(shower.log, (Log{"close", "screen button"}));
}

TEST_F(MessageBoxTest, PressesWithoutADelegateDoNothing) {
    BaseAlertLayer* box = show(HorizontalButtonsAlert::create(captions({"No", "Yes"})));
    // This undoes the delegate that show() has just set.
    box->setDelegate(nullptr);
    step(100, 0.01f);
    TouchDriver::tap(kCloseCross);
    TouchDriver::tap(choiceButton(0));
    // The empty log says two things: nothing was reported, and the buttons still claimed their
    // touches, or the screen below would have noted them.
    EXPECT_TRUE(shower.log.empty());
    EXPECT_EQ(box->getParent(), screen);
}

TEST_F(MessageBoxTest, ChoiceButtonsLieInARowAndEnterOneAfterAnother) {
    HorizontalButtonsAlert* box = HorizontalButtonsAlert::create(captions({"No", "Yes", "Maybe"}));
    ASSERT_NE(box, nullptr);
    // The buttons stand 195 points apart from x = 170 on, and their pictures alternate between
    // btn_15.png and btn_07.png. They share the menu with the cross, which comes first.
    EXPECT_EQ(box->getMenu()->dump(),
              "Menu tag=1004 z=0 pos=(0,0)\n"
              "  CustomMenuItemSprite tag=1005 z=0 pos=(515,375) scale=0\n"
              "    Sprite z=0 pos=(0,0) picture=\"btn_cross.png\"\n"
              "  CustomMenuItemSprite tag=100 z=0 pos=(170,95) scale=0\n"
              "    Sprite z=0 pos=(0,0) picture=\"btn_15.png\"\n"
              "    Label z=0 pos=(75,35) text=\"No\"\n"
              "  CustomMenuItemSprite tag=101 z=0 pos=(365,95) scale=0\n"
              "    Sprite z=0 pos=(0,0) picture=\"btn_07.png\"\n"
              "    Label z=0 pos=(75,35) text=\"Yes\"\n"
              "  CustomMenuItemSprite tag=102 z=0 pos=(560,95) scale=0\n"
              "    Sprite z=0 pos=(0,0) picture=\"btn_15.png\"\n"
              "    Label z=0 pos=(75,35) text=\"Maybe\"\n");
    // The caption is the button's last child, after its picture; the cast relies on that order.
    auto* caption = static_cast<Label*>(box->getMenu()->getChildByTag(100)->getChildren().back());
    EXPECT_EQ(caption->getFontName(), "DOVarav_o.ttf");
    EXPECT_EQ(caption->getFontSize(), 30);
    EXPECT_EQ(caption->getColor(), Color3B::white());

    show(box);
    // At 0.15 s the first button, due at 0.1 s, has begun to grow and the second, due at 0.2 s,
    // has not. Ten frames later, at 0.25 s, the second is growing and the third, due at 0.3 s,
    // still waits.
    step(15, 0.01f);  // button i enters after (i + 1) x 0.1 s
    Menu* menu = box->getMenu();
    EXPECT_GT(menu->getChildByTag(100)->getScale(), 0);
    EXPECT_EQ(menu->getChildByTag(101)->getScale(), 0);
    step(10, 0.01f);
    EXPECT_GT(menu->getChildByTag(101)->getScale(), 0);
    EXPECT_EQ(menu->getChildByTag(102)->getScale(), 0);
    step(100, 0.01f);
    for (int tag : {100, 101, 102}) EXPECT_EQ(menu->getChildByTag(tag)->numberOfRunningActions(), 1u) << "breathing";
}

TEST_F(MessageBoxTest, OneCaptionGivesOneButtonAtTheLeft) {
    HorizontalButtonsAlert* box = HorizontalButtonsAlert::create(captions({"OK"}));
    Menu* menu = box->getMenu();
    // The two children are the cross and the single choice button.
    ASSERT_EQ(menu->getChildrenCount(), 2u);
    auto* only = static_cast<MenuItemSprite*>(menu->getChildByTag(100));
    EXPECT_EQ(static_cast<Sprite*>(only->getNormalImage())->getPictureName(), "btn_15.png");
    // A lone button keeps the first place in the row instead of moving to the middle of the box.
    EXPECT_EQ(only->getPosition(), Vec2(170, 95));

    HorizontalButtonsAlert* odd = HorizontalButtonsAlert::create(nullptr);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getMenu()->getChildrenCount(), 1u) << "no captions, only the cross";
    Array* mixed = Array::create();
    // An entry that is no text still gets its button and tag, so the tags of later captions would
    // not shift.
    mixed->addObject(Integer::create(5));
    HorizontalButtonsAlert* uncaptioned = HorizontalButtonsAlert::create(mixed);
    auto* label = static_cast<Label*>(uncaptioned->getMenu()->getChildByTag(100)->getChildren().back());
    EXPECT_EQ(label->getString(), "") << "something else than a text gives no caption";
}

TEST_F(MessageBoxTest, ChoiceButtonsReportTheirTagAndTheCrossReportsAClose) {
    BaseAlertLayer* box = show(HorizontalButtonsAlert::create(captions({"No", "Yes"})));
    step(100, 0.01f);
    // The second button is tapped before the first, so the log shows that the tag comes from the
    // button and not from the order of presses.
    TouchDriver::tap(choiceButton(1));
    TouchDriver::tap(choiceButton(0));
    TouchDriver::tap(kCloseCross);
    EXPECT_EQ(shower.log, (Log{"button 101", "button 100", "close"}));
    EXPECT_EQ(shower.alerts, (std::vector<BaseAlertLayer*>{box, box, box}));
}

TEST_F(MessageBoxTest, AChoiceBoxCentresItsTextWhereThePlainBoxSetsItLower) {
    HorizontalButtonsAlert* choice = HorizontalButtonsAlert::create(captions({"No", "Yes"}));
    choice->setContentText("Leave?");
    EXPECT_EQ(choice->getContentLabel()->getPosition(), Vec2(270, 200));
    // Through the base type the text must land in the same place, so the box's actual class
    // decides the position. The choice box uses the middle, 400 / 2 = 200, and the plain box sits
    // 45 points lower at 155.
    BaseAlertLayer* asBase = choice;
    asBase->setContentText("Leave?");
    EXPECT_EQ(choice->getContentLabel()->getPosition(), Vec2(270, 200));
    BaseAlertLayer* plain = BaseAlertLayer::create();
    plain->setContentText("Leave?");
    EXPECT_EQ(plain->getContentLabel()->getPosition(), Vec2(270, 155));
}

TEST_F(MessageBoxTest, ALongTextGrowsAroundItsCentre) {
    BaseAlertLayer* box = BaseAlertLayer::create();
    std::string text;
    // 200 characters are far too many for one line of 400 points, so the label has to wrap.
    for (int i = 0; i < 40; ++i) text += "word ";
    box->setContentText(text.c_str());
    Label* content = box->getContentLabel();
    EXPECT_EQ(content->getString(), text);
    EXPECT_GT(content->getLines().size(), 3u);
    // Had the label been held by an edge, the extra lines would have called for a new position to
    // keep the text in place.
    EXPECT_EQ(content->getPosition(), Vec2(270, 155));
}

TEST_F(MessageBoxTest, TheReceiverMayRemoveTheBoxFromItsCallback) {
    struct Remover : BaseAlertLayerDelegate {
        void baseAlertLayerDidClickClose(BaseAlertLayer* alert) override {
            // The box is removed while its own press is still being handled, so it may be gone
            // once this returns. Only the receiver's counter is touched afterwards, not the box.
            alert->removeFromParentAndCleanup(true);
            ++closes;
        }
        int closes = 0;
    } remover;
    BaseAlertLayer* box = show(BaseAlertLayer::create());
    box->setDelegate(&remover);
    step(100, 0.01f);
    TouchDriver::tap(kCloseCross);
    step(2, 0.01f);
    EXPECT_EQ(remover.closes, 1);
    EXPECT_EQ(screen->getChildrenCount(), 0u);
    // The same spot is tapped again to show that no touch handler of the removed box is left
    // behind; the count stays at 1.
    TouchDriver::tap(kCloseCross);
    EXPECT_EQ(remover.closes, 1);
}

}  // namespace
