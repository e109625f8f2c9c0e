#include "game/GameLayer.h"

#include <cstdio>
#include <string>

#include "core/AppNotifications.h"
#include "core/DayNightBackdrop.h"
#include "core/Fonts.h"
#include "core/GameAnalytics.h"
#include "core/Localization.h"
#include "core/LumoraAnimation.h"
#include "core/ScreenNavigator.h"
#include "core/ScreenScene.h"
#include "core/StoredKeys.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/base/Array.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/pictures/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/base/String.h"
#include "engine/text/Label.h"
#include "game/BoardSearch.h"
#include "game/ContinueLayer.h"
#include "game/EndGameLayer.h"
#include "game/GameBoard.h"
#include "game/GameRandom.h"
#include "game/KeyBoard3.h"
#include "game/PauseLayer.h"
#include "game/PieceTapRules.h"
#include "game/Pomble.h"
#include "game/ScoreRules.h"
#include "game/StandardGame.h"
#include "game/TimeUpSequence.h"
#include "game/TopBar.h"
#include "game/TutorialLayer.h"

using engine::Vec2;

namespace {

constexpr const char* kAmazingModeAnimation = "amazingModeBgSeq";
constexpr const char* kScoreStarAnimation = "scoreStarSeq";
constexpr float kAnimationFrameSeconds = 0.067f;
constexpr float kShuffleLockSeconds = 100;
constexpr float kTutorialLockSeconds = 1000;
constexpr float kTimeUpLockSeconds = 1000;
constexpr int kCaptionZOrder = 10;
constexpr int kStarZOrder = 10;
constexpr float kStarSize = 104;
constexpr const char* kLandingSound = "sfx_tileCollidev3.m4a";
constexpr const char* kMagicBombSound = "sfx_tileClearMagicBomb.wav";
constexpr const char* kWarningMusic = "sfx_timesup.m4a";
constexpr const char* kWinSound = "sfx_win.wav";

engine::Size windowSize() { return engine::Director::getInstance()->getWinSize(); }

// The language-specific picture of a pattern with one %s.
std::string pictureInRequestLanguage(const char* pattern) {
    // The picture name is built in a local buffer and returned as a string, so it outlives the
    // call. A name longer than 127 characters would be cut by snprintf, and the picture would then
    // not be found.
    char name[128];
    std::snprintf(name, sizeof name, pattern, getPictureLanguage());
    return name;
}

// An animation of numbered picture files, from the cache, built and cached when missing.
engine::Animation* cachedAnimation(const char* name, const char* pattern, int first, int last) {
    // The cache is asked by name alone: once an animation is stored, the pattern and the range of
    // a later call are ignored. Both ends of the range count, so 0 to 8 gives nine frames and, at
    // 0.067 seconds each, a loop of about 0.6 seconds.
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    if (engine::Animation* animation = cache->animationByName(name)) return animation;
    engine::Animation* animation = engine::Animation::create();
    for (int i = first; i <= last; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, pattern, i);
        animation->addSpriteFrameWithFileName(file);
    }
    animation->setDelayPerUnit(kAnimationFrameSeconds);
    cache->addAnimation(animation, name);
    return animation;
}

engine::Animation* amazingModeAnimation() { return cachedAnimation(kAmazingModeAnimation, "bg_combo_%02d.jpg", 0, 8); }
engine::Animation* scoreStarAnimation() { return cachedAnimation(kScoreStarAnimation, "score_star_%02d.png", 1, 7); }

const char* comboSound(int combo) {
    static const char* const kSounds[] = {"combo1.mp3", "combo2.mp3", "combo3.mp3", "combo4.mp3",
                                          "combo5.mp3", "combo6.mp3", "combo7.mp3"};
    // Clamps the combo to the seven sounds: 0 or less plays the first, 3 plays index 2, and 7 or
    // more stays on the last.
    return kSounds[combo < 1 ? 0 : (combo > 7 ? 6 : combo - 1)];
}

}  // namespace

// ---------------------------------------------------------------------------------------
// creation

GameLayer* GameLayer::create(int n, int seconds) { return engine::createAutoreleased<GameLayer>(n, seconds); }

// Both entries are dropped first because cachedAnimation would otherwise hand back the stored ones
// without building anything. Calling this before a game also moves the loading of the pictures out
// of the first combo.
void GameLayer::preloadGameLayerAnimation() {
    engine::AnimationCache::getInstance()->removeAnimation(kAmazingModeAnimation);
    engine::AnimationCache::getInstance()->removeAnimation(kScoreStarAnimation);
    amazingModeAnimation();
    scoreStarAnimation();
}

GameLayer::~GameLayer() {
    engine::NotificationCenter::getInstance()->removeObserver(this, AppNotifications::kAppDidBecomeActive);
    engine::safeRelease(board_);
    engine::safeRelease(keyboard_);
    engine::safeRelease(topBar_);
    engine::safeRelease(pauseScene_);
    engine::safeRelease(finalBonusList_);
}

bool GameLayer::init(int n, int seconds) {
    if (!engine::Layer::init()) return false;
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref*) { appDidBecomeActive(); }, AppNotifications::kAppDidBecomeActive);
    engine::AudioEngine::getInstance()->resumeAllEffects();
    createPauseScene();
    GameRandom::seed();
    finalBonusList_ = engine::Array::create();
    finalBonusList_->retain();

    boardSize_ = n;
    gameSeconds_ = seconds;
    setTouchEnabled(true);

    UserInfo* profile = UserInfo::sharedInfo();
    items_ = PlayItems(profile->getItemEnable());
    profile->setContinued(false);
    flow_ = PlayFlow();
    gameSeconds_ = items_.gameSeconds(gameSeconds_);

    buildKeyboardAndTopBar();
    if (!keyboard_ || !topBar_) return false;
    buildBackdrop();
    if (!buildBoard()) return false;
    if (ifNoMove()) onNoMove(false);
    // The item count-downs are drawn after the board and its shuffle, so one seed replays both.
    state_.start();
    if (items_.makesItemPieces()) schedule(&GameLayer::itemCreationTimer, 1.0f);
    if (items_.placesStartSpecials()) placeStartSpecials();
    schedule(&GameLayer::hintTimer, 1.0f);
    buildComboBackdrop();
    addContinueOffer();
    buildRedBorders();

    if (profile->getTutorialMode()) {
        enterTutorialMode();
    } else {
        runStartShow(0.5f);
    }
    return true;
}

void GameLayer::buildKeyboardAndTopBar() {
    keyboard_ = KeyBoard3::create();
    if (keyboard_) {
        keyboard_->retain();
        addChild(keyboard_, 3);
    }
    topBar_ = TopBar::create(gameSeconds_);
    if (topBar_) {
        topBar_->retain();
        topBar_->setPosition(10, windowSize().height - topBar_->getContentSize().height);
        topBar_->setScore(0);
        addChild(topBar_, 3);
    }
}

void GameLayer::buildBackdrop() {
    const engine::Size window = windowSize();
    DayNightBackdrop::Settings settings{kBackdropTag,      kCloudLayerTag,
                                        "game_bg01.png",   "landing_bg02.png",
                                        "game_bg01.png",   "landing_bg02_android.png",
                                        Vec2(0.5f, 0),     Vec2(window.width / 2, 50),
                                        1.0f};
    backdrop_ = std::make_unique<DayNightBackdrop>(settings);
    // A sky that fails to build costs only a log line. The backdrop object is kept, so the calls
    // that come later for clouds, stars or the change of day still have something to go to.
    if (!backdrop_->build(this)) engine::log("GameLayer: the play screen shows no sky");
}

