#include "social/FriendPickListLayer.h"

#include <string>

#include "core/BaseAlertLayer.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/Fonts.h"
#include "core/LMLoadingIndicator.h"
#include "core/Localization.h"
#include "core/LowPriorityMenu.h"
#include "core/ScreenLayers.h"
#include "core/UserInfo.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/input/Menu.h"
#include "engine/input/ScrollView.h"
#include "engine/input/Touch.h"
#include "engine/network/HttpClient.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/SpriteBatchNode.h"
#include "engine/text/Label.h"
#include "server/AnswerFields.h"
#include "social/RowList.h"

using namespace engine;

namespace {

constexpr const char* kFont = Fonts::kCaption;
constexpr const char* kRowPicture = "table_rankingcurrent.png";
constexpr const char* kButtonPicture = "btn_10.png";
constexpr const char* kDefaultPicture = "ranking_profilepic.png";
constexpr const char* kFramePicture = "fb_photo_frame.png";
constexpr int kIndicatorZOrder = ScreenLayers::kZOrderFront;
constexpr float kRowPitchExtra = 40;
// With half the view's height above it, this puts the list's top edge 112.5 points below the
// table's top on both screen sizes.
constexpr float kListTopBelowTable = 350;
constexpr float kNameSize = 32;
const Size kNameBox(180, 0);

}  // namespace

FriendPickListLayer::FriendPickListLayer(const Design& design) : design_(design) {}

// The list view and the row menu point back to this layer as their delegate. Clearing both keeps
// them from calling a destroyed object if something else still holds them.
FriendPickListLayer::~FriendPickListLayer() {
    if (listView_) listView_->setDelegate(nullptr);
    if (auto* rows = dynamic_cast<LowPriorityMenu*>(getRowMenu())) rows->setDelegate(nullptr);
}

float FriendPickListLayer::tallScreenExtra() const { return CustomUtilities::isIphone5() ? kTallScreenExtra : 0; }

// Needs the finished frame, whose content box and button menu it looks up. The list view is only
// created and placed here; updateTable() passes it to RowList::show() with the box, and until then
// listView_ keeps it alive.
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
        // On a tall screen both the half height and extra / 2 grow by 55, so the list's origin
        // drops by 110, exactly as much as the view gains in height. That keeps the top edge where
        // it was: area.height - 587.5 + 475 and area.height - 697.5 + 585 both give area.height -
        // 112.5.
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
    // The cached list may have changed since the row was built, so the tag is checked against its
    // present size: tag 2 with two records left gives null. A sender that is not a node gets index
    // -1 and ends here too.
    if (!list || index < 0 || static_cast<std::size_t>(index) >= list->count()) return nullptr;
    return list->objectAtIndexAs<Dictionary>(static_cast<std::size_t>(index));
}

// --- the list ---

void FriendPickListLayer::takeListAnswer(Array* records, String* message, Array* (UserInfo::*initList)()) {
    // Stopped before the message is looked at, so a refusal does not leave the indicator running.
    stopIndicator();
    if (message) {
        showMessageBox(getStringWithKey("ALERT_CONNECTION"), message->getCString(), RowList::refusalCode(records).c_str());
        return;
    }
    // The member pointer lets each screen name its own cache. It must be the one cachedList()
    // returns, because updateTable() reads the list from there. A refusal has returned by now and
    // leaves the cache untouched, while null records without a message produce an empty list.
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

// Builds the new rows completely before swapping them in. The picture entries and the derived
// screen's row pointers are dropped first, as they refer to the old rows.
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
    // Rows run downwards from the top of the container, with y growing upwards. With three rows
    // and a pitch of 100 the height is 301, the row tops are 301, 201 and 101, and the last row
    // ends at 1.
    const float height = rowPitch * static_cast<float>(count) + 1;

    LowPriorityMenu* rows = LowPriorityMenu::create();
    rows->setDelegate(this);
    SpriteBatchNode* lines = nullptr;
    Node* container = RowList::makeContainer(Size(rowWidth, height), rows, kTagRowMenu, &lines);
    for (std::size_t i = 0; i < count; ++i) {
        addRow(container, rows, lines, list->objectAtIndexAs<Dictionary>(i), static_cast<int>(i),
               height - static_cast<float>(i) * rowPitch, rowWidth, rowPitch);
    }
    // getRowMenu() searches the list's current container, so the old menu has to be detached
    // before the new container is shown.
    if (auto* old = dynamic_cast<LowPriorityMenu*>(getRowMenu())) old->setDelegate(nullptr);
    RowList::show(listView_.get(), container, this, box);
}

