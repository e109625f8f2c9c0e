#include "social/RowList.h"

#include "core/BaseAlertLayer.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/Fonts.h"
#include "core/LumoraAnimation.h"
#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/input/Menu.h"
#include "engine/input/ScrollView.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/SpriteBatchNode.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr const char* kFont = Fonts::kCaption;
constexpr const char* kLinePicture = "line_ranking.png";

}  // namespace

Node* RowList::makeContainer(const Size& size, Menu* rows, int menuTag, SpriteBatchNode** lines) {
    Layer* container = Layer::create();
    container->setContentSize(size);
    *lines = SpriteBatchNode::create(kLinePicture);
    // The batch may be null when it cannot be created; the caller gets that null back, and
    // addSeparator() then does nothing.
    if (*lines) {
        (*lines)->setPosition(0, 0);
        container->addChild(*lines);
    }
    rows->setContentSize(size);
    rows->setPosition(0, 0);
    container->addChild(rows, 0, menuTag);
    return container;
}

void RowList::addSeparator(SpriteBatchNode* lines, int row, float rowTop, float rowWidth, float rowPitch) {
    if (!lines) return;
    Sprite* line = Sprite::createWithTexture(lines->getTexture());
    line->setPosition(rowWidth / 2, rowTop - rowPitch - line->getContentSize().height / 2);
    lines->addChild(line, row);
}

CustomMenuItemSprite* RowList::addButton(Menu* rows, int row, Sprite* picture, const char* caption, float captionSize,
                                         const std::function<void(Ref*)>& onPress) {
    CustomMenuItemSprite* button = CustomMenuItemSprite::create(picture, nullptr, onPress);
    if (!button) return nullptr;
    const Size size = button->getContentSize();
    // The row index is the button's tag, which ties a pressed button back to its record.
    rows->addChild(button, 0, row);
    LumoraAnimation::pombleAnimationWithObject(button);
    Label* label = Label::create(caption, kFont, captionSize);
    label->setColor(CustomUtilities::getWhiteColor());
    // Centred on the size read from the button, since the caption is the button's child and uses
    // its coordinates.
    label->setPosition(size.width / 2, size.height / 2);
    button->addChild(label);
    return button;
}

void RowList::show(ScrollView* view, Node* container, ScrollViewDelegate* delegate, Node* parent) {
    container->setAnchorPoint(Vec2(0, 0));
    view->setContainer(container);
    view->setTouchEnabled(true);
    view->setDelegate(delegate);
    view->setDirection(ScrollView::Direction::Vertical);
    // A view kept from an earlier build already has a parent and must not be added twice.
    if (!view->getParent()) parent->addChild(view, 0);
    // Starts the list at its top, since y grows upwards: a view 420 high with content 1000 high
    // gets offset -580. Shorter content gets a positive offset and still hangs from the top.
    view->setContentOffset(Vec2(0, view->getViewSize().height - container->getContentSize().height), false);
}

BaseAlertLayer* RowList::makeBox(const char* title, const char* text, const char* code) {
    BaseAlertLayer* box = BaseAlertLayer::create();
    if (!box) return nullptr;
    box->setTitleText(title);
    box->setContentText(text);
    if (code) box->setErrorCode(code);
    return box;
}

void RowList::showBox(Node* screen, BaseAlertLayer* box, BaseAlertLayerDelegate* owner, int tag) {
    // Lets a null result of makeBox() be passed straight in.
    if (!box) return;
    box->setDelegate(owner);
    box->setPosition(0, 0);
    screen->addChild(box, kAlertZOrder, tag);
}

std::string RowList::refusalCode(Array* records) {
    // The code is expected as an Integer in the first element; a null or empty array, or another
    // type there, gives "0".
    auto* status = records && records->count() > 0 ? dynamic_cast<Integer*>(records->objectAtIndex(0)) : nullptr;
    return std::to_string(status ? status->getValue() : 0);
}