bool GameLayer::buildBoard() {
    board_ = GameBoard::create(boardSize_);
    if (!board_) return false;
    board_->retain();
    const BoardLayout layout = BoardLayout::onScreen(windowSize(), topBar_->getContentSize().height,
                                                     keyboard_->getContentSize().height, boardSize_);
    boardScale_ = layout.scale;
    board_->setScale(boardScale_);
    board_->setPosition(layout.position);
    addChild(board_, 2);

    cells_ = std::make_unique<BoardCells>(board_->cells());
    KeySequence::Listener& selection = *this;
    BoardClearing::Listener& pieces = *this;
    sequence_ = std::make_unique<KeySequence>(*cells_, selection);
    clearing_ = std::make_unique<BoardClearing>(*cells_, pieces);
    return true;
}

void GameLayer::placeStartSpecials() {
    PlayItems::placeStartSpecials(
        boardSize_, [this](int row, int column) { return PieceType::isSpecial(cells_->type(row, column)); },
        &GameRandom::draw, [this](int size, int row, int column) { board_->addSpecialPomble(size, row, column); });
}

// The backdrop waits at scale 0 from the start. Its scale doubles as its state: startAmazingMode
// sets it to 1, and comboTimer takes a scale above 0 to mean that the backdrop is up.
void GameLayer::buildComboBackdrop() {
    const engine::Size window = windowSize();
    engine::Sprite* backdrop = engine::Sprite::create("bg_combo_00.jpg");
    if (!backdrop) return;
    backdrop->setAnchorPoint(Vec2(0.5f, 1));
    backdrop->setPosition(window.width / 2, window.height);
    backdrop->setScale(0);
    addChild(backdrop, 1, kComboBackdropTag);
}

void GameLayer::addContinueOffer() {
    ContinueLayer* offer = ContinueLayer::create();
    if (!offer) {
        // Without its offer a game still ends: time-up goes straight to the end of the game.
        engine::log("GameLayer: no continue offer");
        return;
    }
    offer->setPosition(0, 0);
    offer->setDelegate(this);
    // Scale 0 means hidden. isContinueOfferShowing reads this scale, so showing or hiding the
    // offer in another way would mislead the callers that hold back timers and sounds.
    offer->setScale(0);
    addChild(offer, kContinueOfferZOrder, kContinueOfferTag);
}

// Places one picture at the right, bottom, left and top edge, in the order of the tags.
// showWarning and hideWarning find the borders again by these tags.
void GameLayer::buildRedBorders() {
    const engine::Size window = windowSize();
    for (int tag = kFirstBorderTag; tag < kFirstBorderTag + 4; ++tag) {
        engine::Sprite* border = engine::Sprite::create("timesup_red.png");
        if (!border) continue;
        const float w = border->getContentSize().width;
        const Vec2 positions[] = {{window.width - w / 2, window.height / 2},
                                  {window.width / 2, w / 2},
                                  {w / 2, window.height / 2},
                                  {window.width / 2, window.height - w / 2}};
        // The inset is half the picture's unturned width on all four sides, since a border turned
        // by 90 degrees has its width across the edge.
        border->setPosition(positions[tag - kFirstBorderTag]);
        // Each further tag turns the picture by another 90 degrees: a tag of 50 gives 0 and 51
        // gives 90. The formula is tied to the tag numbers, so moving the tags to another range
        // can turn the borders.
        border->setRotation(static_cast<float>(tag * 90 - 4500));
        border->setOpacity(0);
        border->setScale(0);
        addChild(border, 3, tag);
    }
}

// Freezes the whole screen before the guide appears: the timers that init has just scheduled stop,
// and keys, touches and pause are shut. Keys and touches are opened again by steps of the tutorial
// script, not by the lock running out. The guide itself comes 0.3 seconds later.
void GameLayer::enterTutorialMode() {
    tutorial_ = TutorialScript();
    keyboard_->setLocked(kTutorialLockSeconds);
    pauseAllTimer();
    setTouchEnabled(false);
    keyboard_->setBtnEnable(false);
    topBar_->setPauseBtnEnable(false);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.3f), engine::CallFunc::create(this, &GameLayer::onTutorialMode)}));
}

// ---------------------------------------------------------------------------------------
// the start show

void GameLayer::runStartShow(float popOutDelay) {
    // Shows the mascot with "ready", swaps the caption after 1.5 seconds, waits 0.5, shrinks for
    // 0.5 and then starts the clock, 2.5 seconds after the call. popOutDelay moves only the pop of
    // the glow: init passes 0.5 and a bought continue 0, and the clock starts after the same time
    // in both cases.
    const engine::Size window = windowSize();
    engine::Sprite* glow = engine::Sprite::create("start_glow.png");
    if (!glow) {
        // Without its pictures the show has nothing to show; the clock must start all the same.
        engine::log("GameLayer: no start show; the clock starts at once");
        topBar_->schedule(&TopBar::startTimer, TopBar::kTickSeconds);
        return;
    }
    glow->setAnchorPoint(Vec2(0.5f, 0.5f));
    glow->setPosition(window.width / 2, window.height / 2 + 100);
    glow->setScale(0);
    addChild(glow, 10, kStartGlowTag);
    LumoraAnimation::bubblePopoutWithObject(glow, nullptr, popOutDelay);
    const Vec2 centre(glow->getContentSize().width / 2, glow->getContentSize().height / 2);

    if (engine::Sprite* star = engine::Sprite::create("start_star.png")) {
        star->setPosition(centre);
        star->runAction(engine::RepeatForever::create(engine::RotateBy::create(4, 360)));
        // The star and the mascot are children of the glow, so scaling or removing the glow takes
        // the whole show with it.
        glow->addChild(star);
    }
    engine::Sprite* mascot = engine::Sprite::create("start_character.png");
    if (mascot) {
        mascot->setPosition(centre);
        glow->addChild(mascot, 0, kStartMascotTag);
        if (engine::Sprite* caption = engine::Sprite::create(pictureInRequestLanguage("start_en_ready_%s.png"))) {
            caption->setPosition(mascot->getContentSize().width / 2, mascot->getContentSize().height / 2 - 40);
            mascot->addChild(caption, 0, kStartCaptionTag);
        }
    }
    glow->runAction(engine::Sequence::create({
        engine::DelayTime::create(1.5f),
        engine::CallFuncN::create([this](engine::Node* shown) { startCallBack1(shown->getChildByTag(kStartMascotTag)); }),
        engine::DelayTime::create(0.5f),
        engine::ScaleTo::create(0.5f, 0),
        engine::CallFuncN::create([this](engine::Node*) { startCallBack2(this); }),
    }));
}

// Swaps the "ready" caption for the "go" one at the same spot. The position is read before the old
// caption is removed; if that caption was never made, the place runStartShow would have used is
// worked out again.
void GameLayer::startCallBack1(engine::Node* mascot) {
    if (!mascot) return;
    engine::Node* ready = mascot->getChildByTag(kStartCaptionTag);
    const Vec2 place = ready ? ready->getPosition()
                             : Vec2(mascot->getContentSize().width / 2, mascot->getContentSize().height / 2 - 40);
    mascot->removeChildByTag(kStartCaptionTag, true);
    if (engine::Sprite* go = engine::Sprite::create(pictureInRequestLanguage("start_%s.png"))) {
        go->setPosition(place);
        mascot->addChild(go, 1, kStartCaptionTag);
    }
}

// This is where play time begins: the top bar's ticks are scheduled here and not when the board is
// built, so the show costs the player no time.
void GameLayer::startCallBack2(engine::Node*) {
    removeChildByTag(kStartGlowTag, true);
    topBar_->schedule(&TopBar::startTimer, TopBar::kTickSeconds);
}

// ---------------------------------------------------------------------------------------
// the stage

