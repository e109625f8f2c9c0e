#include "shop/BuyHeartLayer.h"

#include <string>

#include "core/BaseAlertLayer.h"
#include "core/CreditDiamondBar.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/Fonts.h"
#include "core/GameAnalytics.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/LMLoadingIndicator.h"
#include "core/Localization.h"
#include "core/LumoraAnimation.h"
#include "core/ScreenLayers.h"
#include "core/ScreenNavigator.h"
#include "core/UserInfo.h"
#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/input/Menu.h"
#include "engine/network/HttpClient.h"
#include "engine/pictures/Sprite.h"
#include "engine/text/Label.h"
#include "server/AnswerFields.h"
#include "server/JSONManager.h"
#include "shop/PurchaseLedger.h"
#include "shop/ShopAlerts.h"
#include "shop/ShopRules.h"

using namespace engine;

namespace {

constexpr const char* kHeadingFont = Fonts::kCaption;
constexpr const char* kOfferFont = Fonts::kNumber;
constexpr float kHeadingSize = 35;
constexpr float kOfferSize = 45;
constexpr float kBuyCaptionSize = 35;
constexpr float kAskCaptionSize = 26;
constexpr float kTextBoxWidth = 500;
constexpr int kIndicatorZOrder = ScreenLayers::kZOrderFront;

// A boxWidth of 0 gives a label as wide as its text, which the heart caption needs because its own
// width goes into its position. A positive boxWidth gives a left-aligned block of that width.
Label* offerLabel(const char* text, const char* font, float size, float boxWidth) {
    Label* label = boxWidth > 0 ? Label::create(text, font, size, Size(boxWidth, 0), TextHAlignment::Left,
                                                TextVAlignment::Center)
                                : Label::create(text, font, size);
    label->setColor(CustomUtilities::getBrownColor());
    return label;
}

CustomMenuItemSprite* captionedButton(const char* picture, const char* caption, float captionSize, BuyHeartLayer* shop,
                                      void (BuyHeartLayer::*handler)(Ref*)) {
    CustomMenuItemSprite* button = CustomMenuItemSprite::create(Sprite::create(picture), nullptr, shop, handler);
    if (!button) return nullptr;
    const Size& size = button->getContentSize();
    Label* label = Label::create(caption, Fonts::kCaption, captionSize);
    label->setColor(CustomUtilities::getWhiteColor());
    label->setPosition(size.width / 2, size.height / 2);
    button->addChild(label);
    LumoraAnimation::pombleAnimationWithObject(button);
    return button;
}

}  // namespace

BuyHeartLayer* BuyHeartLayer::create(BuyHeartLayerPushFromLayer pushFrom) {
    return createAutoreleased<BuyHeartLayer>(pushFrom);
}

// Fails when the base board or the offer's panel fails; a missing coin bar is no failure. The
// indicator is added last, with a z order far above the offer, so that it is drawn over it.
bool BuyHeartLayer::init(BuyHeartLayerPushFromLayer pushFrom) {
    if (!BaseCommonBoardLayer::init()) return false;
    HttpClient::getInstance()->dropAllButNewestWaiting();
    pushFrom_ = pushFrom;
    setBackButtonText(getStringWithKey("BACK"));
    setTitleText(getStringWithKey("MORE_LIVES"));
    addCoinBar();
    if (!addOffer()) return false;
    LMLoadingIndicator* indicator = LMLoadingIndicator::create();
    indicator->setPosition(0, 0);
    getContentLayer()->addChild(indicator, kIndicatorZOrder, kTagIndicator);
    indicator->centerIndicator();
    return true;
}

void BuyHeartLayer::addCoinBar() {
    UserInfo* profile = UserInfo::sharedInfo();
    CreditDiamondBar* bar = CreditDiamondBar::create(profile->getCredit(), profile->getDiamond());
    // The shop opens without the bar too, which is why the other methods test getCoinBar() before
    // they use it.
    if (!bar) return;
    bar->setDelegate(this);
    bar->setPosition(0, 0);
    bar->setScale(0);
    addChild(bar, 0, kTagCoinBar);
    LumoraAnimation::scaleToOriginalWithObject(bar, nullptr, 0.1f);
}

