#include "shop/BuyDiamondLayer.h"

#include <algorithm>
#include <string>

#include "core/AndroidBridge.h"
#include "core/BaseAlertLayer.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/Fonts.h"
#include "core/LMLoadingIndicator.h"
#include "core/Localization.h"
#include "core/LumoraAnimation.h"
#include "core/ScreenLayers.h"
#include "core/ScreenNavigator.h"
#include "core/UserInfo.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/input/Menu.h"
#include "engine/input/ScrollView.h"
#include "engine/network/HttpClient.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/SpriteBatchNode.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "server/AnswerFields.h"
#include "server/JSONManager.h"
#include "shop/ProductPriceAsks.h"
#include "shop/PurchaseLedger.h"
#include "shop/ShopAlerts.h"
#include "shop/ShopRules.h"

using namespace engine;

namespace {

constexpr const char* kRowPicture = "table_rankingcurrent.png";
constexpr const char* kLinePicture = "line_ranking.png";
constexpr const char* kBuyPicture = "btn_11.png";
constexpr const char* kRowFont = Fonts::kNumber;
constexpr float kRowFontSize = 32;
constexpr const char* kCaptionFont = Fonts::kCaption;
constexpr float kCaptionFontSize = 27;
constexpr int kIndicatorZOrder = ScreenLayers::kZOrderFront;
constexpr float kListHeightMargin = 20;

// Null until updateTable has installed a container with the tagged menu, so disableAllBtns and
// enableAllBtns also work while the list is still loading.
Menu* rowMenuOf(ScrollView* listView) {
    Node* container = listView ? listView->getContainer() : nullptr;
    return container ? dynamic_cast<Menu*>(container->getChildByTag(BuyDiamondLayer::kTagRowMenu)) : nullptr;
}

}  // namespace

BuyDiamondLayer* BuyDiamondLayer::create(PushFromLayer pushFrom) { return createAutoreleased<BuyDiamondLayer>(pushFrom); }

BuyDiamondLayer::~BuyDiamondLayer() {
    // Another holder may keep the list view alive longer than this screen, so its pointer back
    // here is cleared before the screen gives up its own reference.
    if (listView_) listView_->setDelegate(nullptr);
    safeRelease(listView_);
    safeRelease(keptRows_);
}

bool BuyDiamondLayer::init(PushFromLayer pushFrom) {
    if (!BaseCommonBoardLayer::init()) return false;
    // Runs before this screen queues its own request, so the pack list request is not among those
    // considered here.
    HttpClient::getInstance()->dropAllButNewestWaiting();
    pushFrom_ = pushFrom;
    setBackButtonText(getStringWithKey("BACK"));
    setTitleText(getStringWithKey("GEM_SHOP"));

    Layer* content = getContentLayer();
    const Size& contentSize = content->getContentSize();
    listView_ = ScrollView::create(Size(contentSize.width, contentSize.height - kListHeightMargin));
    // Retained because the list gets a parent only at the end of updateTable; until then this
    // reference is what keeps it alive between callbacks.
    listView_->retain();
    listView_->setBounceable(true);
    listView_->setPosition(0, 0);
    keptRows_ = Array::create();
    keptRows_->retain();

    // The indicator has to be in place before the request below, since startIndicator finds it by
    // tag and does nothing when it is missing.
    LMLoadingIndicator* indicator = LMLoadingIndicator::create();
    indicator->setPosition(0, 0);
    content->addChild(indicator, kIndicatorZOrder, kTagIndicator);
    indicator->centerIndicator();

    getPurchaseItemListWithInfo(UserInfo::sharedInfo()->getUserID());
    return true;
}

const char* BuyDiamondLayer::amountKey() const { return "gem"; }
bool BuyDiamondLayer::sellsGems() const { return true; }
const char* BuyDiamondLayer::packIconPicture() const { return "icn_itemgem.png"; }

LMLoadingIndicator* BuyDiamondLayer::getIndicator() const {
    return static_cast<LMLoadingIndicator*>(getContentLayer()->getChildByTag(kTagIndicator));
}

void BuyDiamondLayer::startIndicator() {
    if (LMLoadingIndicator* indicator = getIndicator()) indicator->startAnimating();
}

void BuyDiamondLayer::stopIndicator() {
    if (LMLoadingIndicator* indicator = getIndicator()) indicator->stopAnimating();
}