void GameLayer::onEnter() {
    engine::Layer::onEnter();
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setBool(kInGameKey, true);
    store->flush();
    GameAnalytics::logTimedEvent(kTimeSpentEvent, GameAnalytics::sectionParams("Time_Spent"));
    resumeWarningSound();
    UserInfo* profile = UserInfo::sharedInfo();
    if (profile->getRestarted()) {
        // The pause board's END GAME: the game ends here, without its end screen or upload.
        store->setBool(kInGameKey, false);
        store->flush();
        profile->setRestarted(false);
        ScreenNavigator::shared().openFriendRanking(true, true, ScreenNavigator::Entrance::Cut);
    }
}

void GameLayer::onExit() {
    // Closes the timed event that onEnter opened, so the two must stay paired.
    GameAnalytics::endTimedEvent(kTimeSpentEvent);
    engine::Layer::onExit();
}

void GameLayer::createPauseScene() {
    if (pauseScene_) return;
    // A board that cannot be built leaves no empty scene to push: the game stays on screen.
    pauseScene_ = ScreenScene::holding(createPauseBoard(false));
    if (pauseScene_) pauseScene_->retain();
}

void GameLayer::pushToPauseScene() {
    engine::Director* director = engine::Director::getInstance();
    // Pushed already (running, or about to be): a second push would stack the one scene twice.
    if (!pauseScene_ || pauseScene_->isRunning() || director->getNextScene() == pauseScene_) return;
    director->pushScene(pauseScene_);
}

engine::Layer* GameLayer::createPauseBoard(bool openOnHowToPlay) { return PauseLayer::create(openOnHowToPlay); }

// Shuts the board's touches and opens them again after the given time. The reopening is an action
// of this layer, so stopAllActions cancels it and the touches then stay shut until other code
// opens them.
void GameLayer::setTouchLocked(float seconds) {
    setTouchEnabled(false);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create(this, &GameLayer::touchUnlocked)}));
}

void GameLayer::touchUnlocked() { setTouchEnabled(true); }

// ---------------------------------------------------------------------------------------
// timers

void GameLayer::pauseAllTimer() {
    if (topBar_) topBar_->unscheduleAllSelectors();
    unscheduleAllSelectors();
}

void GameLayer::restartAllTimer() {
    topBar_->restartTimer();
    schedule(&GameLayer::comboTimer, 0.1f);
    schedule(&GameLayer::hintTimer, 1.0f);
    if (items_.makesItemPieces()) schedule(&GameLayer::itemCreationTimer, 1.0f);
}

// The offer is a child of the layer from init on, so finding it is not enough; only a scale other
// than 0 means that the player sees it.
bool GameLayer::isContinueOfferShowing() const {
    const engine::Node* offer = getChildByTag(kContinueOfferTag);
    return offer && offer->getScale() != 0;
}

bool GameLayer::isSoundOn() const { return UserInfo::sharedInfo()->isBackgroundMusicPlaying(); }

void GameLayer::playEffect(const char* file) const {
    if (isSoundOn()) engine::AudioEngine::getInstance()->playEffect(file);
}

// ---------------------------------------------------------------------------------------
// keys

void GameLayer::objectsCallback(engine::Ref* sender, int value) {
    // Only a value of 0 counts as a key press. The number of the key is the tag of the sender.
    if (value != 0) return;
    auto* key = dynamic_cast<engine::Node*>(sender);
    if (!key) return;
    if (UserInfo::sharedInfo()->getTutorialMode()) {
        routeTutorialKey(key->getTag());
        return;
    }
    setSelectedPomble(key->getTag(), sequence_->keyStep());
}

// Both failed outcomes only break the combo here. A completed sequence clears the groups of all
// its heads in one go; the other outcomes need nothing more from the layer.
void GameLayer::setSelectedPomble(int key, int step) {
    switch (sequence_->setSelectedPomble(key, step)) {
        case KeySequence::Outcome::SecondKeyFailed:
        case KeySequence::Outcome::ThirdKeyFailed:
            comboBreak();
            break;
        case KeySequence::Outcome::Completed:
            clearMode(getHeadList());
            break;
        default:
            break;
    }
}

void GameLayer::reset(bool restart, int key, bool deselectAll) { sequence_->reset(restart, key, deselectAll); }

// Turns the tags of the sequence into the pieces that stand there. The list holds pieces rather
// than tags because clearing one group can change the tag of another piece.
engine::Array* GameLayer::getHeadList() {
    engine::Array* heads = engine::Array::create();
    for (int tag : sequence_->getHeadList()) {
        if (Pomble* head = pieceAt(tag)) heads->addObject(head);
    }
    return heads;
}

bool GameLayer::isLinkedPomble(int previousTag, int currentTag, int index, int tags[3],
                               const std::vector<int>& heads) const {
    return sequence_->isLinkedPomble(previousTag, currentTag, index, tags, heads);
}

void GameLayer::getBlockList(int row, int column, int type, engine::Array* list) {
    if (!list) return;
    // The pieces the list holds already stop the walk, just as cells of another type do, so
    // it starts from the cells those pieces stand on.
    std::vector<int> group;
    for (engine::Ref* object : *list) {
        auto* held = dynamic_cast<Pomble*>(object);
        // Only pieces still on the board count. A piece that has been cleared or replaced no
        // longer answers under its tag and must not stop the walk.
        if (held && pieceAt(held->getTag()) == held) group.push_back(held->getTag());
    }
    // The walk appends to the cells handed in, so the new ones begin at this index. With two
    // pieces held and three found, the group has five entries and only indexes 2 to 4 are added,
    // which keeps duplicates out of the list.
    const std::size_t heldCount = group.size();
    cells_->getBlockList(row, column, type, group);
    for (std::size_t i = heldCount; i < group.size(); ++i) {
        if (Pomble* piece = pieceAt(group[i])) list->addObject(piece);
    }
}

void GameLayer::pieceSelectionChanged(int tag, bool selected, int step) {
    if (Pomble* piece = pieceAt(tag)) piece->selectedAction(selected, step);
}

// ---------------------------------------------------------------------------------------
// clearing, specials, items, refill

void GameLayer::clearMode(engine::Array* heads) {
    // A completed sequence without any head is treated like a wrong key: the combo breaks and the
    // selection is dropped.
    if (!heads || heads->empty()) {
        comboBreak();
        reset(false, 0, true);
        return;
    }
    // The combo rises once for the whole sequence, however many groups it clears. It rises before
    // the loop so that the scores and stars below already use the new value.
    comboUp();
    // The heads are held by the list while their groups are cleared under them.
    heads->retain();
    for (engine::Ref* object : *heads) {
        auto* head = dynamic_cast<Pomble*>(object);
        if (!head) continue;
        const int row = CellTag::rowOf(head->getTag());
        const int column = CellTag::columnOf(head->getTag());
        const int count = normalClear(row, column, head->getType());
        // A group of 3 only leaves gaps, while a group of 5, for example, leaves the special for 5
        // on the head's cell. The special is placed before the settle, so it is on the board when
        // the columns fall.
        if (count > 3) board_->addSpecialPomble(count, row, column);
        updateScore(count, 0);
        reset(false, 0, true);
        addScoreStar(column, row);
    }
    heads->release();
    // A single settle after the loop fills the gaps of all groups together. Until then no piece
    // has moved, so the rows and columns read for the heads still match the board.
    update(0);
}

int GameLayer::normalClear(int row, int column, int colour) { return clearing_->normalClear(row, column, colour); }

// Fires the special on a cell, for a tap and for the bonus after time-up alike. The kind is read
// first, since the clear empties the cell, and it is then needed for the score and for the way the
// pieces fall.
void GameLayer::clearMode(int row, int column) {
    const int kind = cells_->type(row, column);
    const int count = specialClear(row, column, kind);
    comboUp();
    updateScore(count, kind);
    update(kind);
    reset(false, 0, true);
    addScoreStar(column, row);
    if (UserInfo::sharedInfo()->getTutorialMode()) {
        // The script has to learn of the shot before the stage is run again, because the run
        // decides from the script's state what to show next.
        tutorial_.onSpecialFired();
        TutorialLayerDidClickConfirmBtn();
    }
}

