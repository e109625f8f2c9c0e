#include "game/EndGameLayer.h"

#include <cstdio>
#include <string>

#include "core/BaseAlertLayer.h"
#include "core/CreditDiamondBar.h"
#include "core/CustomUtilities.h"
#include "core/Fonts.h"
#include "core/GameAnalytics.h"
#include "core/LMLoadingIndicator.h"
#include "core/Localization.h"
#include "core/LumoraAnimation.h"
#include "core/RankingBar.h"
#include "core/ScreenNavigator.h"
#include "core/ScreenScene.h"
#include "core/ShareManager.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/text/Label.h"
#include "game/GameRandom.h"
#include "game/LevelUpLayer.h"
#include "server/JSONManager.h"

using engine::Vec2;

namespace {

constexpr const char* kMenuMusic = "lumora_sfx_set3.m4a";
constexpr const char* kLevelUpSound = "sfx_levelup.wav";
constexpr const char* kNumberFont = Fonts::kNumber;
constexpr const char* kTextFont = Fonts::kCaption;
const engine::Color3B kDarkBrown(90, 45, 0);
const engine::Color3B kScoreOrange(255, 150, 0);
constexpr int kIndicatorZOrder = ScreenLayers::kZOrderFront;
constexpr int kMascotZOrder = 999999;
constexpr float kMascotDelay = 1.0f;
// The items that act in a game; 0 and 1 do nothing there.
constexpr int kFirstReportedItem = kConsumableGoodsContinue;
constexpr int kFirstSharedItem = kConsumableGoodsStartSpecials;

const char* requestLanguageText() {
    const char* language = getRequestLanguage();
    // Appending a null char pointer to a std::string is undefined, so a missing language becomes
    // empty text.
    return language ? language : "";
}

// Gives null when the label could not be made, and nothing is added then; callers that go on to
// change the label have to check. The tag is needed only for labels that are looked up again
// later.
engine::Label* labelOn(engine::Node* parent, const std::string& text, const char* font, float size,
                       const engine::Color3B& colour, const Vec2& at, int tag = engine::Node::kInvalidTag) {
    engine::Label* label = engine::Label::create(text, font, size);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setPosition(at);
    parent->addChild(label, 0, tag);
    return label;
}

// As with labelOn, a picture that cannot be made is left out and the rest of the panel is still
// built.
engine::Sprite* pictureOn(engine::Node* parent, const char* picture, const Vec2& at, float scale = 1) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    sprite->setScale(scale);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

EndGameLayer* EndGameLayer::create(bool animate, int score) {
    return engine::createAutoreleased<EndGameLayer>(animate, score);
}

// The order of the steps matters. The profile's level and experience are read before the rewards
// are reckoned, the rewards before the upload strings are made, and the profile's own level,
// experience, coins and gems stay untouched until the server accepts.
bool EndGameLayer::init(bool animate, int score) {
    GameRandom::seed();
    if (!BaseStatusLayer::init(animate, animate)) return false;
    // Set before reportItemsUsed, because the link for a shared item carries the score.
    score_ = score;
    playMenuMusic();
    setScreenKind(kScreenKind);
    if (engine::Node* table = getContentBox()) {
        if (LMLoadingIndicator* indicator = LMLoadingIndicator::create()) {
            indicator->setPosition(0, 0);
            table->addChild(indicator, kIndicatorZOrder, kIndicatorTag);
            indicator->centerIndicator();
        }
    }
    // Has to run before the loop below, which clears the flags it reads. The loop covers the two
    // lowest tags as well, although they are not reported.
    reportItemsUsed();
    UserInfo* profile = UserInfo::sharedInfo();
    for (int tag = 0; tag < kConsumableGoodsCount; ++tag) profile->setItemEnable(false, static_cast<ConsumableGoodsTag>(tag));

    level_ = profile->getLevel();
    experience_ = profile->getExp();
    // setExp comes before setLv, which tests the experience with this game's gain already in it.
    // The gain itself is reckoned with the level held before the game.
    setExp(score_);
    setCredit(score_);
    setLv();
    // Stored before the panel is built, since buildResultsPanel reads the best score back from the
    // profile.
    profile->setHighestScore(score_);
    buildResultsPanel();
    addMascots();
    setPlayButtonText(getStringWithKey("NEXT"));
    if (engine::Node* menu = getChildByTag(kTagButtonMenu)) menu->removeChildByTag(kTagBackButton, true);

    hearts_ = profile->getLife();
    // The totals are fixed here once, and a resend uses the same strings. Level and experience are
    // those after setLv, while gems and coins are the profile's balance plus the reward: 100 gems
    // and a level-up upload as "102".
    upload_ = Upload{profile->getUserID(),
                     std::to_string(score_),
                     std::to_string(experience_),
                     std::to_string(level_),
                     std::to_string(profile->getDiamond() + gemReward_),
                     std::to_string(profile->getCredit() + coinGain_),
                     std::to_string(hearts_)};
    sendUpload();

    // The weekly best is still the one from before this game, as applyUpload raises it only after
    // the server has accepted the score.
    if (ShareManager::sharedInstance()->isFacebookCurrentlyLoggedIn() && profile->getWeeklyHighestScore() < score_) {
        share("record", "break", linkWith("/fbSharingRecord", ""));
    }
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // Marks that a game was played whatever becomes of the upload.
    store->setInt(kGamePlayedOnceKey, 1);
    store->flush();
    return true;
}

void EndGameLayer::playMenuMusic() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Music that is already running goes on without a restart, and a profile with music switched
    // off gets none.
    if (!UserInfo::sharedInfo()->isBackgroundMusicPlaying() || audio->isBackgroundMusicPlaying()) return;
    audio->stopBackgroundMusic(true);
    audio->playBackgroundMusic(kMenuMusic, true);
}