// The panel is the one picture the offer cannot do without, since the rest is laid out from its
// size. A missing heart, gem or button is skipped and the remaining parts are still shown.
bool BuyHeartLayer::addOffer() {
    Layer* content = getContentLayer();
    const Size& contentSize = content->getContentSize();

    Label* heading = offerLabel(getStringWithKey("GET_MORE_LIVES_BY"), kHeadingFont, kHeadingSize, kTextBoxWidth);
    const Size& headingSize = heading->getContentSize();
    // Nodes are placed by their centre, so half the size is added to reach the wanted edge: a
    // heading 500 wide gets its centre at 280 and its left edge at 30.
    heading->setPosition(headingSize.width / 2 + 30, contentSize.height - headingSize.height / 2 - 30);
    content->addChild(heading);

    Sprite* panel = Sprite::create("table_shoparea01.png");
    if (!panel) return false;
    const Size& panelSize = panel->getContentSize();
    panel->setPosition(contentSize.width / 2, contentSize.height - panelSize.height / 2 - 100);
    content->addChild(panel);

    if (Sprite* heart = Sprite::create("heart03.png")) {
        const float heartWidth = heart->getContentSize().width;
        heart->setPosition(heartWidth / 2 + 10, panelSize.height / 2);
        panel->addChild(heart);
        Label* hearts = offerLabel(getStringWithKey("MULTIPLE_5"), kOfferFont, kOfferSize, 0);
        // The caption follows the heart's right edge with a gap of 10. A heart 60 wide has its
        // centre at 40 and its right edge at 70, so the caption starts at 80.
        hearts->setPosition(hearts->getContentSize().width / 2 + heart->getPositionX() + heartWidth / 2 + 10,
                            panelSize.height / 2);
        panel->addChild(hearts);
    }
    if (Sprite* gem = Sprite::create("icn_diamond02.png")) {
        const float gemWidth = gem->getContentSize().width;
        gem->setPosition(panelSize.width - gemWidth / 2 - 80, panelSize.height / 2);
        panel->addChild(gem);
        Label* price = offerLabel("5", kOfferFont, kOfferSize, kTextBoxWidth);
        // The text is left-aligned in its 500 wide box, so the number starts 10 to the right of
        // the gem even though the box runs on far beyond the panel's gem area.
        price->setPosition(kTextBoxWidth / 2 + gem->getPositionX() + gemWidth / 2 + 10, panelSize.height / 2);
        panel->addChild(price);
    }

    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    content->addChild(menu, 0, kTagMenu);
    if (CustomMenuItemSprite* buy = captionedButton("btn_07.png", getStringWithKey("BUY"), kBuyCaptionSize, this,
                                                    &BuyHeartLayer::onBuyHeartClick)) {
        const Vec2& panelAt = panel->getPosition();
        // The button's right edge lines up with the panel's, and its centre lies on the panel's
        // lower edge, so its lower half hangs below the panel.
        buy->setPosition(panelAt.x + panelSize.width / 2 - buy->getContentSize().width / 2,
                         panelAt.y - panelSize.height / 2);
        menu->addChild(buy);
    }
    if (CustomMenuItemSprite* ask = captionedButton("btn_04.png", getStringWithKey("ASK_FRIENDS"), kAskCaptionSize,
                                                    this, &BuyHeartLayer::onAskFriendClick)) {
        ask->setPosition(contentSize.width / 2, contentSize.height - ask->getContentSize().height / 2 - 350);
        menu->addChild(ask);
    }
    return true;
}

CreditDiamondBar* BuyHeartLayer::getCoinBar() const {
    return dynamic_cast<CreditDiamondBar*>(getChildByTag(kTagCoinBar));
}