int GameLayer::specialClear(int row, int column, int kind) { return clearing_->specialClear(row, column, kind); }

BoardLayout GameLayer::boardLayout() const {
    BoardLayout layout;
    layout.position = board_->getPosition();
    layout.size = board_->getContentSize();
    layout.scale = boardScale_;
    layout.n = boardSize_;
    return layout;
}

Vec2 GameLayer::tileCoordinateFromPos(const Vec2& point) const { return boardLayout().tileCoordinateFromPos(point); }

void GameLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
    for (engine::Touch* touch : touches) {
        const Vec2 tile = tileCoordinateFromPos(convertToNodeSpace(touch->getLocation()));
        const int column = static_cast<int>(tile.x);
        const int row = static_cast<int>(tile.y);
        if (column < 0 || row < 0) continue;
        switch (PieceTapRules::onTap(cells_->type(row, column))) {
            case PieceTapRules::Tap::Deselect:
                reset(false, 0, true);
                if (UserInfo::sharedInfo()->getTutorialMode()) normalPieceTappedInTutorial();
                break;
            case PieceTapRules::Tap::FireSpecial:
                clearMode(row, column);
                break;
            case PieceTapRules::Tap::UseItem:
                itemUsedMode(row, column);
                break;
        }
    }
}

void GameLayer::itemUsedMode(int row, int column) {
    const int type = cells_->type(row, column);
    const PieceTapRules::AfterItem after = PieceTapRules::afterItem(type, itemUsed(row, column, type));
    if (!after.known) return;
    if (after.bombSound) playEffect(kMagicBombSound);
    comboUp();
    if (after.scores) updateScore(after.scoreCount, 0);
    if (after.settles) update(after.settleKind);
    reset(false, 0, true);
    if (after.scoreStar) addScoreStar(column, row);
    if (UserInfo::sharedInfo()->getTutorialMode()) {
        tutorial_.onItemUsed();
        TutorialLayerDidClickConfirmBtn();
    }
}

int GameLayer::itemUsed(int row, int column, int type) {
    Pomble* piece = pieceAt(CellTag::of(row, column));
    if (!piece) return 0;
    switch (type) {
        case PieceType::kClock: {
            const int count = clearing_->useClock(row, column);
            topBar_->remainTimeInc(PlayItems::kClockSeconds);
            return count;
        }
        case PieceType::kMagicBomb:
            return clearing_->useMagicBomb(row, column, piece->getOriginalType());
        case PieceType::kColourSpread: {
            piece->changedToPomble();
            int remaining = PlayItems::colourSpreadReach(boardSize_);
            std::vector<int> visited;
            item203(row, column, piece->getType(), remaining, visited);
            return 0;
        }
        default:
            return 0;
    }
}

void GameLayer::item203(int row, int column, int colour, int& remaining, std::vector<int>& visited) {
    clearing_->item203(row, column, colour, remaining, visited);
}

void GameLayer::itemCreationTimer(float) {
    for (int tag : PlayItems::itemPieceTags()) {
        if (!items_.isEnabled(tag) || !state_.itemTick(tag)) continue;
        const int cell = BoardSearch::drawColourCell(*cells_);
        Pomble* piece = cell == CellTag::kNoCell ? nullptr : pieceAt(cell);
        if (!piece) continue;
        piece->changedToItem(piece->getType(), BoardClearing::itemTypeForFlag(tag));
        // The piece drops its selection when it turns into an item.
        sequence_->pieceLostSelection(cell);
    }
}

// Lets the board fall and refill after a clear. The piece that settle names is marked as the last
// drop, which ties the end of the fall to lastDropFinishedCallBack. When no cell is named, no
// piece is marked.
void GameLayer::update(int kind) {
    const int last = clearing_->settle(kind);
    // The landing sound plays whatever the sound switch says.
    engine::AudioEngine::getInstance()->playEffect(kLandingSound);
    if (last == CellTag::kNoCell) return;
    if (Pomble* piece = pieceAt(last)) piece->setLastDrop(true);
}

void GameLayer::lastDropFinishedCallBack(engine::Node*) {
    if (ifNoMove()) {
        onNoMove(true);
    } else if (flow_.opensComboWindowAfterLanding()) {
        schedule(&GameLayer::comboTimer, 0.1f);
    }
}

// All piece lookups by tag go through here. Before the board is made, and for a cell that has no
// piece, the answer is null, so callers check it.
Pomble* GameLayer::pieceAt(int tag) const {
    return board_ ? board_->getPomble(CellTag::rowOf(tag), CellTag::columnOf(tag)) : nullptr;
}

bool GameLayer::hasPieceAt(int tag) const { return pieceAt(tag) != nullptr; }

void GameLayer::pieceCleared(int tag, BoardClearing::Removal removal, int kind) {
    Pomble* piece = pieceAt(tag);
    // The sequence is told even when no sprite is found, so a selected cell cannot stay selected
    // after it has been cleared.
    sequence_->pieceLeftBoard(tag);
    if (!piece) return;
    switch (removal) {
        case BoardClearing::Removal::GroupPop:
        case BoardClearing::Removal::ItemPop:
            piece->deleteAction(true, 0);
            break;
        case BoardClearing::Removal::SpecialPop:
            piece->deleteAction(true, kind);
            piece->specialPombleDeletedAction(kind);
            break;
        case BoardClearing::Removal::BlastFade:
            piece->deleteAction(false, 0);
            break;
    }
    // The sprite is still popping or fading when it gives up its cell tag. With the cleared tag,
    // 49 on a 7 by 7 board, pieceAt no longer finds it, a falling piece can take over the cell,
    // and the time-up bonus can tell that it is gone.
    piece->setTag(cells_->clearedTag());
}

void GameLayer::pieceRecoloured(int tag, int colour) {
    if (Pomble* piece = pieceAt(tag)) piece->changeType(colour);
}

// The drop starts and the piece then takes the tag of its new cell at once, before it has landed,
// so lookups agree with the arrays during the fall. The selection is moved along with it.
void GameLayer::pieceFell(int fromTag, int toTag, int rows, int kind) {
    Pomble* piece = pieceAt(fromTag);
    if (!piece) return;
    piece->dropAction(rows, 0, kind);
    piece->setTag(toTag);
    sequence_->pieceMoved(fromTag, toTag);
}

// The new piece starts above its column under a tag that names no cell and gets its real tag here.
// Its type and letter go back to the caller, which needs them to fill in the arrays.
BoardClearing::NewPiece GameLayer::pieceAdded(int column, int toTag, int rows, float delay, int kind) {
    Pomble* piece = board_->addPomble(column);
    if (!piece) return {};
    piece->dropAction(rows, delay, kind);
    piece->setTag(toTag);
    return {piece->getType(), piece->getLetter()};
}

// ---------------------------------------------------------------------------------------
// score, combo, hints, shuffle

void GameLayer::updateScore(int count, int kind) { topBar_->setScore(state_.addClear(count, kind)); }

void GameLayer::comboUp() {
    const PlayState::ComboStep step = state_.comboUp();
    if (step == PlayState::ComboStep::Frozen) return;
    schedule(&GameLayer::hintTimer, 1.0f);
    // The window waits until the settle that follows has landed.
    unschedule(&GameLayer::comboTimer);
    if (PlayFlow::playsComboSound(isContinueOfferShowing())) playEffect(comboSound(state_.combo()));
    if (step == PlayState::ComboStep::AmazingMode) startAmazingMode();
}

