#pragma once

#include "core/Fonts.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class MenuItem;
class Sprite;
}  // namespace engine

class LoginBonusLayerDelegate;

// The daily login bonus popup: a seven-day calendar whose day of today unlocks, then, after
// GET_REWARD, a bubble with the day's reward and NEXT, which tells the owner. It only
// shows what the server granted; the owner removes it. It blocks no touch below it.
class LoginBonusLayer : public engine::Layer {
public:
    enum Tag {
        kTagBoard = 1,
        kTagRewardBubble = 2,
        kTagRewardButton = 4,
        kTagMenu = 6,
        kTagTodayGlow = 7,
        kTagTodayBox = 8,
        kTagTodayPicture = 9,
        kTagBoxLayer = 10,
        kTagTodayLock = 11,
        kTagLockLayer = 12,
        kTagButtonCaption = 14,
        kTagBubbleGlow = 15,
    };
    static constexpr const char* kBoardPicture = "popmsg_06.png";
    static constexpr const char* kGlowPicture = "login_gift_fx.png";
    static constexpr const char* kLockPicture = "login_lock.png";
    static constexpr const char* kDayBoxPicture = "login_day_box.png";
    static constexpr const char* kMascotPicture = "login_pop_vozid.png";
    static constexpr const char* kButtonPicture = "btn_14.png";
    static constexpr const char* kTextFont = Fonts::kCaption;
    static constexpr const char* kNumberFont = Fonts::kNumber;

    static LoginBonusLayer* create(int day, int rewardType, int amount);
    using engine::Layer::init;
    virtual bool init(int day, int rewardType, int amount);
    ~LoginBonusLayer() override;

    void setDelegate(LoginBonusLayerDelegate* delegate) { delegate_ = delegate; }
    LoginBonusLayerDelegate* getDelegate() const { return delegate_; }

    void onConfirmClick(engine::Ref* sender);
    void onNextClick(engine::Ref* sender);
    void didShowZizoVozidCallback(engine::Node* mascot);
    void didShowBubbleCallback(engine::Node* board);
    void didShowButtonCallback(engine::Node* button);

    engine::MenuItem* getConfirmItem() const;
    engine::Label* getConfirmLabel() const;
    bool isRewardShown() const { return isRewardShown_; }

private:
    bool addCalendarBoard();
    void addDayCells(engine::Sprite* board);
    void addDayCell(engine::Sprite* board, int day);
    bool addRewardBubble();
    void addRewardIconAndText(engine::Sprite* bubble);
    bool addMascot();
    bool addRewardButton();
    engine::Node* board() const { return getChildByTag(kTagBoard); }
    engine::Node* childOfLayer(int layerTag, int tag) const;

    LoginBonusLayerDelegate* delegate_ = nullptr;
    int day_ = 0;
    int rewardType_ = 0;
    int amount_ = 0;
    bool isRewardShown_ = false;
    engine::Node* mascot_ = nullptr;  // a child
};