// Sets the director running again when a store attempt ends in failure, whether the purchase
// failed or billing could not be set up.
void BuyDiamondLayer::resumeDirector() {
    Director::getInstance()->resume();
    Director::getInstance()->startAnimation();
}

// --- stage ---

void BuyDiamondLayer::onEnter() {
    BaseCommonBoardLayer::onEnter();
    PurchaseLedger* ledger = PurchaseLedger::sharedLedger();
    // Registered before sendPendingRecord, so that the answer to a resent record finds this screen
    // as the receiver.
    ledger->setDelegate(this);
    // The requests the screen's building queued are in; a record still waiting for its
    // answer goes out again behind them.
    ledger->sendPendingRecord();
}

void BuyDiamondLayer::onExit() {
    exited_ = true;
    PurchaseLedger* ledger = PurchaseLedger::sharedLedger();
    // The next screen may have registered itself before this one exits; its registration must not
    // be cleared.
    if (ledger->getDelegate() == this) ledger->setDelegate(nullptr);
    BaseCommonBoardLayer::onExit();
}

void BuyDiamondLayer::backDidClicked(Ref* sender) {
    BaseCommonBoardLayer::backDidClicked(sender);
    ScreenNavigator::shared().leaveShop(pushFrom_);
}

void BuyDiamondLayer::disableAllBtns() {
    BaseCommonBoardLayer::disableAllBtns();
    // The row buttons sit in a menu with its own touch switch, so the list view and the menu are
    // switched together.
    listView_->setTouchEnabled(false);
    if (Menu* rows = rowMenuOf(listView_)) rows->setTouchEnabled(false);
}

void BuyDiamondLayer::enableAllBtns() {
    BaseCommonBoardLayer::enableAllBtns();
    listView_->setTouchEnabled(true);
    if (Menu* rows = rowMenuOf(listView_)) rows->setTouchEnabled(true);
}

// --- boxes ---

void BuyDiamondLayer::showBox(BaseAlertLayer* box, int tag) { ShopAlerts::show(this, this, box, tag); }

void BuyDiamondLayer::baseAlertLayerDidClickClose(BaseAlertLayer* alert) { ShopAlerts::close(this, alert); }

// --- the pack list ---

void BuyDiamondLayer::getPurchaseItemListWithInfo(const char* userId) {
    startIndicator();
    JSONManager* request = JSONManager::create();
    request->setDelegate(this);
    getPendingTransfers().add(request);
    request->getPurchaseItemListWithInfo(userId);
}

void BuyDiamondLayer::jsonManagerDidParseGetPurchaseItemListWithArray(Array* rows, JSONManager*, String* message) {
    // A message means the server refused the list. The array then carries the status as its first
    // element; if that is missing, the box shows code 0.
    if (message) {
        stopIndicator();
        Integer* status = rows ? rows->objectAtIndexAs<Integer>(0) : nullptr;
        const std::string code = std::to_string(status ? status->getValue() : 0);
        ShopAlerts::show(this, this, ShopAlerts::connectionBox(message->getCString(), code.c_str()), 0,
                         disablesButtonsUnderRefusedList());
        return;
    }
    keepRowsAndAskForPrices(rows);
}

void BuyDiamondLayer::keepRowsAndAskForPrices(Array* rows) {
    keptRows_->removeAllObjects();
    askedProductIds_.clear();
    Array* ids = Array::create();
    // keptRows_, askedProductIds_ and ids grow together, so one index means the same pack in all
    // three. If the second of three rows is not listed, the third is kept at index 1. A null array
    // leaves them empty.
    for (std::size_t i = 0; rows && i < rows->count(); ++i) {
        auto* row = rows->objectAtIndexAs<Dictionary>(i);
        if (!row || !ShopRules::listsPack(AnswerFields::intValue(row, amountKey()))) continue;
        keptRows_->addObject(row);
        const char* productId = AnswerFields::textValue(row, "inapppurchaseid");
        askedProductIds_.push_back(productId);
        ids->addObject(String::create(productId));
    }
    // Set before the store is asked, so that an answer arriving during the call is not turned away
    // by androidBillingDidGetProductList.
    pricesAsked_ = true;
    ProductPriceAsks::sharedAsks()->ask(askedProductIds_);
    AndroidBridge::getProductInfoWithProductIDs(ids);
}

// The request is not looked at, which lets purchaseLedgerDidFailToRecord pass null and share this
// box.
void BuyDiamondLayer::jsonManagerDidFail(JSONManager*, const char* code) {
    stopIndicator();
    showBox(CustomUtilities::noConnectionAlert(code), kTagNoConnectionBox);
}