void GameLayer::startAmazingMode() {
    pauseAllTimer();
    engine::Node* caption = addCaption("pop_word_combo.png");
    std::vector<engine::FiniteTimeAction*> steps = {engine::ScaleTo::create(0.1f, 2), engine::ScaleTo::create(0.1f, 1),
                                                    engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.25f, 0)};
    if (PlayFlow::amazingModeCallsBack(UserInfo::sharedInfo()->getTutorialMode())) {
        steps.push_back(engine::CallFuncN::create([this](engine::Node* node) { comboModeCallBack(node); }));
    }
    steps.push_back(engine::RemoveSelf::create());
    caption->runAction(engine::Sequence::create(steps));

    if (engine::Node* backdrop = getChildByTag(kComboBackdropTag)) {
        backdrop->stopAllActions();
        backdrop->setOpacity(0);
        backdrop->setScale(1);
        if (engine::Animate* frames = engine::Animate::create(amazingModeAnimation())) {
            backdrop->runAction(engine::RepeatForever::create(frames));
        }
        backdrop->runAction(engine::FadeIn::create(1));
    }
}

engine::Node* GameLayer::addCaption(const std::string& picture) {
    const engine::Size window = windowSize();
    engine::Node* caption = engine::Sprite::create(picture);
    // Without its picture the caption still runs its timing, unseen.
    if (!caption) caption = engine::Node::create();
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setScale(0);
    caption->setPosition(window.width / 2, window.height / 2 + 100);
    addChild(caption, kCaptionZOrder);
    return caption;
}

void GameLayer::comboModeCallBack(engine::Node*) {
    if (flow_.restartsTimersAfterAmazingMode(isContinueOfferShowing())) restartAllTimer();
}

void GameLayer::comboTimer(float) {
    // True when the combo window has run out. The timer then removes itself and is scheduled again
    // by the next landing.
    if (!state_.comboTick()) return;
    unschedule(&GameLayer::comboTimer);
    engine::Node* backdrop = getChildByTag(kComboBackdropTag);
    if (backdrop && backdrop->getScale() > 0) {
        backdrop->stopAllActions();
        // The scale goes to 0 only after the one-second fade, which marks the backdrop as hidden
        // for the next check.
        backdrop->runAction(engine::Sequence::create({engine::FadeOut::create(1), engine::ScaleTo::create(0, 0)}));
    }
}

void GameLayer::comboBreak() { state_.comboBreak(); }

// Sends a row of stars from the cleared cell along one curve, more of them as the combo asks for.
// It reads the combo, so callers raise it first.
void GameLayer::addScoreStar(int column, int row) {
    const BoardLayout::StarPath path = boardLayout().scoreStarPath(column, row, windowSize().height);
    const int stars = ScoreRules::scoreStarCount(state_.combo());
    engine::Animation* animation = scoreStarAnimation();
    for (int i = 0; i < stars; ++i) {
        engine::Sprite* star = engine::Sprite::create();
        if (!star) continue;
        // The sprite has no picture of its own until the animation gives it one, so its size is
        // set by hand to make the anchor in the middle work.
        star->setContentSize(engine::Size(kStarSize, kStarSize));
        star->setAnchorPoint(Vec2(0.5f, 0.5f));
        star->setPosition(path.start);
        if (engine::Animate* frames = engine::Animate::create(animation)) {
            star->runAction(engine::RepeatForever::create(frames));
        }
        const engine::BezierConfig curve{path.control, path.control, path.target};
        // The starts are spread evenly over the flight time: with 3 stars and a flight of 0.6
        // seconds they leave at 0, 0.2 and 0.4. The first one does not wait.
        star->runAction(engine::Sequence::create({
            engine::DelayTime::create(path.seconds / static_cast<float>(stars) * static_cast<float>(i)),
            engine::BezierTo::create(path.seconds, curve),
            engine::CallFuncN::create(&Pomble::deleteSpriteCallBack),
        }));
        addChild(star, kStarZOrder);
    }
}

void GameLayer::hintTimer(float) {
    if (!state_.hintTick()) return;
    const std::vector<int> hinted = BoardSearch::hintCells(*cells_);
    // With nothing to hint the countdown stays below 0 and the next tick searches again.
    if (hinted.empty()) return;
    for (int tag : hinted) {
        if (Pomble* piece = pieceAt(tag)) piece->hintAction();
    }
    // The countdown starts again only after a hint has really been shown.
    state_.hintShown();
}

bool GameLayer::ifNoMove() const { return BoardSearch::ifNoMove(*cells_); }

void GameLayer::onNoMove(bool animated) {
    // In the tutorial the keyboard and the board's touches open and close as the script
    // says, before and after a shuffle alike.
    const bool locks = PlayFlow::locksForShuffle(UserInfo::sharedInfo()->getTutorialMode());
    if (locks) keyboard_->setLocked(kShuffleLockSeconds);
    pauseAllTimer();
    if (locks) setTouchEnabled(false);
    if (!animated) {
        noMoveCallBack(nullptr, false);
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5f), engine::CallFuncN::create(this, &GameLayer::noMoveCallBack2)}));
        return;
    }
    forEachPiece(&Pomble::noMoveAction1);
    engine::Node* caption = addCaption(pictureInRequestLanguage("pop_word_nomove_%s.png"));
    caption->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.1f, 2),
        engine::ScaleTo::create(0.1f, 1),
        engine::DelayTime::create(0.8f),
        engine::CallFuncN::create([this](engine::Node* node) { noMoveCallBack(node, true); }),
        engine::DelayTime::create(0.25f),
        engine::ScaleTo::create(0.25f, 0),
        engine::CallFuncN::create([this](engine::Node* node) { noMoveCallBack2(node); }),
        engine::RemoveSelf::create(),
    }));
}

void GameLayer::noMoveCallBack(engine::Node*, bool animated) {
    // The shuffle swaps cells in the arrays and calls swapPieces for each swap, so the sprites end
    // up where the arrays say.
    if (!BoardSearch::shuffleUntilMove(*cells_, [this](int a, int b) { swapPieces(a, b); })) {
        engine::log("GameLayer: no shuffle of these pieces makes a move; the board stays as it is");
    }
    if (animated) forEachPiece(&Pomble::noMoveAction2);
}

void GameLayer::swapPieces(int tagA, int tagB) {
    if (tagA == tagB) return;
    // Both pieces are looked up before either tag changes. After the first setTag two pieces would
    // share a tag, and a lookup could return the wrong one. If one is missing, neither is touched.
    Pomble* a = pieceAt(tagA);
    Pomble* b = pieceAt(tagB);
    if (!a || !b) return;
    a->setTag(tagB);
    b->setTag(tagA);
    const Vec2 place = a->getPosition();
    a->setPosition(b->getPosition());
    b->setPosition(place);
    sequence_->piecesSwapped(tagA, tagB);
}

void GameLayer::noMoveCallBack2(engine::Node*) {
    if (!flow_.reopensAfterShuffle(isContinueOfferShowing(), UserInfo::sharedInfo()->getTutorialMode())) return;
    keyboard_->unlocked();
    restartAllTimer();
    setTouchEnabled(true);
}

void GameLayer::forEachPiece(void (Pomble::*action)()) {
    for (int row = 0; row < boardSize_; ++row) {
        for (int column = 0; column < boardSize_; ++column) {
            if (Pomble* piece = pieceAt(CellTag::of(row, column))) (piece->*action)();
        }
    }
}

// ---------------------------------------------------------------------------------------
// the last seconds and time-up

void GameLayer::showWarning() {
    // Only gets the borders ready: they have their full size but an opacity of 0, so they stay
    // unseen until the opacity is raised.
    for (int tag = kFirstBorderTag; tag < kFirstBorderTag + 4; ++tag) {
        if (engine::Node* border = getChildByTag(tag)) {
            border->setScale(1);
            border->setOpacity(0);
        }
    }
}

void GameLayer::hideWarning() {
    for (int tag = kFirstBorderTag; tag < kFirstBorderTag + 4; ++tag) {
        if (engine::Node* border = getChildByTag(tag)) {
            border->setScale(0);
            border->setOpacity(0);
        }
    }
}

