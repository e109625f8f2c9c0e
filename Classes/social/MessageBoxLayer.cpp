#include "social/MessageBoxLayer.h"

#include <string>

#include "core/BaseAlertLayer.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/Fonts.h"
#include "core/LMLoadingIndicator.h"
#include "core/Localization.h"
#include "core/ScreenLayers.h"
#include "core/ScreenNavigator.h"
#include "core/ShareManager.h"
#include "core/UserInfo.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/input/Menu.h"
#include "engine/input/ScrollView.h"
#include "engine/network/HttpClient.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/SpriteBatchNode.h"
#include "engine/text/Label.h"
#include "server/AnswerFields.h"
#include "server/JSONManager.h"
#include "social/RowList.h"

using namespace engine;

namespace {

constexpr const char* kFont = Fonts::kCaption;
constexpr const char* kRowPicture = "table_rankingcurrent.png";
constexpr const char* kFramePicture = "fb_photo_frame.png";
constexpr float kTextSize = 30;
constexpr int kIndicatorZOrder = ScreenLayers::kZOrderFront;
// Added to the height of the row picture to give the distance from one row to the next.
constexpr float kRowPitchExtra = 60;
constexpr float kEmptyPictureRise = 40;
const Size kNameBox(210, 35);
const Size kMessageBox(210, 160);
const Size kSecondTextBox(250, 0);

Label* addText(Node* parent, const std::string& text, const Size& box, const Color3B& colour) {
    Label* label = Label::create(text, kFont, kTextSize, box, TextHAlignment::Left, TextVAlignment::Top);
    label->setColor(colour);
    parent->addChild(label);
    return label;
}

// Builds a name such as img_nomessage_en.png, which is also the result when no language is known.
std::string emptyListPictureName() {
    const char* language = getRequestLanguage();
    return std::string("img_nomessage_") + (language ? language : "en") + ".png";
}

}  // namespace

MessageBoxLayer* MessageBoxLayer::create(MessageBoxLayerPushFromLayer pushFrom) {
    return createAutoreleased<MessageBoxLayer>(pushFrom);
}

MessageBoxLayer::MessageBoxLayer() = default;

MessageBoxLayer::~MessageBoxLayer() {
    // The scroll view is reference counted and may be held elsewhere for longer than this layer,
    // so it must not keep a pointer to it.
    if (listView_) listView_->setDelegate(nullptr);
}

bool MessageBoxLayer::init(MessageBoxLayerPushFromLayer pushFrom) {
    if (!BaseCommonBoardLayer::init()) return false;
    // Thins out the requests already waiting before the inbox request joins the queue.
    HttpClient::getInstance()->dropAllButNewestWaiting();
    pushFrom_ = pushFrom;
    setBackButtonText(getStringWithKey("BACK"));
    setTitleText(getStringWithKey("MESSAGE_BOX"));

    Layer* content = getContentLayer();
    // Created once and reused for every build. It is not added to the content here but handed to
    // RowList::show when there are rows to display.
    listView_ = ScrollView::create(content->getContentSize());
    listView_->setBounceable(true);
    listView_->setPosition(0, 0);

    if (LMLoadingIndicator* indicator = LMLoadingIndicator::create()) {
        indicator->setPosition(0, 0);
        content->addChild(indicator, kIndicatorZOrder, kTagIndicator);
        indicator->centerIndicator();
    }

    // Dropping the old inbox first means the screen starts without rows from an earlier visit.
    UserInfo::sharedInfo()->destroyMessageBoxArray();
    getMessageBoxWithInfo(UserInfo::sharedInfo()->getUserID());
    return true;
}

LMLoadingIndicator* MessageBoxLayer::getIndicator() const {
    return dynamic_cast<LMLoadingIndicator*>(getContentLayer()->getChildByTag(kTagIndicator));
}

// Each rebuild makes a new container and menu, so the menu is looked up when needed. The result is
// null until the first rows have been built.
Menu* MessageBoxLayer::getRowMenu() const {
    Node* container = listView_ ? listView_->getContainer() : nullptr;
    return container ? dynamic_cast<Menu*>(container->getChildByTag(kTagRowMenu)) : nullptr;
}

// --- requests ---

void MessageBoxLayer::getMessageBoxWithInfo(const char* userId) {
    if (LMLoadingIndicator* indicator = getIndicator()) indicator->startAnimating();
    JSONManager* request = JSONManager::create();
    request->setDelegate(this);
    getPendingTransfers().add(request);
    request->getMessageBoxWithInfo(userId);
}