void EndGameLayer::reportItemsUsed() {
    const bool* used = UserInfo::sharedInfo()->getItemEnable();
    std::vector<int> shareable;
    for (int tag = kFirstReportedItem; tag < kConsumableGoodsCount; ++tag) {
        if (!used[tag]) continue;
        char section[32];
        // The reported number is one above the enum value, so tag 4 is logged as Cgd_ID_5. The
        // list of shareable items holds the same raised number, which shareUsedItem puts into its
        // link unchanged.
        std::snprintf(section, sizeof section, "Cgd_ID_%d", tag + 1);
        GameAnalytics::logEvent("Item_Used", GameAnalytics::sectionParams(section));
        if (tag >= kFirstSharedItem) shareable.push_back(tag + 1);
    }
    if (shareable.empty()) return;
    // Every used item is logged, but only one is shared per game, drawn from those that qualify.
    // The empty list has returned above, so there is at least one entry to draw from.
    const int k = GameRandom::draw(static_cast<int>(shareable.size()));
    shareUsedItem(shareable[static_cast<std::size_t>(k)]);
}

void EndGameLayer::shareUsedItem(int cgdId) {
    share("item", "use", linkWith("/fbSharingUseItem", "&cgdId=" + std::to_string(cgdId) + "&score=" + std::to_string(score_)));
}

std::string EndGameLayer::linkWith(const char* path, const std::string& query) {
    // The query follows existing parameters, so it must be empty or begin with "&".
    return JSONManager::getBaseURL() + path + "?device=android&lang=" + requestLanguageText() + query;
}

void EndGameLayer::share(const char* action, const char* path, const std::string& link) {
    engine::Dictionary* info = engine::Dictionary::create();
    info->setObject(engine::String::create(action), "action");
    info->setObject(engine::String::create(path), "path");
    info->setObject(engine::String::create(link), "link");
    ShareManager::sharedInstance()->shareFacebookWithDict(info);
}

// ---------------------------------------------------------------------------------------
// the rewards

void EndGameLayer::setExp(int score) {
    // Adds to experience_ on each call, so a second call would count the game twice.
    // experienceGain_ is kept apart because the label shows the full gain even when a level-up
    // uses up part of the total.
    experienceGain_ = EndGameRewards::experienceGain(level_, score);
    experience_ += experienceGain_;
}

void EndGameLayer::setCredit(int score) { coinGain_ = EndGameRewards::coinGain(score); }

