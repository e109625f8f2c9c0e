#include "home/AboutUsLayer.h"

#include <string>

#include "BuildSettings.h"
#include "core/AndroidBridge.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/Fonts.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/Localization.h"
#include "core/LowPriorityMenu.h"
#include "core/LumoraAnimation.h"
#include "core/ScreenLayers.h"
#include "core/UserInfo.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/input/ScrollView.h"
#include "engine/input/Touch.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "home/AboutUsRules.h"
#include "home/SettingBoard.h"
#include "home/SettingLayer.h"

using namespace engine;

namespace {

constexpr const char* kBottomPicture = "img_aboutus_bottom.png";
constexpr const char* kDividerPicture = "line_ranking.png";
constexpr const char* kVersionFont = Fonts::kNumber;
constexpr const char* kTextFont = "Arial";
constexpr float kVersionSize = 35;
constexpr float kTextSize = 24;
constexpr float kHolderInsetWidth = 90;
constexpr float kHolderInsetHeight = 155;
const Vec2 kHolderCorner(44, 36);
constexpr float kScrollViewDrop = -2;
// The page's height beyond the logo's.
constexpr float kContentHeightBelowLogo = 1002;
constexpr float kLogoScale = 0.8f;
constexpr float kLinkGap = 20;
constexpr float kTextInset = 20;
constexpr float kVersionGap = 5;
constexpr float kDividerGap = 5;
constexpr float kDescriptionGap = 10;
constexpr float kDescriptionHeight = 200;
constexpr int kBoxZOrder = ScreenLayers::kZOrderMessageBox;

// The position in this array becomes the button's tag and later the argument of
// AboutUsRules::linkOfButton, and position plus one picks the caption picture. Reordering it means
// changing those too.
const char* const kLinkPictures[AboutUsLayer::kLinkCount] = {"btn_09.png", "btn_08.png", "btn_08.png"};

const char* requestLanguage() {
    const char* language = getRequestLanguage();
    return language ? language : "en";
}

// The texts of the page: the brown lines in a box as wide as the holder but for its inset.
Label* brownText(const char* text, const char* font, float size, const Size& box) {
    // A null text becomes an empty label, so callers can pass on a version or user ID without
    // checking it.
    Label* label = Label::create(text ? text : "", font, size, box, TextHAlignment::Center, TextVAlignment::Top);
    if (label) label->setColor(CustomUtilities::getBrownColor());
    return label;
}

}  // namespace

AboutUsLayer* AboutUsLayer::create() { return createAutoreleased<AboutUsLayer>(); }

// Clears the delegate before releasing, because another owner may keep the scroll view alive and
// would then call back into a destroyed layer. The release balances the retain in addScrollView.
AboutUsLayer::~AboutUsLayer() {
    if (!scrollView_) return;
    scrollView_->setDelegate(nullptr);
    scrollView_->release();
}

// A missing board is not a failure: the layer is still created, which is why later methods check
// the board and the scroll view for null.
bool AboutUsLayer::init() {
    if (!Layer::init()) return false;
    if (!addBoard()) log("AboutUsLayer: no board picture; the panel stays empty");
    return true;
}

// The static cast relies on kTagBoard being given only to the Sprite added in addBoard.
Sprite* AboutUsLayer::getBoard() const { return static_cast<Sprite*>(getChildByTag(kTagBoard)); }

Node* AboutUsLayer::getContent() const { return scrollView_ ? scrollView_->getContainer() : nullptr; }

bool AboutUsLayer::addBoard() {
    Sprite* board = SettingBoard::create(getStringWithKey("ABOUT_US"), kTagTitle);
    if (!board) return false;
    // The board is attached before its contents are built because getBoard finds it among this
    // layer's children.
    addChild(board, 0, kTagBoard);
    addScrollView(board);
    return true;
}

void AboutUsLayer::addScrollView(Sprite* board) {
    const Size& boardSize = board->getContentSize();
    Layer* holder = Layer::create();
    holder->setContentSize(Size(boardSize.width - kHolderInsetWidth, boardSize.height - kHolderInsetHeight));
    holder->setPosition(kHolderCorner);
    board->addChild(holder, 0, kTagHolder);

    scrollView_ = ScrollView::create(holder->getContentSize());
    // This layer keeps its own reference beside the holder's, so the pointer stays valid until the
    // destructor.
    scrollView_->retain();
    scrollView_->setDirection(ScrollView::Direction::Vertical);
    scrollView_->setBounceable(true);
    scrollView_->setTouchEnabled(true);
    scrollView_->setDelegate(this);
    scrollView_->setPosition(0, kScrollViewDrop);
    holder->addChild(scrollView_, 0);

    if (Sprite* fixedBottom = Sprite::create(kBottomPicture)) {
        // It hangs on the holder, not the page, so it stays put while the page scrolls. The same
        // drop as the scroll view's keeps their lower edges level, and it starts transparent
        // because the page opens at its top.
        fixedBottom->setPosition(holder->getContentSize().width / 2,
                                 fixedBottom->getContentSize().height / 2 + kScrollViewDrop);
        fixedBottom->setOpacity(0);
        holder->addChild(fixedBottom, 0, kTagFixedBottom);
    }
    updateTable();
}