// Children are placed by their centres: half the width is added to an offset from the left edge or
// taken from the right one. In a row 500 wide, a button 100 wide is centred at 435 and ends 15
// short of the edge.
void FriendPickListLayer::addRow(Node* container, Menu* rows, SpriteBatchNode* lines, Dictionary* record, int index,
                                 float rowTop, float rowWidth, float rowPitch) {
    const float centre = rowTop - rowPitch / 2;
    RowList::addSeparator(lines, index, rowTop, rowWidth, rowPitch);
    Sprite* face = Sprite::create(kButtonPicture);
    if (face && design_.buttonPictureTag >= 0) face->setTag(design_.buttonPictureTag);
    if (CustomMenuItemSprite* button =
            RowList::addButton(rows, index, face, getStringWithKey(design_.buttonCaptionKey), design_.buttonCaptionSize,
                               [this](Ref* sender) { rowButtonPressed(sender); })) {
        button->setPosition(rowWidth - button->getContentSize().width / 2 - 15, centre);
    }
    Sprite* picture = Sprite::create(kDefaultPicture);
    if (picture) {
        picture->setPosition(picture->getContentSize().width / 2 + 50, centre - 2);
        container->addChild(picture);
    }
    // Called even when the picture is null, so that every row makes one add() followed by one
    // load().
    pictures_.add(picture);
    // Added after the picture so that the frame is drawn over it.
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
    // Rows scrolled out of view still exist in the container, so a touch counts only inside the
    // visible window. The list's y is relative to the box, whose bottom edge is added: a list at
    // 60 in a box centred at 500 and 800 high starts at 160.
    const Rect visible(view.x, view.y + box->getPositionY() - box->getContentSize().height / 2, kTouchWidth,
                       kListHeight + tallScreenExtra());
    return visible.containsPoint(touch->getLocation());
}

// --- boxes and buttons ---

void FriendPickListLayer::showMessageBox(const char* title, const char* text, const char* code, int tag) {
    showMessageBox(RowList::makeBox(title, text, code), tag);
}

void FriendPickListLayer::showMessageBox(BaseAlertLayer* box, int tag) {
    // With no box there is no close button to turn the buttons on again, so they are left as they
    // are.
    if (!box) return;
    RowList::showBox(this, box, this, tag);
    disableAllButtons();
}

void FriendPickListLayer::baseAlertLayerDidClickClose(BaseAlertLayer* box) {
    if (box) box->removeFromParentAndCleanup(true);
    enableAllButtons();
}

void FriendPickListLayer::jsonManagerDidFail(JSONManager*, const char* code) {
    // Runs before the box is shown, since showMessageBox() must have the last word on the buttons.
    enableAllButtons();
    stopIndicator();
    showMessageBox(CustomUtilities::noConnectionAlert(code), design_.noConnectionBoxTag);
}

void FriendPickListLayer::disableAllButtons() {
    BaseStatusLayer::disableAllButtons();
    // The frame may switch its buttons before setUpList() has created the list. Once it exists,
    // scrolling and row presses are switched separately, as the row menu takes touches of its own.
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
    // The old rows go before the request starts, so none can be pressed while it runs. The list
    // view itself is kept, and updateTable() shows it again when the answer arrives.
    removeListView();
    fetchList();
}