// Works on level_ and experience_ as setExp left them. At level 3 with 850 experience, a score
// under 100000 gains 300; the 1150 passes the 900 needed, leaving level 4 with 250. Without a
// level-up nothing changes and gemReward_ stays 0.
void EndGameLayer::setLv() {
    const EndGameRewards::Level after = EndGameRewards::levelAfter(level_, experience_);
    if (!after.levelledUp) return;
    levelledUp_ = true;
    level_ = after.level;
    experience_ = after.experience;
    gemReward_ = after.gemReward;
    if (ShareManager::sharedInstance()->isFacebookCurrentlyLoggedIn()) {
        share("level", "reach", linkWith("/fbSharingLevelUp", "&level=" + std::to_string(level_)));
    }
    if (UserInfo::sharedInfo()->isBackgroundMusicPlaying()) engine::AudioEngine::getInstance()->playEffect(kLevelUpSound);
}

// ---------------------------------------------------------------------------------------
// the panel

void EndGameLayer::buildResultsPanel() {
    engine::Node* table = getContentBox();
    if (!table) return;
    const engine::Size size = table->getContentSize();
    const float w = size.width;
    const float h = size.height;
    pictureOn(table, "table_shoparea02.png", Vec2(w / 2, h / 2 + 160));
    labelOn(table, getStringWithKey("BEST_SCORE") + CreditDiamondBar::formatCount(UserInfo::sharedInfo()->getHighestScore()),
            kNumberFont, 35, kDarkBrown, Vec2(w / 2, h / 2 + 160));
    pictureOn(table, "table_shoparea03.png", Vec2(w / 2, h / 2 + 50), 1.3f);
    pictureOn(table, "table_shoparea01.png", Vec2(w / 2, h / 2 - 150));
    labelOn(table, getStringWithKey("YOUR_SCORE"), kTextFont, 35, kDarkBrown, Vec2(w / 2, h / 2 + 85));
    // The three result labels start at "0" and carry tags, because the count-up timers look them
    // up through resultLabel. They stay at zero if the upload is not accepted.
    labelOn(table, "0", kNumberFont, 65, kScoreOrange, Vec2(w / 2, h / 2 + 30), kScoreLabelTag);
    if (engine::Sprite* badge = pictureOn(table, "icn_level.png", Vec2(180, h / 2 - 110), 0.5f)) {
        const engine::Size badgeSize = badge->getContentSize();
        labelOn(badge, getStringWithKey("EXP"), kTextFont, 46, CustomUtilities::getBrownColor(),
                Vec2(badgeSize.width / 2, badgeSize.height / 2));
    }
    if (engine::Label* exp = labelOn(table, "0", kNumberFont, 55, kDarkBrown, Vec2(250, h / 2 - 110), kExpLabelTag)) {
        // Anchored at its left edge, so the number grows to the right, away from the badge, as it
        // counts up.
        exp->setAnchorPoint(Vec2(0, 0.5f));
    }
    pictureOn(table, "icn_itemcredit.png", Vec2(180, h / 2 - 200), 0.6f);
    if (engine::Label* coins = labelOn(table, "0", kNumberFont, 55, kDarkBrown, Vec2(250, h / 2 - 200), kCoinLabelTag)) {
        coins->setAnchorPoint(Vec2(0, 0.5f));
    }
}

void EndGameLayer::addMascots() {
    engine::Node* table = getContentBox();
    if (!table) return;
    const engine::Size size = table->getContentSize();
    // The mascots are children of this layer and not of the table, so their places are reckoned
    // from the table's position in the layer.
    const Vec2 centre = table->getPosition();
    const struct {
        const char* picture;
        Vec2 at;
    } mascots[] = {{"vozid3.png", centre + Vec2(size.width / 2 - 90, -size.height / 2 + 85)},
                   {"zizo3.png", centre + Vec2(-size.width / 2 + 70, -size.height / 2 - 15)}};
    for (const auto& spec : mascots) {
        engine::Sprite* mascot = engine::Sprite::create(spec.picture);
        if (!mascot) continue;
        mascot->setPosition(spec.at);
        // Starts at scale 0 so that nothing is seen before the delayed pop-out.
        mascot->setScale(0);
        addChild(mascot, kMascotZOrder);
        LumoraAnimation::bubblePopoutWithObject(mascot, nullptr, kMascotDelay);
    }
}

