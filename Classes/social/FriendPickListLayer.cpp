#include "social/FriendPickListLayer.h"

#include <string>

#include "core/BaseAlertLayer.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/LMLoadingIndicator.h"
#include "core/Localization.h"
#include "core/LowPriorityMenu.h"
#include "core/LumoraAnimation.h"
#include "core/UserInfo.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/input/Menu.h"
#include "engine/input/ScrollView.h"
#include "engine/input/Touch.h"
#include "engine/network/HttpClient.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/SpriteBatchNode.h"
#include "engine/text/Label.h"
#include "server/AnswerFields.h"

using namespace engine;

namespace {

constexpr const char* kFont = "DOVarav_o.ttf";
constexpr const char* kRowPicture = "table_rankingcurrent.png";
constexpr const char* kLinePicture = "line_ranking.png";
constexpr const char* kButtonPicture = "btn_10.png";
constexpr const char* kDefaultPicture = "ranking_profilepic.png";
constexpr const char* kFramePicture = "fb_photo_frame.png";
constexpr int kIndicatorZOrder = 9999;
constexpr float kRowPitchExtra = 40;
// The list's top edge lies this far below the table's top on both screen sizes.
constexpr float kListTopBelowTable = 350;
constexpr float kNameSize = 32;
const Size kNameBox(180, 0);

}  // namespace

FriendPickListLayer::FriendPickListLayer(const Design& design) : design_(design) {}

FriendPickListLayer::~FriendPickListLayer() {
    if (listView_) listView_->setDelegate(nullptr);
    if (auto* rows = dynamic_cast<LowPriorityMenu*>(getRowMenu())) rows->setDelegate(nullptr);
}

float FriendPickListLayer::tallScreenExtra() const { return CustomUtilities::isIphone5() ? kTallScreenExtra : 0; }

void FriendPickListLayer::setUpList(int screenKind) {
    HttpClient::getInstance()->dropAllButNewestWaiting();
    setScreenKind(screenKind);
    setBackButtonText(getStringWithKey("BACK"));
    if (Node* menu = getChildByTag(kTagButtonMenu)) {
        if (Node* play = menu->getChildByTag(kTagPlayButton)) play->removeFromParent();
    }
    Node* box = getContentBox();
    Sprite* measure = Sprite::create(kRowPicture);
    const float rowWidth = measure ? measure->getContentSize().width : 0;
    const float extra = tallScreenExtra();
    const float viewHeight = kListHeight + extra;
    listView_ = ScrollView::create(Size(rowWidth, viewHeight));
    listView_->setBounceable(true);
    if (box) {
        const Size area = box->getContentSize();
        listView_->setPosition((area.width - rowWidth) / 2, area.height - viewHeight / 2 - kListTopBelowTable - extra / 2);
        if (LMLoadingIndicator* indicator = LMLoadingIndicator::create()) {
            indicator->setPosition(0, 0);
            box->addChild(indicator, kIndicatorZOrder, design_.indicatorTag);
            indicator->centerIndicator();
        }
    }
}

LMLoadingIndicator* FriendPickListLayer::getListIndicator() const {
    Node* box = getContentBox();
    return box ? dynamic_cast<LMLoadingIndicator*>(box->getChildByTag(design_.indicatorTag)) : nullptr;
}

void FriendPickListLayer::startIndicator() {
    if (LMLoadingIndicator* indicator = getListIndicator()) indicator->startAnimating();
}

void FriendPickListLayer::stopIndicator() {
    if (LMLoadingIndicator* indicator = getListIndicator()) indicator->stopAnimating();
}

Menu* FriendPickListLayer::getRowMenu() const {
    Node* container = listView_ ? listView_->getContainer() : nullptr;
    return container ? dynamic_cast<Menu*>(container->getChildByTag(kTagRowMenu)) : nullptr;
}

Dictionary* FriendPickListLayer::recordOf(Ref* sender) const {
    auto* button = dynamic_cast<Node*>(sender);
    Array* list = cachedList();
    const int index = button ? button->getTag() : -1;
    if (!list || index < 0 || static_cast<std::size_t>(index) >= list->count()) return nullptr;
    return list->objectAtIndexAs<Dictionary>(static_cast<std::size_t>(index));
}

// --- the list ---

void FriendPickListLayer::takeListAnswer(Array* records, String* message, Array* (UserInfo::*initList)()) {
    stopIndicator();
    if (message) {
        auto* status = records ? dynamic_cast<Integer*>(records->objectAtIndex(0)) : nullptr;
        const std::string code = std::to_string(status ? status->getValue() : 0);
        showMessageBox(getStringWithKey("ALERT_CONNECTION"), message->getCString(), code.c_str());
        return;
    }
    Array* list = (UserInfo::sharedInfo()->*initList)();
    if (records)
        for (Ref* record : *records) list->addObject(record);
    updateTable();
}

void FriendPickListLayer::removeListView() {
    if (!listView_) return;
    listView_->setDelegate(nullptr);
    // Kept for the next build, so its own steps must survive the removal.
    listView_->removeFromParentAndCleanup(false);
    pictures_.clear();
    listDidGoAway();
}

