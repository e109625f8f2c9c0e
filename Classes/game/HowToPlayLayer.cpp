#include "game/HowToPlayLayer.h"

#include <cmath>
#include <cstdio>

#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/Fonts.h"
#include "core/Localization.h"
#include "engine/actions/Actions.h"
#include "engine/base/Array.h"
#include "engine/input/Menu.h"
#include "engine/input/ScrollView.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

using engine::Vec2;

namespace {

constexpr const char* kBoardPicture = "table_setting.png";
constexpr const char* kTitleFont = Fonts::kCaption;
constexpr float kTitleSize = 50;
constexpr const char* kPageLabelFont = Fonts::kNumber;
constexpr float kPageLabelSize = 35;
constexpr const char* kTextFont = Fonts::kCaption;
constexpr float kTextSize = 35;
// The content area lies inside the board's frame, and the arrows take its bottom 90 points.
constexpr float kContentInsetWidth = 90;
constexpr float kContentInsetHeight = 155;
constexpr float kArrowStrip = 90;
constexpr float kStripExtraHeight = 50;
constexpr float kTextTop = 320;

// Pages 1 to 6 share one picture for all languages, and later pages add the language to the name.
// The 0 is literal, not padding, so page 7 gives htp_img_07_ and page 10 gives htp_img_010_ before
// the language.
std::string pagePictureName(int page) {
    char name[64];
    if (page <= 6) {
        std::snprintf(name, sizeof name, "htp_img_0%d.jpg", page);
    } else {
        std::snprintf(name, sizeof name, "htp_img_0%d_%s.jpg", page, getPictureLanguage());
    }
    return name;
}

}  // namespace

HowToPlayLayer* HowToPlayLayer::create() { return engine::createAutoreleased<HowToPlayLayer>(); }

HowToPlayLayer::~HowToPlayLayer() {
    // The scroll view is also a child of the content layer, so it can outlive this body; without
    // this it would keep a pointer to a destroyed delegate.
    if (scrollView_) scrollView_->setDelegate(nullptr);
    engine::safeRelease(scrollView_);
    if (pictures_) pictures_->removeAllObjects();
    engine::safeRelease(pictures_);
}

bool HowToPlayLayer::init() {
    if (!engine::Layer::init()) return false;
    pictures_ = engine::Array::create();
    // Balanced by the release in the destructor.
    pictures_->retain();
    // A panel without its board pictures shows nothing, but it stays a panel its owner can
    // show and hide.
    addBoard();
    return true;
}

// Returns false when the board picture is missing; scrollView_ then stays null, which currentPage
// and the click handler allow for.
bool HowToPlayLayer::addBoard() {
    engine::Sprite* board = engine::Sprite::create(kBoardPicture);
    if (!board) return false;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size boardSize = board->getContentSize();
    // Puts the board's top edge 115 points below the window's: with a window 960 high and a board
    // 700 high the centre is at 495 and the top at 845.
    board->setPosition(window.width / 2, window.height - boardSize.height / 2 - 115);
    addChild(board, 0, kBoardTag);

    if (engine::Label* title = engine::Label::create(getStringWithKey("HOW_TO_PLAY"), kTitleFont, kTitleSize)) {
        title->setColor(CustomUtilities::getWhiteColor());
        title->setPosition(boardSize.width / 2, boardSize.height - title->getContentSize().height / 2 - 30);
        board->addChild(title, 0, kTitleTag);
    }

    // The page size must be set before the three add calls below, which all lay out by it. A board
    // of 600 by 800 gives pages of 510 by 645.
    pageWidth_ = boardSize.width - kContentInsetWidth;
    pageHeight_ = boardSize.height - kContentInsetHeight;
    engine::Layer* content = engine::Layer::create();
    content->setContentSize(engine::Size(pageWidth_, pageHeight_));
    content->setPosition(44, 36);
    board->addChild(content, 0, kContentTag);
    // The arrows come before the label, which takes its height from the right arrow.
    addArrows(content);
    addPageLabel(content);
    addScrollView(content);
    return true;
}