void GameLayer::playWarningSound() {
    if (!isSoundOn()) return;
    engine::AudioEngine::getInstance()->playBackgroundMusic(kWarningMusic, false);
    // Set only when the warning music has really been started. Without this mark, pausing or
    // resuming could act on other background music.
    warningMusicStarted_ = true;
}

void GameLayer::pauseWarningSound() {
    if (warningMusicStarted_ && isSoundOn()) engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void GameLayer::resumeWarningSound() {
    if (warningMusicStarted_ && isSoundOn()) engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}

void GameLayer::onFinish() {
    keyboard_->setLocked(kTimeUpLockSeconds);
    pauseAllTimer();
    setTouchLocked(kTimeUpLockSeconds);
    flow_.finish();
    handOverAfterTimeUp();
}

void GameLayer::handOverAfterTimeUp() {
    const engine::Size window = windowSize();
    engine::Node* scene = getParent();
    engine::Sprite* caption = engine::Sprite::create(pictureInRequestLanguage("pop_word_timesup_%s.png"));
    // Without the picture or a parent there is nothing to carry the delay, so the bonus starts at
    // once and the game still reaches its end. With the caption it starts after 0.2 + 0.2 + 1.3 +
    // 0.25 = 1.95 seconds.
    if (!caption || !scene) {
        finalBonus();
        return;
    }
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setScale(0);
    caption->setPosition(window.width / 2, window.height / 2 + 100);
    scene->addChild(caption, kCaptionZOrder);
    caption->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.2f, 2),
        engine::ScaleTo::create(0.2f, 1),
        engine::DelayTime::create(1.3f),
        engine::ScaleTo::create(0.25f, 0),
        engine::CallFunc::create(this, &GameLayer::finalBonus),
    }));
}

// Collects the specials as pieces and not as cells: each bonus shot makes the board fall, and a
// remembered cell could then hold something else.
void GameLayer::finalBonus() {
    finalBonusList_->removeAllObjects();
    const auto tags = TimeUpSequence::finalBonusTags(
        boardSize_, [this](int tag) { return PieceType::isSpecial(cells_->type(CellTag::rowOf(tag), CellTag::columnOf(tag))); });
    for (int tag : tags) {
        if (Pomble* piece = pieceAt(tag)) finalBonusList_->addObject(piece);
    }
    if (finalBonusList_->empty()) {
        onFinishCallBack();
        return;
    }
    runAfter(TimeUpSequence::kBonusStepSeconds, &GameLayer::doFinalBonus);
}

// One round of the time-up bonus; it schedules itself until nextBonusStep says that it is
// finished. The tags are read again each round, so a special that has fallen is fired where it
// stands now, and one caught in an earlier blast is recognised by the cleared tag.
void GameLayer::doFinalBonus() {
    std::vector<int> tags;
    for (engine::Ref* object : *finalBonusList_) tags.push_back(static_cast<engine::Node*>(object)->getTag());
    const TimeUpSequence::BonusStep step = TimeUpSequence::nextBonusStep(tags, cells_->clearedTag());
    for (int i = 0; i < step.dropFromFront; ++i) finalBonusList_->removeObjectAtIndex(0);
    switch (step.action) {
        case TimeUpSequence::BonusStep::Action::Fire:
            clearMode(CellTag::rowOf(step.tag), CellTag::columnOf(step.tag));
            runAfter(step.delay, &GameLayer::doFinalBonus);
            break;
        case TimeUpSequence::BonusStep::Action::Skip:
            runAfter(step.delay, &GameLayer::doFinalBonus);
            break;
        case TimeUpSequence::BonusStep::Action::Finish:
            // This has to come before runAfter, which adds an action to the same layer; the other
            // way round the step to the end of the game would be cancelled too.
            if (step.stopActions) stopAllActions();
            runAfter(step.delay, &GameLayer::onFinishCallBack);
            break;
    }
}

void GameLayer::runAfter(float seconds, void (GameLayer::*step)()) {
    runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create(this, step)}));
}

// Decides what follows the bonus from two facts: whether the offer is already up and whether this
// game has had it before. When the offer is due but was never made, the game ends as if the player
// had declined.
void GameLayer::onFinishCallBack() {
    UserInfo* profile = UserInfo::sharedInfo();
    auto* offer = dynamic_cast<ContinueLayer*>(getChildByTag(kContinueOfferTag));
    switch (TimeUpSequence::afterBonus(isContinueOfferShowing(), profile->getContinued())) {
        case TimeUpSequence::AfterBonus::Nothing:
            break;
        case TimeUpSequence::AfterBonus::GameOver:
            continueLayerDidClickClose();
            break;
        case TimeUpSequence::AfterBonus::ShowOffer:
            profile->setContinued(true);
            if (!offer) {
                continueLayerDidClickClose();
                break;
            }
            offer->setScale(1);
            offer->start();
            break;
    }
}

// ---------------------------------------------------------------------------------------
// the delegates and the sky


void GameLayer::continueLayerDidClickClose() {
    removeChildByTag(kContinueOfferTag, true);
    if (items_.addsScoreBonusAtEnd()) state_.addScoreBonus();
    playEffect(kWinSound);
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setBool(kInGameKey, false);
    store->flush();
    ScreenScene::replace(EndGameLayer::create(true, TimeUpSequence::handedOverScore(state_.score())),
                         ScreenScene::Transition::fade(0));
}

void GameLayer::continueLayerDidBuyPressed() {
    UserInfo::sharedInfo()->setItemEnable(true, kConsumableGoodsContinue);
    keyboard_->unlocked();
    restartAllTimer();
    setTouchEnabled(true);
    topBar_->remainTimeInc(TimeUpSequence::kContinueSeconds);
    flow_.continueBought();
    state_.continueBought();
    schedule(&GameLayer::hintTimer, 1.0f);
    // The combo window waits for the next landing, the clock for the start show.
    unschedule(&GameLayer::comboTimer);
    topBar_->unscheduleAllSelectors();
    removeChildByTag(kContinueOfferTag, true);
    runStartShow(0);
}

void GameLayer::appDidBecomeActive() {
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.0f), engine::CallFunc::create(this, &GameLayer::switchBackground)}));
}

void GameLayer::switchBackground() {
    // The backdrop may still be missing: init registers for the notification before it builds the
    // sky.
    if (backdrop_) backdrop_->switchBackground();
}

void GameLayer::addBgStar() {
    if (backdrop_) backdrop_->addBgStar();
}

void GameLayer::addBgCloud() {
    if (backdrop_) backdrop_->addBgCloud();
}

bool GameLayer::isDay() const { return backdrop_ && backdrop_->isDay(); }

void GameLayer::describe(std::ostream& out) const {
    out << " score=" << static_cast<long>(state_.score()) << " combo=" << state_.combo();
    if (state_.isComboFrozen()) out << " frozen";
    if (sequence_) out << " keyStep=" << sequence_->keyStep();
    if (flow_.isFinishing()) out << " finishing";
}

// ---------------------------------------------------------------------------------------
// the first-play tutorial

namespace {

constexpr int kGuideZOrder = 100;
constexpr int kKeyFingerZOrder = 10;
constexpr int kPieceFingerZOrder = 99999;
constexpr int kArrowZOrder = 2;
constexpr int kHighlightZOrder = 20;
constexpr float kHighlightSize = 630;
constexpr const char* kHighlightFont = Fonts::kNumber;
constexpr float kHighlightFontSize = 60;
const Vec2 kFingerOffset(100, -20);

// A picture of the tutorial, or an empty node in its place when it cannot be loaded: the
// script reads the node's presence, so it must stand even unseen.
engine::Node* tutorialPicture(const std::string& file) {
    if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
    engine::log("GameLayer: no tutorial picture %s", file.c_str());
    return engine::Node::create();
}

engine::Array* tutorialTexts() {
    engine::Array* texts = engine::Array::create();
    // The texts are added in the order of the stages, one for each, so a text's index in the list
    // is its stage number.
    for (int stage = 0; stage < TutorialScript::kStageCount; ++stage) {
        texts->addObject(engine::String::create(getStringWithKey(TutorialScript::textKey(stage).c_str())));
    }
    return texts;
}

}  // namespace