// Null until init has added the indicator, so callers test the result.
LMLoadingIndicator* BuyHeartLayer::getIndicator() const {
    return static_cast<LMLoadingIndicator*>(getContentLayer()->getChildByTag(kTagIndicator));
}

void BuyHeartLayer::onEnter() {
    BaseCommonBoardLayer::onEnter();
    // A store purchase still unrecorded goes out again on every shop's entry.
    PurchaseLedger::sharedLedger()->sendPendingRecord();
}

void BuyHeartLayer::backDidClicked(Ref* sender) {
    BaseCommonBoardLayer::backDidClicked(sender);
    ScreenNavigator::shared().leaveHeartShop(pushFrom_);
}

// The board's own buttons, the offer's menu and the coin bar take touches separately, so all three
// are switched here and again in enableAllBtns. Leaving one out would let a second purchase or a
// change of screen start while a request runs.
void BuyHeartLayer::disableAllBtns() {
    BaseCommonBoardLayer::disableAllBtns();
    if (auto* menu = dynamic_cast<Menu*>(getContentLayer()->getChildByTag(kTagMenu))) menu->setTouchEnabled(false);
    if (CreditDiamondBar* bar = getCoinBar()) bar->disableAllBtns();
}

void BuyHeartLayer::enableAllBtns() {
    BaseCommonBoardLayer::enableAllBtns();
    if (auto* menu = dynamic_cast<Menu*>(getContentLayer()->getChildByTag(kTagMenu))) menu->setTouchEnabled(true);
    if (CreditDiamondBar* bar = getCoinBar()) bar->enableAllBtns();
}

void BuyHeartLayer::creditDiamondBarDidClickAddDiamond() { ScreenNavigator::shared().openGemShop(kPushFromBuyHeartLayer); }

void BuyHeartLayer::creditDiamondBarDidClickAddCredit() { ScreenNavigator::shared().openCoinShop(kPushFromBuyHeartLayer); }

// --- buying ---

void BuyHeartLayer::onBuyHeartClick(Ref*) {
    GameAnalytics::logEvent("Click_Rate", GameAnalytics::sectionParams("Buy_Lives_Button"));
    UserInfo* profile = UserInfo::sharedInfo();
    // Tested on the device before anything is disabled or sent, so too few gems cost no request.
    if (!ShopRules::canBuyHearts(profile->getDiamond())) {
        showNotEnoughGems();
        return;
    }
    disableAllBtns();
    // The server gets the totals after the purchase, not the amounts bought. With five hearts for
    // five gems, a player holding 3 hearts and 12 gems sends "8" and "7".
    const std::string hearts = std::to_string(profile->getLife() + ShopRules::kHeartsPerPurchase);
    const std::string gems = std::to_string(profile->getDiamond() - ShopRules::kGemsPerHeartPurchase);
    buyHeartWithInfo(profile->getUserID(), hearts.c_str(), gems.c_str());
}

void BuyHeartLayer::buyHeartWithInfo(const char* userId, const char* heart, const char* gem) {
    if (LMLoadingIndicator* indicator = getIndicator()) indicator->startAnimating();
    JSONManager* request = JSONManager::create();
    // The delegate and the entry among the pending transfers are set before the request goes out,
    // so the answer finds its receiver in place.
    request->setDelegate(this);
    getPendingTransfers().add(request);
    request->buyHeartWithInfo(userId, heart, gem);
}