void HowToPlayLayer::addArrows(engine::Node* content) {
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    content->addChild(menu, 0, kArrowMenuTag);
    const struct {
        int tag;
        const char* picture;
        float dx;
    } arrows[] = {{kLeftArrowTag, "btn_arw01.png", -100}, {kRightArrowTag, "btn_arw02.png", 100}};
    for (const auto& arrow : arrows) {
        engine::Sprite* face = engine::Sprite::create(arrow.picture);
        // A missing picture drops just this arrow; the other one still works.
        if (!face) continue;
        CustomMenuItemSprite* button =
            CustomMenuItemSprite::create(face, nullptr, this, &HowToPlayLayer::onLeftRightBtnClick);
        // The arrows stand 100 points either side of the page's middle, 10 points above the bottom
        // of the content area.
        button->setPosition(pageWidth_ / 2 + arrow.dx, button->getContentSize().height / 2 + 10);
        menu->addChild(button, 0, arrow.tag);
    }
}

void HowToPlayLayer::addPageLabel(engine::Node* content) {
    char text[16];
    std::snprintf(text, sizeof text, "1/%d", kPageCount);
    engine::Label* label = engine::Label::create(text, kPageLabelFont, kPageLabelSize, engine::Size(90, 60),
                                                 engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    if (!label) return;
    label->setColor(CustomUtilities::getBrownColor());
    // The menu is used without a null check, so addArrows must have run. The right arrow itself
    // may be missing, and the label then sits at height 0.
    const engine::Node* right = content->getChildByTag(kArrowMenuTag)->getChildByTag(kRightArrowTag);
    label->setPosition(pageWidth_ / 2, right ? right->getPositionY() : 0);
    content->addChild(label, 0, kPageLabelTag);
}

void HowToPlayLayer::addScrollView(engine::Node* content) {
    // One page wide and 90 points shorter than the content area, so that the arrows below stay
    // clear of it.
    scrollView_ = engine::ScrollView::create(engine::Size(pageWidth_, pageHeight_ - kArrowStrip));
    scrollView_->retain();
    scrollView_->setBounceable(true);
    // Dragging is vertical, so sideways movement is left to the offsets that turnPage sets.
    scrollView_->setDirection(engine::ScrollView::Direction::Vertical);
    scrollView_->setTouchEnabled(true);
    scrollView_->setDelegate(this);
    scrollView_->setPosition(0, kArrowStrip);
    content->addChild(scrollView_);
    updateTable();
}

// Lays the pages out from left to right, one page width each, and replaces whatever strip the
// scroll view held. The strip is 50 points taller than a page and the view 90 points shorter,
// which leaves 140 points of vertical scrolling.
void HowToPlayLayer::updateTable() {
    const float stripHeight = pageHeight_ + kStripExtraHeight;
    engine::Layer* strip = engine::Layer::create();
    strip->setContentSize(engine::Size(kPageCount * pageWidth_, stripHeight));
    strip->setAnchorPoint(Vec2(0, 0));
    // Emptied first so that page 1 is at element 0 again after a rebuild.
    pictures_->removeAllObjects();
    for (int page = 1; page <= kPageCount; ++page) {
        // With pages 510 wide, page 1 is centred at 255 and page 3 at 1275.
        const float centreX = pageWidth_ / 2 + static_cast<float>(page - 1) * pageWidth_;
        if (engine::Sprite* picture = engine::Sprite::create(pagePictureName(page))) {
            picture->setPosition(centreX, stripHeight - picture->getContentSize().height / 2 - 10);
            // Only the current page's picture is opaque; turnPage keeps it so.
            picture->setOpacity(page == 1 ? 255 : 0);
            strip->addChild(picture);
            pictures_->addObject(picture);
        } else {
            // Keeps page i's picture at element i - 1 for the pages after a missing one.
            pictures_->addObject(engine::Node::create());
        }
        const std::string key = "HOW_TO_PLAY_MSG_" + std::to_string(page);
        engine::Label* text = engine::Label::create(getStringWithKey(key.c_str()), kTextFont, kTextSize,
                                                    engine::Size(pageWidth_ - 20, stripHeight),
                                                    engine::TextHAlignment::Left, engine::TextVAlignment::Top);
        // The page's picture is already in the array, so skipping a missing text does not shift
        // the later pages.
        if (!text) continue;
        text->setColor(CustomUtilities::getBrownColor());
        // The text box is as tall as the strip and its text starts at the top, so lowering the box
        // by kTextTop starts the text 320 points below the strip's top, under the picture.
        text->setPosition(centreX, stripHeight - stripHeight / 2 - kTextTop);
        strip->addChild(text);
    }
    // Removes the strip of an earlier run, which would otherwise stay beneath the new one.
    scrollView_->getContainer()->removeAllChildrenWithCleanup(true);
    scrollView_->getContainer()->addChild(strip);
    scrollView_->setContentSize(engine::Size(kPageCount * pageWidth_, stripHeight));
    // Offset x 0 brings page 1 into view.
    scrollView_->setContentOffset(Vec2(0, topOffsetY()), false);
    scrollView_->updateInset();
}

void HowToPlayLayer::onEnter() { engine::Layer::onEnter(); }

void HowToPlayLayer::onExit() { engine::Layer::onExit(); }

// The page height cancels out, leaving -90 - 50 = -140 for every board.
float HowToPlayLayer::topOffsetY() const { return (pageHeight_ - kArrowStrip) - (pageHeight_ + kStripExtraHeight); }

// The offset runs from 0 to the left as pages advance: with pages 510 wide, -1020 gives 2 + 1 =
// page 3. The cast drops fractions, so halfway from page 2 to 3 this still says 2. Without a
// scroll view or a page width the answer is 1, which also avoids a division by zero.
int HowToPlayLayer::currentPage() const {
    if (!scrollView_ || pageWidth_ <= 0) return 1;
    return static_cast<int>(-scrollView_->getContentOffset().x / pageWidth_ + 1);
}

// A page whose picture failed to load yields its empty placeholder node, not null.
engine::Node* HowToPlayLayer::pagePicture(int page) const {
    if (!pictures_ || page < 1 || static_cast<std::size_t>(page) > pictures_->count()) return nullptr;
    return pictures_->objectAtIndexAs<engine::Node>(static_cast<std::size_t>(page - 1));
}

void HowToPlayLayer::onLeftRightBtnClick(engine::Ref* sender) {
    auto* arrow = dynamic_cast<engine::Node*>(sender);
    if (!arrow || !scrollView_) return;
    const int page = currentPage();
    // The page bounds make the left arrow do nothing on page 1 and the right arrow do nothing on
    // the last page.
    if (arrow->getTag() == kLeftArrowTag && page > 1) {
        turnPage(page, page - 1);
    } else if (arrow->getTag() == kRightArrowTag && page < kPageCount) {
        turnPage(page, page + 1);
    }
}

// Expects two different pages: with equal ones the picture would be shown and then hidden. The
// label and the pictures change at once, while the strip is still sliding.
void HowToPlayLayer::turnPage(int from, int to) {
    const float x = scrollView_->getContentOffset().x;
    // The new page shows from the top of its text, whatever the old one was scrolled to.
    scrollView_->setContentOffset(Vec2(x, topOffsetY()), false);
    // Forward is towards negative x: from page 2 to 3 with pages 510 wide, x goes from -510 to
    // -1020.
    scrollView_->setContentOffsetInDuration(Vec2(x - static_cast<float>(to - from) * pageWidth_, topOffsetY()),
                                            kPageTurnSeconds);
    updatePageNumLabel(to);
    if (engine::Node* picture = pagePicture(to)) picture->setOpacity(255);
    if (engine::Node* picture = pagePicture(from)) picture->setOpacity(0);

    // A click during the slide would read an offset between two pages and start the next turn from
    // there, so the arrows stay off for as long as the slide lasts.
    if (engine::Menu* menu = arrowMenu()) menu->setTouchEnabled(false);
    runAction(engine::Sequence::create({engine::DelayTime::create(kPageTurnSeconds),
                                        engine::CallFunc::create(this, &HowToPlayLayer::enableBtns)}));
}

// Null when the board could not be built; arrowMenu and updatePageNumLabel pass that on by doing
// nothing or returning null.
engine::Node* HowToPlayLayer::contentArea() const {
    engine::Node* board = getChildByTag(kBoardTag);
    return board ? board->getChildByTag(kContentTag) : nullptr;
}

engine::Menu* HowToPlayLayer::arrowMenu() const {
    engine::Node* content = contentArea();
    return content ? dynamic_cast<engine::Menu*>(content->getChildByTag(kArrowMenuTag)) : nullptr;
}

void HowToPlayLayer::updatePageNumLabel(int page) {
    engine::Node* content = contentArea();
    auto* label = content ? dynamic_cast<engine::Label*>(content->getChildByTag(kPageLabelTag)) : nullptr;
    if (!label) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d/%d", page, kPageCount);
    label->setString(text);
}

void HowToPlayLayer::enableBtns() {
    if (engine::Menu* menu = arrowMenu()) menu->setTouchEnabled(true);
}