// Null when there is no content box, no child with the tag, or a child that is not a label.
engine::Label* EndGameLayer::resultLabel(int tag) const {
    engine::Node* table = getContentBox();
    return table ? dynamic_cast<engine::Label*>(table->getChildByTag(tag)) : nullptr;
}

// ---------------------------------------------------------------------------------------
// the upload

void EndGameLayer::sendUpload() {
    // The pointers passed on belong to the strings in upload_, which live as long as this layer.
    uploadScoreWithInfo(upload_.userId.c_str(), upload_.score.c_str(), upload_.exp.c_str(), upload_.level.c_str(),
                        upload_.gem.c_str(), upload_.gold.c_str(), upload_.heart.c_str());
}

void EndGameLayer::uploadScoreWithInfo(const char* userId, const char* score, const char* exp, const char* level,
                                       const char* gem, const char* gold, const char* heart) {
    // Both answer callbacks enable the buttons again. Until then NEXT cannot replace the scene
    // while the result is on its way.
    disableAllButtons();
    if (LMLoadingIndicator* indicator = busyIndicator()) indicator->startAnimating();
    JSONManager* request = JSONManager::create();
    request->setDelegate(this);
    getPendingTransfers().add(request);
    // Noted before the request is sent, so that a callback can tell the upload from other
    // requests. The pointer is only compared here and does not own the request.
    uploadRequest_ = request;
    request->uploadScoreWithInfo(userId, score, exp, level, gem, gold, heart);
}

void EndGameLayer::jsonManagerDidParseUploadScoreWithDict(engine::Dictionary* answer, JSONManager* request) {
    if (request == uploadRequest_) uploadRequest_ = nullptr;
    enableAllButtons();
    if (LMLoadingIndicator* indicator = busyIndicator()) indicator->stopAnimating();
    // A missing answer yields an empty status and is handled like a refusal; only the exact text
    // "1" counts as accepted.
    const std::string status = answer ? answer->valueForKey("status") : "";
    if (status != "1") {
        // This box is added without kFailureBoxTag, so closing it only removes it and sends
        // nothing again. The profile keeps its old totals.
        BaseAlertLayer* box =
            CustomUtilities::refusedAnswerAlert(answer ? answer->valueForKey("message").c_str() : "", status.c_str());
        if (!box) return;
        box->setDelegate(this);
        addChild(box, kBoxZOrder);
        return;
    }
    applyUpload();
}

// Level and experience are written first because the steps after them read the profile back: the
// experience bar takes its percentage from both, and updateCachedRanking copies the level into the
// player's records.
void EndGameLayer::applyUpload() {
    UserInfo* profile = UserInfo::sharedInfo();
    profile->saveExtraTimeLife(0);
    profile->setLevel(level_);
    profile->setExp(experience_);
    // The gains are added to the present balance, so this may run only once per game; each
    // accepted answer leads here.
    profile->setCredit(profile->getCredit() + coinGain_);
    profile->setDiamond(profile->getDiamond() + gemReward_);
    updateCreditShowAnimated();
    updateDiamondShowAnimated();
    if (RankingBar* bar = getRankingBar()) {
        bar->updateExpBarWithPercentage(RankingBar::experiencePercentage(profile->getExp(), profile->getLevel()));
    }
    EndGameRewards::updateCachedRanking(profile, score_);
    startCountUps();
    if (levelledUp_) {
        // The count-ups take 50 steps of 0.02 seconds, about one second, so the board comes up
        // roughly as the numbers reach their totals.
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kLevelUpDelay), engine::CallFunc::create(this, &EndGameLayer::onLevelUp)}));
    }
}

