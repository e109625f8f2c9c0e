/*
 * Adds one button per caption to the plain message box and leaves the click handling to the
 * inherited handler. The base box is set up first, because its menu receives the buttons. Each
 * button is placed by its index, springs in a little later than its left neighbour and then goes
 * on breathing. A single button that cannot be made fails the whole box.
 */
#include "core/HorizontalButtonsAlert.h"

#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/LumoraAnimation.h"
#include "engine/base/Array.h"
#include "engine/text/Label.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "engine/base/String.h"

using namespace engine;

namespace {
constexpr float kCaptionSize = 30;
constexpr float kLeftMargin = 95;
constexpr float kButtonGap = 45;
constexpr float kBottomMargin = 60;
constexpr float kEntryDelayStep = 0.1f;
}  // namespace

HorizontalButtonsAlert* HorizontalButtonsAlert::create(Array* captions) {
    auto* alert = new HorizontalButtonsAlert();
    if (!alert->initWithButtonTitles(captions)) {
        delete alert;
        return nullptr;
    }
    alert->autorelease();
    return alert;
}

bool HorizontalButtonsAlert::initWithButtonTitles(Array* captions) {
    if (!BaseAlertLayer::init()) return false;
    // A null array is accepted and gives a box without choice buttons.
    if (!captions) return true;
    for (std::size_t i = 0; i < captions->count(); ++i) {
        auto* caption = dynamic_cast<String*>(captions->objectAtIndex(i));
        if (!addChoiceButton(i, caption ? caption->getCString() : "")) return false;
    }
    return true;
}

bool HorizontalButtonsAlert::addChoiceButton(std::size_t index, const char* caption) {
    Sprite* picture = Sprite::create(index == 1 ? kSecondButtonPicture : kButtonPicture);
    CustomMenuItemSprite* button = CustomMenuItemSprite::create(
        picture, nullptr, bindMenuHandler<BaseAlertLayer>(this, &HorizontalButtonsAlert::onChoiceButtonClick));
    if (!button) return false;
    const Size& size = button->getContentSize();
    auto i = static_cast<float>(index);

    Label* label = Label::create(caption, kTextFont, kCaptionSize);
    label->setColor(CustomUtilities::getWhiteColor());
    label->setPosition(size.width / 2, size.height / 2);
    button->addChild(label);

    button->setTag(kFirstButtonTag + static_cast<int>(index));
    // Keeps the button out of sight until its entry starts, after 0.1 s for button 0 and 0.2 s for
    // button 1.
    button->setScale(0);
    // With a picture 200 wide, x is 100 + 95 = 195 for button 0 and 195 + 245 = 440 for button 1.
    button->setPosition(size.width / 2 + kLeftMargin + i * (size.width + kButtonGap), size.height / 2 + kBottomMargin);
    LumoraAnimation::jellyAnimationWithObject(button, LumoraAnimation::breatheWhenDone(), (i + 1) * kEntryDelayStep);
    getMenu()->addChild(button);
    return true;
}

void HorizontalButtonsAlert::setContentText(const char* text) { placeContentText(text, 0); }