// The page, laid out from the top down with a running depth.
void AboutUsLayer::updateTable() {
    const Size view = scrollView_->getViewSize();
    Sprite* logo = Sprite::create(String::createWithFormat("landing_name_%s.png", requestLanguage())->getString());
    const float logoHeight = logo ? logo->getContentSize().height : 0;
    const float width = view.width;
    // Only the logo changes the page's height: one 200 high gives 1202. Any other missing picture
    // just lets the items below it move up.
    const float height = logoHeight + kContentHeightBelowLogo;
    Layer* content = Layer::create();
    content->setAnchorPoint(Vec2(0, 0));
    content->setContentSize(Size(width, height));

    // Distance already used from the page's top. Since y grows upwards, items sit at height minus
    // depth: after a 200 high logo on a 1202 high page the first button is at 1002, and if it is
    // 80 high the next is at 1002 - 80 - 20 = 902.
    float depth = 0;
    if (logo) {
        logo->setScale(kLogoScale);
        logo->setPosition(width / 2, height - logoHeight / 2);
        content->addChild(logo);
        depth += logoHeight;
    }

    LowPriorityMenu* links = LowPriorityMenu::create();
    // With the page's size and origin the menu shares its coordinates, so buttons can use the same
    // depth as the labels around them.
    links->setContentSize(content->getContentSize());
    links->setPosition(0, 0);
    links->setDelegate(this);
    content->addChild(links, 0, kTagLinkMenu);
    for (int i = 0; i < kLinkCount; ++i) {
        Sprite* picture = Sprite::create(kLinkPictures[i]);
        CustomMenuItemSprite* button =
            picture ? CustomMenuItemSprite::create(picture, nullptr, this, &AboutUsLayer::onButtonClick) : nullptr;
        // A skipped button uses no depth, and the others keep their own index as tag, so their
        // links do not shift.
        if (!button) continue;
        const Size& size = button->getContentSize();
        button->setPosition(width / 2, height - depth);
        button->setTag(i);
        std::string word = String::createWithFormat("btn_word_aboutus_0%d_%s.png", i + 1, requestLanguage())->getString();
        if (Sprite* caption = Sprite::create(word)) {
            caption->setPosition(size.width / 2, size.height / 2);
            button->addChild(caption);
        }
        links->addChild(button);
        LumoraAnimation::pombleAnimationWithObject(button);
        depth += size.height + kLinkGap;
    }

    if (Sprite* divider = Sprite::create(kDividerPicture)) {
        divider->setPosition(width / 2, height - depth);
        content->addChild(divider);
        depth += divider->getContentSize().height;
    }

    // Zero height leaves the line's height open; it is read back from each label to advance the
    // depth.
    const Size lineBox(view.width - kTextInset, 0);
    const char* version = AndroidBridge::getAppVersion();
    if (Label* label = brownText(version, kVersionFont, kVersionSize, lineBox)) {
        const Size& size = label->getContentSize();
        label->setPosition(size.width / 2, height - depth - size.height / 2);
        content->addChild(label);
        depth += size.height + kVersionGap;
    }
    if (Label* label = brownText(UserInfo::sharedInfo()->getUserID(), kTextFont, kTextSize, lineBox)) {
        const Size& size = label->getContentSize();
        label->setPosition(size.width / 2, height - depth - size.height / 2);
        content->addChild(label);
        depth += size.height;
    }
    if (Sprite* divider = Sprite::create(kDividerPicture)) {
        divider->setPosition(width / 2, height - depth - kDividerGap);
        content->addChild(divider);
        depth += divider->getContentSize().height + kDividerGap;
    }
    if (Label* label = brownText(getStringWithKey("ABOUT_US_DESCRIPTION"), kTextFont, kTextSize,
                                 Size(view.width - kTextInset, kDescriptionHeight))) {
        label->setPosition(width / 2, height - depth - kDescriptionGap - label->getContentSize().height / 2);
        content->addChild(label);
    }
    if (Sprite* bottom = Sprite::create(kBottomPicture)) {
        // Placed from the page's lower edge, not from the depth, so it stays at the very end
        // however much the items above take up.
        bottom->setPosition(width / 2, bottom->getContentSize().height / 2);
        content->addChild(bottom, 0, kTagContentBottom);
    }

    // The container must be set before scrollToTop, which reads the page back from the scroll
    // view.
    scrollView_->setContainer(content);
    scrollToTop();
}