// The last three arguments are the player's totals after the gift, not the size of the gift. The
// buttons go off here and the answer handler does not switch them on: both of its outcomes open a
// box, and closing that box does it.
void MessageBoxLayer::readMessageWithInfo(const char* userId, const char* msgType, const char* msgId,
                                          const char* bonusId, const char* heart, const char* gem,
                                          const char* gold) {
    disableAllBtns();
    if (LMLoadingIndicator* indicator = getIndicator()) indicator->startAnimating();
    JSONManager* request = JSONManager::create();
    request->setDelegate(this);
    getPendingTransfers().add(request);
    request->readMessageWithInfo(userId, msgType, msgId, bonusId, heart, gem, gold);
}

// A refusal returns before the cache is touched. When the answer holds no records, nothing is
// added to the inbox and updateTable can show the picture for an empty list.
void MessageBoxLayer::jsonManagerDidParseGetMessageBoxWithArray(Array* records, JSONManager*, String* message) {
    if (LMLoadingIndicator* indicator = getIndicator()) indicator->stopAnimating();
    if (message) {
        showMessageBox(getStringWithKey("ALERT_CONNECTION"), message->getCString(), RowList::refusalCode(records).c_str());
        return;
    }
    Array* inbox = UserInfo::sharedInfo()->initMessageBoxArray();
    if (records)
        for (Ref* record : *records) inbox->addObject(record);
    updateTable();
}

void MessageBoxLayer::jsonManagerDidParseReadMessageWithDict(Dictionary* answer, JSONManager*) {
    if (LMLoadingIndicator* indicator = getIndicator()) indicator->stopAnimating();
    const std::string status = AnswerFields::textValue(answer, "status");
    const char* message = AnswerFields::textValue(answer, "message");
    if (status != "1") {
        showMessageBox(getStringWithKey("ALERT_CONNECTION"), message, status.c_str());
        return;
    }
    UserInfo* profile = UserInfo::sharedInfo();
    // These are complete totals worked out at the press, so they replace the profile's values and
    // are not added to them. With 3 hearts and a gift of 1, the profile stays at 3 until this
    // point and then becomes 4.
    profile->setLife(static_cast<int>(pendingTotals_.hearts));
    profile->setDiamond(pendingTotals_.gems);
    profile->setCredit(pendingTotals_.coins);
    profile->saveExtraTimeLife(0);
    // With the app sent to the background since the press, the cached list is gone; the
    // fetch that the return sends brings it back without the answered message.
    if (Array* inbox = profile->getMessageBoxArray()) {
        // The old rows must go before the rebuild. If the answered message was the last one,
        // updateTable returns after placing the empty picture and would leave them on screen.
        removeListView();
        for (std::size_t i = 0; i < inbox->count(); ++i) {
            // The search goes by message id because a fetch since the press may have changed the
            // order. It stops after the removal, so the shifted indexes do no harm.
            if (selectedMsgId_ == AnswerFields::textValue(inbox->objectAtIndexAs<Dictionary>(i), "msgid")) {
                inbox->removeObjectAtIndex(i);
                break;
            }
        }
        updateTable();
    }
    // Has to follow the rebuild: opening the box switches off the row menu, and updateTable may
    // just have made a new one.
    showMessageBox(getStringWithKey("ALERT_NOTICE"), message, nullptr);
}

void MessageBoxLayer::jsonManagerDidFail(JSONManager*, const char* code) {
    if (LMLoadingIndicator* indicator = getIndicator()) indicator->stopAnimating();
    showMessageBox(CustomUtilities::noConnectionAlert(code), kTagNoConnectionBox);
}

// --- the list ---

void MessageBoxLayer::removeListView() {
    // Kept for the next build, so its own steps must survive the removal.
    if (listView_) listView_->removeFromParentAndCleanup(false);
    pictures_.clear();
}