// --- prices and the list ---

void BuyDiamondLayer::androidBillingDidGetProductList() {
    std::vector<std::string> answered;
    // The price list is shared and carries no product ids here, so it is used only if the last
    // answered ask was for exactly these ids in this order. Otherwise prices would land on the
    // wrong packs.
    if (!pricesAsked_ || !ProductPriceAsks::sharedAsks()->lastAnswer(answered) || answered != askedProductIds_) {
        log("BuyDiamondLayer: a price list for other products is not shown");
        return;
    }
    stopIndicator();
    enableAllBtns();
    Array* prices = UserInfo::sharedInfo()->getAndroidPriceListArray();
    // Prices match rows by position, and the shorter list sets the limit: with 5 rows and 4
    // prices, rows 0 to 3 receive a price and row 4 is left as it came.
    const std::size_t priced = std::min(prices ? prices->count() : 0, keptRows_->count());
    for (std::size_t i = 0; i < priced; ++i) {
        auto* row = keptRows_->objectAtIndexAs<Dictionary>(i);
        if (auto* price = prices->objectAtIndexAs<String>(i)) row->setObject(price, "appleprice");
    }
    // After the screen has left the stage the prices are still stored in the rows, but no nodes
    // are built.
    if (!exited_) updateTable();
}

void BuyDiamondLayer::updateTable() {
    // This sprite is never shown; it only supplies the row height and width for the layout below.
    Sprite* measure = Sprite::create(kRowPicture);
    if (!measure) {
        log("BuyDiamondLayer: no %s, the list is not built", kRowPicture);
        return;
    }
    const float rowHeight = measure->getContentSize().height;
    const float rowWidth = measure->getContentSize().width;
    const float width = getContentLayer()->getContentSize().width;
    const std::size_t rowCount = keptRows_->count();
    // Two spare row heights stay empty below the last pack. With rows 100 high and 3 packs the
    // container is 500 high, the row centres lie at 450, 350 and 250, and the bottom 200 is free.
    const float height = rowHeight * static_cast<float>(rowCount + 2);

    Layer* container = Layer::create();
    container->setContentSize(Size(width, height));
    container->setTag(kTagListContainer);
    SpriteBatchNode* lines = SpriteBatchNode::create(kLinePicture);
    if (lines) {
        lines->setPosition(0, 0);
        container->addChild(lines);
    }
    Menu* menu = Menu::create();
    menu->setContentSize(container->getContentSize());
    menu->setPosition(0, 0);
    container->addChild(menu, 0, kTagRowMenu);

    for (std::size_t i = 0; i < rowCount; ++i) {
        auto* row = keptRows_->objectAtIndexAs<Dictionary>(i);
        const float index = static_cast<float>(i);
        const float centreY = height - rowHeight / 2 - index * rowHeight;
        if (lines) {
            Sprite* line = Sprite::createWithTexture(lines->getTexture());
            line->setPosition(width / 2, height - rowHeight - line->getContentSize().height / 2 - index * rowHeight);
            lines->addChild(line, static_cast<int>(i));
        }
        if (Sprite* icon = Sprite::create(packIconPicture())) {
            icon->setScale(0.5f);
            // A quarter of the full width is half the width shown at scale 0.5, so the icon's left
            // edge is 15 from the side whatever the picture's size.
            icon->setPosition(icon->getContentSize().width / 4 + 15, centreY);
            container->addChild(icon);
        }
        auto* price = row->objectForKeyAs<String>("appleprice");
        // The box starts at 100, right of the icon, and its width leaves room for the button: a
        // row 600 wide gives a box of 360 centred at 280, spanning 100 to 460.
        const Size textBox(rowWidth - 240, rowHeight);
        Label* text = Label::create(ShopRules::packText(AnswerFields::intValue(row, amountKey()),
                                                        price ? price->getCString() : nullptr),
                                    kRowFont, kRowFontSize, textBox, TextHAlignment::Left, TextVAlignment::Center);
        text->setColor(CustomUtilities::getBrownColor());
        text->setPosition(textBox.width / 2 + 100, centreY);
        container->addChild(text);

        CustomMenuItemSprite* buy =
            CustomMenuItemSprite::create(Sprite::create(kBuyPicture), nullptr, this, &BuyDiamondLayer::onBuyClick);
        // Without a button the row still shows its icon and text, but cannot be bought.
        if (!buy) continue;
        const Size& buttonSize = buy->getContentSize();
        buy->setPosition(width - buttonSize.width / 2 - 15, centreY);
        // onBuyClick reads this tag back as the index into keptRows_, so the rows must not be
        // reordered while these buttons exist.
        buy->setTag(static_cast<int>(i));
        menu->addChild(buy);
        LumoraAnimation::pombleAnimationWithObject(buy);
        Label* caption = Label::create(getStringWithKey("BUY"), kCaptionFont, kCaptionFontSize);
        caption->setColor(CustomUtilities::getWhiteColor());
        caption->setPosition(buttonSize.width / 2, buttonSize.height / 2);
        buy->addChild(caption);
    }

    container->setAnchorPoint(Vec2(0, 0));
    listView_->setContainer(container);
    listView_->setContentSize(container->getContentSize());
    listView_->setTouchEnabled(true);
    listView_->setDelegate(this);
    listView_->setDirection(ScrollView::Direction::Vertical);
    // A later price answer rebuilds the container only; the list view itself is added once.
    if (!listView_->getParent()) getContentLayer()->addChild(listView_);
    // Starts at the first pack by aligning the container's top with the view's top: a view 300
    // high over a container of 500 needs an offset of -200.
    listView_->setContentOffset(Vec2(0, listView_->getViewSize().height - height), false);
    listView_->updateInset();
}