void BuyHeartLayer::jsonManagerDidParseBuyHeartWithDict(Dictionary* answer, JSONManager*) {
    if (LMLoadingIndicator* indicator = getIndicator()) indicator->stopAnimating();
    // Comes before any box is shown, so that turning the buttons on cannot undo what showing a box
    // does to them.
    enableAllBtns();
    const char* status = AnswerFields::textValue(answer, "status");
    // The status is compared as text. Anything but "1" counts as a refusal: the server's message
    // is shown with the status as its code, and neither gems nor hearts change.
    if (std::string(status) != "1") {
        showBox(ShopAlerts::connectionBox(AnswerFields::textValue(answer, "message"), status), 0);
        return;
    }
    // Taken from the profile now: a heart earned on the device meanwhile stays.
    UserInfo* profile = UserInfo::sharedInfo();
    profile->saveExtraTimeLife(0);
    // The change is applied to the present values. A player who had 3 hearts at the press and has
    // 4 when the answer arrives ends with 9, where copying the sent total would leave 8.
    profile->setDiamond(profile->getDiamond() - ShopRules::kGemsPerHeartPurchase);
    profile->setLife(profile->getLife() + ShopRules::kHeartsPerPurchase);
    if (CreditDiamondBar* bar = getCoinBar()) bar->updateDiamondShowAnimated();
    showHeartsAdded();
}

// The profile is changed on an accepted answer and not at the press, so there is nothing to take
// back here.
void BuyHeartLayer::jsonManagerDidFail(JSONManager*, const char* code) {
    if (LMLoadingIndicator* indicator = getIndicator()) indicator->stopAnimating();
    enableAllBtns();
    showBox(CustomUtilities::noConnectionAlert(code), kTagNoConnectionBox);
}

void BuyHeartLayer::onAskFriendClick(Ref*) {
    GameAnalytics::logEvent("Click_Rate", GameAnalytics::sectionParams("Ask_Friend_Life_Button"));
    ScreenNavigator::shared().openHeartRequestList();
}

// --- boxes ---

void BuyHeartLayer::showBox(BaseAlertLayer* box, int tag) { ShopAlerts::show(this, this, box, tag); }

// The captions go in as NOT_NOW, then BUY. The press comes back to
// horizontalButtonsAlertDidClickButton, which tells the two apart by the button's tag.
void BuyHeartLayer::showNotEnoughGems() {
    Array* captions = Array::create();
    captions->addObject(String::create(getStringWithKey("NOT_NOW")));
    captions->addObject(String::create(getStringWithKey("BUY")));
    HorizontalButtonsAlert* box = HorizontalButtonsAlert::create(captions);
    if (!box) return;
    box->setTitleText(getStringWithKey("NOT_ENOUGH_GEMS"));
    box->setContentText(getStringWithKey("ALERT_NO_GEM"));
    showBox(box, kTagNotEnoughGemsBox);
}

void BuyHeartLayer::showHeartsAdded() {
    BaseAlertLayer* box = BaseAlertLayer::create();
    if (!box) return;
    box->setTitleText(getStringWithKey("ALERT_THANK_YOU"));
    box->setContentText(getStringWithKey("FIVE_LIVES_ADDED"));
    // The heart and its caption are extras drawn on the box's board; without a board the box still
    // appears with its title and text.
    if (Sprite* board = box->getPopoutBox()) {
        const Size& size = board->getContentSize();
        if (Sprite* heart = Sprite::create("heart01.png")) {
            heart->setPosition(size.width / 2 - 50, size.height / 2 + 30);
            board->addChild(heart);
        }
        Label* label = Label::create(getStringWithKey("ALERT_MULTIPLE_5"), kOfferFont, kOfferSize,
                                     Size(size.width - 140, 0), TextHAlignment::Center, TextVAlignment::Center);
        label->setColor(CustomUtilities::getBrownColor());
        label->setPosition(size.width / 2, size.height / 2 + 30);
        board->addChild(label);
    }
    showBox(box, kTagThankYouBox);
}

void BuyHeartLayer::baseAlertLayerDidClickClose(BaseAlertLayer* alert) { ShopAlerts::close(this, alert); }

void BuyHeartLayer::horizontalButtonsAlertDidClickButton(Node* button, BaseAlertLayer* alert) {
    const bool buy = button && button->getTag() == kTagBuyChoice;
    ShopAlerts::close(this, alert);
    if (buy) ScreenNavigator::shared().openGemShop(kPushFromBuyHeartLayer);
}