void EndGameLayer::jsonManagerDidFail(JSONManager* request, const char* code) {
    // Only the upload is sent again: the friend list is the frame's own affair.
    resendOnBoxClose_ = request == uploadRequest_ && uploadResendsLeft_ > 0;
    // Cleared only after the decision above, whose comparison with uploadRequest_ would otherwise
    // fail and rule out a resend.
    if (request == uploadRequest_) uploadRequest_ = nullptr;
    enableAllButtons();
    if (LMLoadingIndicator* indicator = busyIndicator()) indicator->stopAnimating();
    BaseAlertLayer* box = CustomUtilities::noConnectionAlert(code);
    if (!box) return;
    box->setDelegate(this);
    // One box at a time: a second failure replaces the first.
    removeChildByTag(kFailureBoxTag, true);
    addChild(box, kBoxZOrder, kFailureBoxTag);
}

void EndGameLayer::baseAlertLayerDidClickClose(BaseAlertLayer* alert) {
    // Tag and flag are read before the box is removed, since the removal may destroy it. This
    // handler serves the refusal box too, which the tag tells apart.
    const bool resend = alert && alert->getTag() == kFailureBoxTag && resendOnBoxClose_;
    if (alert) alert->removeFromParentAndCleanup(true);
    if (!resend) return;
    // A game's result is not left to one lost answer: the same totals go again, a few
    // times at most. The server takes the same totals twice the same way.
    resendOnBoxClose_ = false;
    // Counted when the resend goes out. With three allowed, the totals are sent at most four
    // times; after the fourth failure the box closes without another try and the rewards stay
    // unapplied.
    --uploadResendsLeft_;
    sendUpload();
}

// ---------------------------------------------------------------------------------------
// the count-ups and the way on

void EndGameLayer::startCountUps() {
    // Fresh count-ups are set before the timers start, so each timer begins with all its steps
    // left and 0 shown.
    scoreCountUp_ = EndGameRewards::CountUp(score_);
    expCountUp_ = EndGameRewards::CountUp(experienceGain_);
    coinCountUp_ = EndGameRewards::CountUp(coinGain_);
    schedule(&EndGameLayer::showingScoreAnimation, kCountUpInterval);
    schedule(&EndGameLayer::showingExpAnimation, kCountUpInterval);
    schedule(&EndGameLayer::showingCreditAnimation, kCountUpInterval);
}

void EndGameLayer::stepCountUp(EndGameRewards::CountUp& countUp, int tag, bool withSign,
                               void (EndGameLayer::*timer)(float)) {
    const bool more = countUp.advance();
    if (!more) unschedule(timer);
    if (engine::Label* label = resultLabel(tag)) {
        label->setString(resultText(countUp.shown, withSign, countUp.finished()));
    }
}

std::string EndGameLayer::resultText(long value, bool withSign, bool finished) {
    if (!withSign) return CreditDiamondBar::formatCount(value);
    // The total carries its own sign: a negative one is below every grouping threshold and
    // reads "-5", never "+-5"; from zero up the sign is the "+" of the count.
    if (finished && value < 0) return std::to_string(value);
    return "+" + CreditDiamondBar::formatCount(value);
}

void EndGameLayer::showingScoreAnimation(float) {
    stepCountUp(scoreCountUp_, kScoreLabelTag, false, &EndGameLayer::showingScoreAnimation);
}

void EndGameLayer::showingExpAnimation(float) {
    stepCountUp(expCountUp_, kExpLabelTag, true, &EndGameLayer::showingExpAnimation);
}

void EndGameLayer::showingCreditAnimation(float) {
    stepCountUp(coinCountUp_, kCoinLabelTag, true, &EndGameLayer::showingCreditAnimation);
}

void EndGameLayer::onLevelUp() {
    ScreenScene::push(LevelUpLayer::create(level_), ScreenScene::Transition::fade(0.5f));
}

void EndGameLayer::nextDidClicked(engine::Ref* sender) {
    BaseStatusLayer::nextDidClicked(sender);
    ScreenNavigator::shared().openFriendRanking(true, true, ScreenNavigator::Entrance::Cut);
}

// Overridden to do nothing: init took the back button away, and the way on is NEXT.
void EndGameLayer::backDidClicked(engine::Ref*) {}

LMLoadingIndicator* EndGameLayer::busyIndicator() const {
    engine::Node* table = getContentBox();
    return table ? dynamic_cast<LMLoadingIndicator*>(table->getChildByTag(kIndicatorTag)) : nullptr;
}