void FriendPickListLayer::updateTable() {
    Node* box = getContentBox();
    Sprite* measure = Sprite::create(kRowPicture);
    if (!box || !listView_ || !measure) return;
    pictures_.clear();
    listDidGoAway();
    Array* list = cachedList();
    const std::size_t count = list ? list->count() : 0;
    const float rowWidth = measure->getContentSize().width;
    const float rowPitch = measure->getContentSize().height + kRowPitchExtra;
    const float height = rowPitch * static_cast<float>(count) + 1;

    Layer* container = Layer::create();
    container->setContentSize(Size(rowWidth, height));
    SpriteBatchNode* lines = SpriteBatchNode::create(kLinePicture);
    if (lines) {
        lines->setPosition(0, 0);
        container->addChild(lines);
    }
    LowPriorityMenu* rows = LowPriorityMenu::create();
    rows->setDelegate(this);
    rows->setContentSize(Size(rowWidth, height));
    rows->setPosition(0, 0);
    container->addChild(rows, 0, kTagRowMenu);
    for (std::size_t i = 0; i < count; ++i) {
        addRow(container, rows, lines, list->objectAtIndexAs<Dictionary>(i), static_cast<int>(i),
               height - static_cast<float>(i) * rowPitch, rowWidth, rowPitch);
    }
    if (auto* old = dynamic_cast<LowPriorityMenu*>(getRowMenu())) old->setDelegate(nullptr);
    container->setAnchorPoint(Vec2(0, 0));
    listView_->setContainer(container);
    listView_->setTouchEnabled(true);
    listView_->setDelegate(this);
    listView_->setDirection(ScrollView::Direction::Vertical);
    if (!listView_->getParent()) box->addChild(listView_.get(), 0);
    listView_->setContentOffset(Vec2(0, listView_->getViewSize().height - height), false);
}

void FriendPickListLayer::addRow(Node* container, Menu* rows, Node* lines, Dictionary* record, int index,
                                 float rowTop, float rowWidth, float rowPitch) {
    const float centre = rowTop - rowPitch / 2;
    if (auto* batch = dynamic_cast<SpriteBatchNode*>(lines)) {
        Sprite* line = Sprite::createWithTexture(batch->getTexture());
        line->setPosition(rowWidth / 2, rowTop - rowPitch - line->getContentSize().height / 2);
        batch->addChild(line, index);
    }
    Sprite* face = Sprite::create(kButtonPicture);
    if (face && design_.buttonPictureTag >= 0) face->setTag(design_.buttonPictureTag);
    if (CustomMenuItemSprite* button =
            CustomMenuItemSprite::create(face, nullptr, [this](Ref* sender) { rowButtonPressed(sender); })) {
        const Size size = button->getContentSize();
        button->setPosition(rowWidth - size.width / 2 - 15, centre);
        rows->addChild(button, 0, index);
        LumoraAnimation::pombleAnimationWithObject(button);
        Label* caption = Label::create(getStringWithKey(design_.buttonCaptionKey), kFont, design_.buttonCaptionSize);
        caption->setColor(CustomUtilities::getWhiteColor());
        caption->setPosition(size.width / 2, size.height / 2);
        button->addChild(caption);
    }
    Sprite* picture = Sprite::create(kDefaultPicture);
    if (picture) {
        picture->setPosition(picture->getContentSize().width / 2 + 50, centre - 2);
        container->addChild(picture);
    }
    pictures_.add(picture);
    if (Sprite* frame = Sprite::create(kFramePicture)) {
        frame->setPosition(frame->getContentSize().width / 2 + 44, centre - 2);
        container->addChild(frame);
    }
    Label* name = Label::create(AnswerFields::textValue(record, "name"), kFont, kNameSize, kNameBox, TextHAlignment::Left);
    name->setColor(CustomUtilities::getGrayColor());
    name->setPosition(name->getContentSize().width / 2 + 175, centre);
    container->addChild(name);
    pictures_.load(AnswerFields::textValue(record, "image"), getPendingTransfers(), this);
}

void FriendPickListLayer::imageConnectionDidFinishLoadingWithTexture(Texture2D* texture, ImageConnection* download) {
    pictures_.deliver(texture, download);
}

bool FriendPickListLayer::lowPriorityMenuTouchBegan(Touch* touch) {
    Node* box = getContentBox();
    if (!touch || !box || !listView_) return false;
    const Vec2 view = listView_->getPosition();
    const Rect visible(view.x, view.y + box->getPositionY() - box->getContentSize().height / 2, kTouchWidth,
                       kListHeight + tallScreenExtra());
    return visible.containsPoint(touch->getLocation());
}

// --- boxes and buttons ---

void FriendPickListLayer::showMessageBox(const char* title, const char* text, const char* code, int tag) {
    BaseAlertLayer* box = BaseAlertLayer::create();
    if (!box) return;
    box->setTitleText(title);
    box->setContentText(text);
    if (code) box->setErrorCode(code);
    showMessageBox(box, tag);
}

void FriendPickListLayer::showMessageBox(BaseAlertLayer* box, int tag) {
    if (!box) return;
    box->setDelegate(this);
    box->setPosition(0, 0);
    addChild(box, kAlertZOrder, tag);
    disableAllButtons();
}

void FriendPickListLayer::baseAlertLayerDidClickClose(BaseAlertLayer* box) {
    if (box) box->removeFromParentAndCleanup(true);
    enableAllButtons();
}

void FriendPickListLayer::jsonManagerDidFail(JSONManager*, const char* code) {
    enableAllButtons();
    stopIndicator();
    showMessageBox(CustomUtilities::noConnectionAlert(code), design_.noConnectionBoxTag);
}

void FriendPickListLayer::disableAllButtons() {
    BaseStatusLayer::disableAllButtons();
    if (!listView_) return;
    listView_->setTouchEnabled(false);
    if (Menu* rows = getRowMenu()) rows->setTouchEnabled(false);
}

void FriendPickListLayer::enableAllButtons() {
    BaseStatusLayer::enableAllButtons();
    if (!listView_) return;
    listView_->setTouchEnabled(true);
    if (Menu* rows = getRowMenu()) rows->setTouchEnabled(true);
}

void FriendPickListLayer::appDidBecomeActive() {
    BaseStatusLayer::appDidBecomeActive();
    if (!listView_) return;
    removeListView();
    fetchList();
}