// Draws either the rows or the picture for an empty inbox. The old empty picture is removed first
// in both cases, so repeated calls do not stack pictures.
void MessageBoxLayer::updateTable() {
    Layer* content = getContentLayer();
    const Size area = content->getContentSize();
    Array* inbox = UserInfo::sharedInfo()->getMessageBoxArray();
    const std::size_t count = inbox ? inbox->count() : 0;
    if (emptyPicture_) emptyPicture_->removeFromParent();
    emptyPicture_.reset();
    if (count == 0) {
        emptyPicture_ = Sprite::create(emptyListPictureName());
        if (emptyPicture_) {
            emptyPicture_->setPosition(area.width / 2, area.height / 2 + kEmptyPictureRise);
            content->addChild(emptyPicture_.get());
        }
        return;
    }
    Sprite* measure = Sprite::create(kRowPicture);
    if (!measure) return;
    const float rowWidth = measure->getContentSize().width;
    const float rowPitch = measure->getContentSize().height + kRowPitchExtra;
    // One extra pitch leaves space below the last row. With 5 messages and a pitch of 200 the
    // height is 1200: row 0 starts at 1200, row 4 at 400, and the lowest 200 stay empty.
    const float height = rowPitch * static_cast<float>(count + 1);

    Menu* rows = Menu::create();
    SpriteBatchNode* lines = nullptr;
    Node* container = RowList::makeContainer(Size(rowWidth, height), rows, kTagRowMenu, &lines);
    pictures_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        addRow(container, rows, lines, inbox->objectAtIndexAs<Dictionary>(i), static_cast<int>(i),
               height - static_cast<float>(i) * rowPitch, rowWidth, rowPitch);
    }
    RowList::show(listView_.get(), container, this, content);
}

// Places one message downwards from rowTop, with the kind chosen by msgtype deciding the button,
// the default picture and the text layout. The index becomes the button's tag, from which the
// press finds the record.
void MessageBoxLayer::addRow(Node* container, Menu* rows, SpriteBatchNode* lines, Dictionary* record, int index,
                             float rowTop, float rowWidth, float rowPitch) {
    const MessageRules::Kind& kind = MessageRules::kindOf(AnswerFields::intValue(record, "msgtype"));
    RowList::addSeparator(lines, index, rowTop, rowWidth, rowPitch);
    if (CustomMenuItemSprite* button =
            RowList::addButton(rows, index, Sprite::create(kind.buttonPicture), getStringWithKey(kind.captionKey),
                               kind.captionSize, [this](Ref* sender) { onRequestBtnClick(sender); })) {
        button->setPosition(rowWidth - button->getContentSize().width / 2 - 15, rowTop - rowPitch / 2 - 43);
    }
    Sprite* picture = Sprite::create(kind.defaultPicture);
    if (picture) {
        const Size size = picture->getContentSize();
        picture->setPosition(size.width / 2 + 30, rowTop - size.height / 2 - 26);
        container->addChild(picture);
    }
    // Registered even when the picture could not be made, so that every row adds one entry, and
    // before the load call further down.
    pictures_.add(picture);
    if (Sprite* frame = Sprite::create(kFramePicture)) {
        const Size size = frame->getContentSize();
        frame->setPosition(size.width / 2 + 24, rowTop - size.height / 2 - 20);
        container->addChild(frame);
    }
    const char* text = AnswerFields::textValue(record, "msgen");
    // A message from a friend shows the sender's name here and its text in a second label below.
    // Other messages have no name line, so their text takes this place and gets the taller box.
    Label* first = addText(container, kind.fromFriend ? AnswerFields::textValue(record, "sendername") : text,
                           kind.fromFriend ? kNameBox : kMessageBox, CustomUtilities::getGrayColor());
    const Size firstSize = first->getContentSize();
    first->setPosition(firstSize.width / 2 + 135, rowTop - firstSize.height / 2 - 18);
    if (kind.fromFriend) {
        Label* second = addText(container, text, kSecondTextBox, CustomUtilities::getBrownColor());
        const Size size = second->getContentSize();
        // Placed from the measured height of the name: with a name 35 high, starting 18 below the
        // row's top, the name ends at 53 and the text starts at 55.
        second->setPosition(size.width / 2 + 135, rowTop - firstSize.height - size.height / 2 - 20);
    }
    pictures_.load(AnswerFields::textValue(record, "senderimage"), getPendingTransfers(), this);
}

void MessageBoxLayer::imageConnectionDidFinishLoadingWithTexture(Texture2D* texture, ImageConnection* download) {
    pictures_.deliver(texture, download);
}

// --- answering a message ---

void MessageBoxLayer::updateTimeHeart() {
    UserInfo* profile = UserInfo::sharedInfo();
    if (profile->getLife() > UserInfo::kMaxHearts - 1) {
        profile->resetUpdateHeartBeginTime();
    } else if (!profile->isHeartBeginTimeNotSet()) {
        profile->updateTimeHeart();
    }
}