// --- buying ---

void BuyDiamondLayer::onBuyClick(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (!button || button->getTag() < 0 || static_cast<std::size_t>(button->getTag()) >= keptRows_->count()) return;
    LumoraAnimation::pombleAnimationWithObject(button);
    selectedRow_ = button->getTag();
    disableAllBtns();
    startIndicator();
    auto* row = keptRows_->objectAtIndexAs<Dictionary>(static_cast<std::size_t>(selectedRow_));
    if (!PurchaseLedger::sharedLedger()->purchaseDidStart(packOf(row))) {
        stopIndicator();
        enableAllBtns();
        return;
    }
    AndroidBridge::startPuchasingProgressWithProductID(AnswerFields::textValue(row, "inapppurchaseid"));
}

// Only this shop's currency: a pack that also carries the other one is sold here for this
// one, and the record leaves the other as the profile holds it.
StorePack BuyDiamondLayer::packOf(Dictionary* row) const {
    StorePack pack;
    pack.userId = UserInfo::sharedInfo()->getUserID();
    pack.purchaseId = AnswerFields::textValue(row, "purchaseid");
    const long amount = AnswerFields::intValue(row, amountKey());
    if (sellsGems()) {
        pack.gem = amount;
    } else {
        pack.gold = amount;
    }
    return pack;
}

void BuyDiamondLayer::inAppPurchaseDidSuccess() {
    // The ledger has sent the record already, and the shop waits for its answer or its
    // failure; a record that waits for its player (or a report with no purchase started
    // here) leaves nothing to wait for.
    if (PurchaseLedger::sharedLedger()->isRecording()) {
        disableAllBtns();
        startIndicator();
        return;
    }
    stopIndicator();
    enableAllBtns();
}

void BuyDiamondLayer::inAppPurchaseDidFail() {
    stopIndicator();
    enableAllBtns();
    resumeDirector();
}

void BuyDiamondLayer::androidInAppBillingFailedSetup() {
    enableAllBtns();
    stopIndicator();
    resumeDirector();
    showBox(ShopAlerts::connectionBox(getStringWithKey("ALERT_SERVER_ERROR"), kBillingSetUpFailedCode), 0);
}

// Ends the wait for the game server's record of a purchase. A refusal shows the server's own
// message and status; an accepted record brings the thank-you box, whose separate tag tells it
// from the error boxes.
void BuyDiamondLayer::purchaseLedgerDidRecordPurchase(bool accepted, const char* status, const char* message) {
    stopIndicator();
    if (!accepted) {
        showBox(ShopAlerts::connectionBox(message, status), 0);
        return;
    }
    BaseAlertLayer* box = BaseAlertLayer::create();
    if (!box) return;
    box->setTitleText(getStringWithKey("ALERT_THANK_YOU"));
    box->setContentText(getStringWithKey("THANKS_FOR_YOUR_PURCHASE"));
    showBox(box, kTagThankYouBox);
}

void BuyDiamondLayer::purchaseLedgerDidFailToRecord(const char* code) { jsonManagerDidFail(nullptr, code); }