void AboutUsLayer::scrollToTop() {
    Node* content = getContent();
    if (!content) return;
    // Offset zero shows the page's lower end, so the top needs a negative one: a 645 high view on
    // a 1202 high page gives 645 - 1202 = -557.
    scrollView_->setContentOffset(
        Vec2(0, scrollView_->getViewSize().height - content->getContentSize().height), false);
}

void AboutUsLayer::stopAutoScroll() {
    // Stops every callback scheduled on this layer, not just a scrolling one.
    unscheduleAllSelectors();
    scrollToTop();
}

// --- links ---

void AboutUsLayer::onButtonClick(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    // Locked before the alert exists, so each way out, including a failed creation, has to unlock
    // again.
    disableAllButtons();
    Array* captions = Array::create();
    captions->addObject(String::create(getStringWithKey("NO")));
    captions->addObject(String::create(getStringWithKey("YES")));
    HorizontalButtonsAlert* box = HorizontalButtonsAlert::create(captions);
    if (!box) {
        enableAllButtons();
        return;
    }
    box->setTitleText(getStringWithKey("ALERT_NOTICE"));
    box->setContentText(getStringWithKey("ALERT_ASK_LEAVE_GAME"));
    box->setDelegate(this);
    box->setPosition(0, 0);
    // The tag is the only record of which link was tapped. The high z-order puts the alert above
    // the board.
    addChild(box, kBoxZOrder, button->getTag());
}

void AboutUsLayer::horizontalButtonsAlertDidClickButton(Node* button, BaseAlertLayer* alert) {
    if (!alert) return;
    // Both the link and the answer are read before the alert is removed, since removal may destroy
    // it. A null button counts as a no.
    const int link = alert->getTag();
    const bool yes = button && button->getTag() == kTagYes;
    alert->removeFromParentAndCleanup(true);
    enableAllButtons();
    if (!yes) return;
    switch (AboutUsRules::linkOfButton(link)) {
        case AboutUsRules::Link::ProductSocialPage:
            AndroidBridge::openPlimboFacebookPage();
            break;
        case AboutUsRules::Link::MakerWebSite:
            AndroidBridge::openURLWithAddressStr(build_settings::kMakerWebSiteUrl);
            break;
        case AboutUsRules::Link::MakerSocialPage:
            AndroidBridge::openVeltoFacebookPage();
            break;
        case AboutUsRules::Link::None:
            break;
    }
}

// Closing the alert equals answering no: controls come back and no link opens.
void AboutUsLayer::baseAlertLayerDidClickClose(BaseAlertLayer* alert) {
    if (!alert) return;
    alert->removeFromParentAndCleanup(true);
    enableAllButtons();
}

// --- touch ---

void AboutUsLayer::enableAllButtons() { setButtonsEnabled(true); }

void AboutUsLayer::disableAllButtons() { setButtonsEnabled(false); }

// The settings screen's buttons, the page's scrolling and its links, together.
void AboutUsLayer::setButtonsEnabled(bool enabled) {
    // Under a parent of another type only this page's own controls are switched.
    if (auto* settings = dynamic_cast<SettingLayer*>(getParent())) {
        if (enabled) {
            settings->enableAllBtns();
        } else {
            settings->disableAllBtns();
        }
    }
    // Checked after the parent's buttons, so those still switch when the page was never built.
    if (!scrollView_) return;
    scrollView_->setTouchEnabled(enabled);
    if (Node* content = getContent())
        if (auto* links = dynamic_cast<Menu*>(content->getChildByTag(kTagLinkMenu))) links->setTouchEnabled(enabled);
}

// Returning false refuses the touch. The links move with the page and can lie outside the visible
// panel, so the touch's screen position is tested against an area derived from the window and
// board sizes.
bool AboutUsLayer::lowPriorityMenuTouchBegan(Touch* touch) {
    Sprite* board = getBoard();
    if (!touch || !board) return false;
    const Rect area = AboutUsRules::touchFilterRect(Director::getInstance()->getWinSize(), board->getContentSize());
    return area.containsPoint(touch->getLocation());
}

void AboutUsLayer::scrollViewDidScroll(ScrollView* view) {
    if (!view || view != scrollView_) return;
    Node* content = getContent();
    Node* holder = getBoard() ? getBoard()->getChildByTag(kTagHolder) : nullptr;
    Node* ownBottom = content ? content->getChildByTag(kTagContentBottom) : nullptr;
    Node* fixedBottom = holder ? holder->getChildByTag(kTagFixedBottom) : nullptr;
    const bool fixed = AboutUsRules::showsFixedBottomPicture(view->getContentOffset().y);
    // The two opacities are always opposite, so with both pictures loaded exactly one shows.
    // Either may be null when its picture is missing.
    if (ownBottom) ownBottom->setOpacity(fixed ? 0 : 255);
    if (fixedBottom) fixedBottom->setOpacity(fixed ? 255 : 0);
}

// Nothing to update here, as the choice of bottom picture depends only on the offset.
void AboutUsLayer::scrollViewDidZoom(ScrollView*) {}