void MessageBoxLayer::onRequestBtnClick(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    Array* inbox = UserInfo::sharedInfo()->getMessageBoxArray();
    const int index = button ? button->getTag() : -1;
    // Rejects a sender that is not a node, a missing inbox and a tag outside the current list,
    // before the record is read.
    if (!inbox || index < 0 || static_cast<std::size_t>(index) >= inbox->count()) return;
    Dictionary* record = inbox->objectAtIndexAs<Dictionary>(static_cast<std::size_t>(index));
    selectedRow_ = index;
    const int msgType = AnswerFields::intValue(record, "msgtype");
    selectedMsgId_ = AnswerFields::textValue(record, "msgid");
    const std::string bonusId = AnswerFields::textValue(record, "bonusid");

    // Must run before getLife is read below, so that a change it makes to the hearts is included
    // in the new totals.
    updateTimeHeart();
    UserInfo* profile = UserInfo::sharedInfo();
    const MessageRules::Totals current{profile->getLife(), profile->getDiamond(), profile->getCredit()};
    const MessageRules::Totals gift{MessageRules::giftAmount(record, "heart"), MessageRules::giftAmount(record, "gem"),
                                    MessageRules::giftAmount(record, "gold")};
    // Both outcomes for full hearts return before anything is sent, so the message stays in the
    // inbox and can be answered later.
    const MessageRules::Answer answer = MessageRules::answer(msgType, current, gift);
    if (answer.outcome == MessageRules::Outcome::FriendHeartsFull) {
        showMessageBox(getStringWithKey("ALERT_NOTICE"), getStringWithKey("ALERT_LIVE_FROM_FRIEND_FULL"), nullptr);
        return;
    }
    if (answer.outcome == MessageRules::Outcome::ServerHeartsFull) {
        showMessageBox(getStringWithKey("ALERT_NOTICE"), getStringWithKey("ALERT_LIVE_FROM_SERVER_FULL"), nullptr);
        return;
    }
    // The post for message type 0 goes out along with the press and does not wait for the server
    // to accept the answer.
    if (msgType == 0 && ShareManager::sharedInstance()->isFacebookCurrentlyLoggedIn()) {
        const std::string link = MessageRules::giveLifeLink(JSONManager::getBaseURL(), getRequestLanguage(),
                                                            AnswerFields::textValue(record, "sendername"));
        ShareManager::sharedInstance()->shareFacebookWithDict(MessageRules::lifePost(link, "give"));
    }
    // The answer handler takes no amounts from the server's reply, so the totals have to be kept
    // here until it runs.
    pendingTotals_ = answer.totals;
    readMessageWithInfo(profile->getUserID(), std::to_string(msgType).c_str(), selectedMsgId_.c_str(), bonusId.c_str(),
                        std::to_string(answer.totals.hearts).c_str(), std::to_string(answer.totals.gems).c_str(),
                        std::to_string(answer.totals.coins).c_str());
}

// --- boxes and buttons ---

void MessageBoxLayer::showMessageBox(const char* title, const char* text, const char* code, int tag) {
    showMessageBox(RowList::makeBox(title, text, code), tag);
}

// A null box leaves the buttons as they are, since there would be nothing to close and so nothing
// to switch them on again.
void MessageBoxLayer::showMessageBox(BaseAlertLayer* box, int tag) {
    if (!box) return;
    RowList::showBox(this, box, this, tag);
    disableAllBtns();
}

void MessageBoxLayer::baseAlertLayerDidClickClose(BaseAlertLayer* box) {
    if (box) box->removeFromParentAndCleanup(true);
    enableAllBtns();
}

// Scrolling and the row buttons are separate touch receivers, so both are switched off. Before the
// first rows exist there is no row menu, and that step is skipped.
void MessageBoxLayer::disableAllBtns() {
    BaseCommonBoardLayer::disableAllBtns();
    if (listView_) listView_->setTouchEnabled(false);
    if (Menu* rows = getRowMenu()) rows->setTouchEnabled(false);
}

void MessageBoxLayer::enableAllBtns() {
    BaseCommonBoardLayer::enableAllBtns();
    if (listView_) listView_->setTouchEnabled(true);
    if (Menu* rows = getRowMenu()) rows->setTouchEnabled(true);
}

// --- leaving and coming back ---

void MessageBoxLayer::backDidClicked(Ref* sender) {
    BaseCommonBoardLayer::backDidClicked(sender);
    ScreenNavigator::shared().leaveMessageBox(pushFrom_);
}

// Takes the old rows off the screen and asks for the inbox again. The delegate is cleared before
// the view is removed, so the removal cannot call back into this layer; the layer is passed to
// RowList::show again at the next build with rows.
void MessageBoxLayer::appDidBecomeActive() {
    BaseCommonBoardLayer::appDidBecomeActive();
    if (!listView_) return;
    listView_->setDelegate(nullptr);
    removeListView();
    getMessageBoxWithInfo(UserInfo::sharedInfo()->getUserID());
}