void GameLayer::onTutorialMode() {
    TutorialLayer* guide = TutorialLayer::create(tutorialTexts());
    if (!guide) {
        // Without its guide the tutorial cannot be played: the first game is an ordinary one.
        engine::log("GameLayer: no tutorial guide; the tutorial is skipped");
        endTutorial();
        return;
    }
    guide->setPosition(0, 0);
    guide->setDelegate(this);
    addChild(guide, kGuideZOrder, kTutorialGuideTag);
}

TutorialLayer* GameLayer::getTutorialGuide() const {
    return dynamic_cast<TutorialLayer*>(getChildByTag(kTutorialGuideTag));
}

void GameLayer::TutorialLayerDidClickConfirmBtn() {
    TutorialLayer* guide = getTutorialGuide();
    if (!guide) return;
    engine::RefHolder hold(this);
    if (guide->getStage() == TutorialScript::kCorrectionStage) {
        performTutorialPlan(TutorialScript::recoveryPlan());
        guide->backToPreviousStage();
    }
    TutorialScript::Screen screen;
    screen.place = [this](int tag) { return tutorialPlaceOf(tag); };
    screen.windowHeight = windowSize().height;
    screen.fingerShown = getChildByTag(TutorialScript::kFingerTag) != nullptr;
    screen.itemPiecesCanAppear = items_.makesItemPieces();
    performTutorialPlan(tutorial_.run(guide->getStage(), screen));
}

void GameLayer::routeTutorialKey(int key) {
    const TutorialLayer* guide = getTutorialGuide();
    if (!guide) return;
    TutorialScript::Word word;
    // Stages that ask for a fixed word check the key against its three letters; on other stages
    // the script judges the key itself. Both ways end in answerTutorialKey. Before the guide is
    // there, keys are ignored.
    if (tutorial_.expectedWord(guide->getStage(), word)) {
        tutoModeInputHandler(word.data(), key);
        return;
    }
    answerTutorialKey(tutorial_.onKey(guide->getStage(), key), key);
}

void GameLayer::tutoModeInputHandler(const int expected[3], int key) {
    answerTutorialKey(tutorial_.inputKey({expected[0], expected[1], expected[2]}, key), key);
}

void GameLayer::answerTutorialKey(const TutorialScript::KeyAnswer& answer, int key) {
    if (answer.correction) {
        showTutorialCorrection(answer.correction);
        // The finger is hidden, not removed. The Reshow step finds it by its tag and gives it its
        // scale back, so the stage need not be set up again.
        if (engine::Node* finger = getChildByTag(TutorialScript::kFingerTag)) finger->setScale(0);
        return;
    }
    // A key that is neither wrong nor accepted ends here without effect. An accepted one goes
    // through the normal key path first, so the board is up to date before the stage runs or the
    // finger moves on.
    if (!answer.apply) return;
    setSelectedPomble(key, sequence_->keyStep());
    if (answer.run) TutorialLayerDidClickConfirmBtn();
    else if (answer.fingerTo) runTutoFingerAction(answer.fingerTo);
}

void GameLayer::normalPieceTappedInTutorial() {
    const TutorialLayer* guide = getTutorialGuide();
    if (!guide) return;
    const TutorialScript::TapAnswer answer = tutorial_.onNormalPieceTapped(guide->getStage());
    if (answer.correction) showTutorialCorrection(answer.correction);
    else if (answer.run) TutorialLayerDidClickConfirmBtn();
}

void GameLayer::showTutorialCorrection(const char* key) {
    if (TutorialLayer* guide = getTutorialGuide()) guide->onInputError(getStringWithKey(key));
}

TutorialScript::Point GameLayer::tutorialPlaceOf(int tag) const {
    // A cell without its piece is read at the place a piece rests there.
    const Pomble* piece = pieceAt(tag);
    const Vec2 inBoard = piece ? piece->getPosition() : board_->piecePosition(CellTag::rowOf(tag), CellTag::columnOf(tag));
    const Vec2 origin = board_->getPosition();
    // Turns board units into a place on this layer. On a 7 by 7 board a piece at x = 350 lies 350
    // * 0.857 = 300 from the board's edge; in a window 640 wide the board starts at 20, which
    // gives 320.
    return {static_cast<double>(inBoard.x) * boardScale_ + origin.x, static_cast<double>(inBoard.y) * boardScale_ + origin.y};
}

// Carries out the steps in order until one answers false. The guide is held meanwhile, because a
// step may take it off the layer.
void GameLayer::performTutorialPlan(const TutorialScript::Plan& plan) {
    TutorialLayer* guide = getTutorialGuide();
    if (!guide) return;
    engine::RefHolder hold(guide);
    for (const TutorialScript::Step& step : plan) {
        if (!performTutorialStep(step, guide)) return;
    }
}

bool GameLayer::performTutorialStep(const TutorialScript::Step& step, TutorialLayer* guide) {
    using Op = TutorialScript::Op;
    switch (step.op) {
        case Op::UnlockKeys:
            keyboard_->unlocked();
            keyboard_->setBtnEnable(true);
            break;
        case Op::LockKeys:
            keyboard_->setLocked(kTutorialLockSeconds);
            keyboard_->setBtnEnable(false);
            break;
        case Op::PauseTimers: pauseAllTimer(); break;
        case Op::ShowGuide: guide->showBubble(); break;
        case Op::HideGuide: guide->hideBubble(); break;
        case Op::BoardTouches: setTouchEnabled(step.value != 0); break;
        case Op::TouchLockFor: setTouchLocked(static_cast<float>(step.seconds)); break;
        // A finger that still exists means that the stage was set up before. It is only made
        // visible again and the rest of the plan is skipped, so nothing is added twice.
        case Op::Reshow:
            if (engine::Node* finger = getChildByTag(TutorialScript::kFingerTag)) {
                finger->setScale(1);
                return false;
            }
            break;
        case Op::KeyFinger: addKeyFinger(step.fromKey, step.toKey); break;
        case Op::FingerToKey: runTutoFingerAction(step.toKey); break;
        case Op::PieceFinger: addPieceFinger(step.at); break;
        case Op::Arrow: addTutorialArrow(step, guide); break;
        case Op::TurnArrowDown: turnTutorialArrowDown(guide); break;
        case Op::RemoveArrow: guide->removeChildByTag(TutorialLayer::kTagPointer, true); break;
        case Op::Remove: removeChildByTag(step.value, true); break;
        case Op::Hole:
            guide->addShadedArea(static_cast<int>(step.at.x), static_cast<int>(step.at.y), step.width, step.height);
            break;
        case Op::Band: guide->unShadeKeyBoard(); break;
        case Op::ClearShade: guide->deleteShadedArea(); break;
        case Op::DarkSquare: addDarkSquare(step); break;
        case Op::Highlight: addStageHighlight(); break;
        case Op::SetCombo: state_.setCombo(step.value); break;
        case Op::ItemTimer: schedule(&GameLayer::itemCreationTimer, static_cast<float>(step.seconds)); break;
        case Op::ComboUpAfter:
            runAction(engine::Sequence::create({engine::DelayTime::create(static_cast<float>(step.seconds)),
                                                engine::CallFunc::create(this, &GameLayer::comboUp)}));
            break;
        case Op::HideConfirm: guide->hideConfirmBtn(); break;
        case Op::ShowConfirmAfter:
            // The delay runs on the guide itself, whose method it calls, so it does not depend on
            // the actions of this layer.
            guide->runAction(engine::Sequence::create({engine::DelayTime::create(static_cast<float>(step.seconds)),
                                                       engine::CallFunc::create(guide, &TutorialLayer::showConfirmBtn)}));
            break;
        case Op::Next: guide->nextStage(); break;
        case Op::End:
            endTutorial();
            return false;
    }
    return true;
}

Vec2 GameLayer::tutorialKeyPosition(int key) const {
    const engine::Node* menu = keyboard_->getChildByTag(KeyBoard3::kKeyMenuTag);
    const engine::Node* item = menu ? menu->getChildByTag(key) : nullptr;
    // Without the menu or the key the result is just the offset, so the finger still gets a place,
    // though not over a key.
    return (item ? item->getPosition() : Vec2()) + kFingerOffset;
}

void GameLayer::runTutoFingerAction(int key) {
    engine::Node* finger = getChildByTag(TutorialScript::kFingerTag);
    if (!finger) return;
    finger->stopAllActions();
    // One round takes 2.1 seconds: move to the key, sink by 10, spring back and wait. The two
    // short moves cancel out, so the finger stays on the key in later rounds.
    finger->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveTo::create(0.8f, tutorialKeyPosition(key)),
        engine::MoveBy::create(0.7f, Vec2(0, -10)),
        engine::MoveBy::create(0.1f, Vec2(0, 10)),
        engine::DelayTime::create(0.5f),
    })));
}

void GameLayer::runTutoArrowAction(bool pop) {
    const TutorialLayer* guide = getTutorialGuide();
    engine::Node* arrow = guide ? guide->getChildByTag(TutorialLayer::kTagPointer) : nullptr;
    if (!arrow) return;
    // Both scales are read before the arrow is set to 0, as they carry its mirroring. An arrow
    // with scaleX -1 grows to -1.2, falls back to -0.9 and ends at -1, still mirrored.
    const float scaleX = arrow->getScaleX();
    const float scaleY = arrow->getScaleY();
    arrow->stopAllActions();
    if (!pop) return;
    arrow->setScale(0);
    arrow->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.2f, scaleX * 1.2f, scaleY * 1.2f),
        engine::ScaleTo::create(0.15f, scaleX * 0.9f, scaleY * 0.9f),
        engine::ScaleTo::create(0.1f, scaleX, scaleY),
    }));
}

void GameLayer::addKeyFinger(int fromKey, int toKey) {
    engine::Node* finger = tutorialPicture("htp_finger01.png");
    finger->setAnchorPoint(Vec2(0, 0));
    finger->setPosition(tutorialKeyPosition(fromKey));
    addChild(finger, kKeyFingerZOrder, TutorialScript::kFingerTag);
    runTutoFingerAction(toKey);
}

void GameLayer::addPieceFinger(const TutorialScript::Point& at) {
    const Vec2 place(static_cast<float>(at.x), static_cast<float>(at.y));
    engine::Node* finger = tutorialPicture("htp_finger02.png");
    finger->setAnchorPoint(Vec2(0, 1));
    finger->setPosition(place);
    // The way back is a move to the fixed place and not by a distance, so the finger cannot drift
    // however long it loops.
    finger->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveBy::create(0.7f, Vec2(0, -10)),
        engine::MoveTo::create(0.1f, place),
    })));
    addChild(finger, kPieceFingerZOrder, TutorialScript::kFingerTag);
}

void GameLayer::addTutorialArrow(const TutorialScript::Step& step, TutorialLayer* guide) {
    engine::Node* arrow = tutorialPicture(TutorialScript::arrowPicture(step.picture));
    arrow->setAnchorPoint(Vec2(static_cast<float>(step.anchor.x), static_cast<float>(step.anchor.y)));
    // The width is known only once the picture is loaded, so the script can ask for it to be added
    // but cannot give the position outright.
    const double width = step.plusArrowWidth ? arrow->getContentSize().width : 0;
    arrow->setPosition(static_cast<float>(step.at.x + width), static_cast<float>(step.at.y));
    // Mirroring is a change of sign in the scale. It has to be done before runTutoArrowAction,
    // which takes the scale it finds as the one to end on.
    if (step.mirrored) arrow->setScaleX(-arrow->getScaleX());
    if (step.upsideDown) arrow->setScaleY(-arrow->getScaleY());
    arrow->setRotation(step.rotation);
    guide->addChild(arrow, kArrowZOrder, TutorialLayer::kTagPointer);
    runTutoArrowAction(true);
}

void GameLayer::turnTutorialArrowDown(TutorialLayer* guide) {
    engine::Node* arrow = guide->getChildByTag(TutorialLayer::kTagPointer);
    if (!arrow) return;
    // The arrow is lowered by its own width before it is turned, then pops again to draw the eye
    // to its new direction.
    arrow->setPosition(arrow->getPosition() - Vec2(0, arrow->getContentSize().width));
    arrow->setRotation(270);
    runTutoArrowAction(true);
}

void GameLayer::addDarkSquare(const TutorialScript::Step& step) {
    const float size = static_cast<float>(step.size);
    engine::LayerColor* square = engine::LayerColor::create(engine::Color4B(0, 0, 0, TutorialLayer::kShadeOpacity), size, size);
    square->setAnchorPoint(Vec2(0, 0));
    square->setPosition(static_cast<float>(step.at.x), static_cast<float>(step.at.y));
    // The step's value becomes the tag, so a later Remove step with the same value takes the
    // square away.
    addChild(square, step.zOrder, step.value);
}

void GameLayer::addStageHighlight() {
    // A second run of the stage (a special fired meanwhile) must not leave a second
    // highlight that nothing removes.
    removeChildByTag(TutorialScript::kHighlightTag, true);
    engine::LayerColor* highlight =
        engine::LayerColor::create(engine::Color4B(150, 150, 0, 140), kHighlightSize, kHighlightSize);
    highlight->setAnchorPoint(Vec2(0, 0));
    // The highlight is 630 wide against the board's 600, so moving it by 15 to the left and down
    // leaves an even rim of 15 on both sides.
    highlight->setPosition(board_->getPosition() + Vec2(-15, -15));
    highlight->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::FadeTo::create(0.7f, 150),
        engine::DelayTime::create(0.5f),
        engine::FadeTo::create(0.7f, 50),
    })));
    const std::string text = getStringWithKey(TutorialScript::textKey(12).c_str());
    const Vec2 centre(kHighlightSize / 2, kHighlightSize / 2);
    const struct {
        engine::Color3B colour;
        Vec2 offset;
        int zOrder;
    } labels[] = {{engine::Color3B(255, 255, 255), Vec2(0, 0), 2}, {engine::Color3B(119, 83, 15), Vec2(4, -4), 1}};
    // The text is drawn twice: white on top and a brown copy behind it, moved by 4 right and down,
    // which makes a shadow. The label width of 610 leaves 10 free on either side.
    for (const auto& look : labels) {
        engine::Label* label = engine::Label::create(text, kHighlightFont, kHighlightFontSize,
                                                     engine::Size(kHighlightSize - 20, 0), engine::TextHAlignment::Center,
                                                     engine::TextVAlignment::Top);
        label->setColor(look.colour);
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(centre + look.offset);
        highlight->addChild(label, look.zOrder);
    }
    addChild(highlight, kHighlightZOrder, TutorialScript::kHighlightTag);
}

void GameLayer::endTutorial() {
    UserInfo::sharedInfo()->setTutorialMode(false);
    // Stored before the change of scene, so a close during the transition keeps it.
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setInt(StoredKeys::kFirstLaunch, 1);
    store->flush();
    ScreenScene::replace(GameLayer::create(StandardGame::kBoardSize, StandardGame::kSeconds),
                         ScreenScene::Transition::progressVertical(0.5f));
}
