#include "game/Pomble.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/base/Array.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/storage/PropertyList.h"
#include "engine/pictures/Sprite.h"
#include "engine/base/String.h"
#include "game/GameBoard.h"
#include "game/PombleDelegate.h"

using engine::Animate;
using engine::Animation;
using engine::CallFunc;
using engine::CallFuncN;
using engine::DelayTime;
using engine::FiniteTimeAction;
using engine::MoveBy;
using engine::MoveTo;
using engine::Node;
using engine::RepeatForever;
using engine::ScaleBy;
using engine::ScaleTo;
using engine::Sequence;
using engine::Spawn;
using engine::Sprite;
using engine::Vec2;

namespace {

const char* const kBrickList = "brickName.plist";
const char* const kItemList = "itemName.plist";
const char* const kClockItemAnimation = "202noramlSeq";
const char* const kStarAnimation = "bombStarSeq";

constexpr float kFrameDelay = 0.067f;
constexpr float kSelectedScale = 1.15f;
constexpr float kBlastEffectScale = 1.17647f;  // undoes the piece's rest scale
constexpr float kThreeRowEffectScale = 1.15f;
constexpr int kEffectZOrder = 10;
constexpr int kSelectedZOrder = 2;
constexpr int kRestZOrder = 1;
constexpr unsigned kHintStarLoops = 3;

// An animation of numbered picture files "<prefix>00.png", "<prefix>01.png", ...
struct CachedAnimationRecipe {
    const char* name;
    const char* framePrefix;
    int frameCount;
    float delay;
};

constexpr CachedAnimationRecipe kCachedAnimations[] = {
    {"bombStarSeq", "fx_bomb_", 15, 0.067f},  {"91normalSeq", "brick_91_", 12, 0.067f},
    {"92normalSeq", "brick_92_", 13, 0.067f}, {"93normalSeq", "brick_93_", 12, 0.067f},
    {"91deleteSeq", "fx_spb_1_", 15, 0.033f}, {"92deleteSeq", "fx_spb_2_", 15, 0.033f},
    {"93deleteSeq", "fx_spb_3_", 20, 0.025f},
};

// Entries of the item list: the magic bomb's six frames per colour, the clock's four, then
// the colour spread's four per colour.
constexpr int kMagicBombFramesPerColour = 6;
constexpr int kClockFirstEntry = 30;
constexpr int kClockFrames = 4;
// Follows the clock's entries 30 to 33; a change to the clock's start or frame count moves this
// too.
constexpr int kSpreadFirstEntry = 34;
constexpr int kSpreadFramesPerColour = 4;

// Numbers start at 0 with two digits, so 15 frames of "fx_bomb_" run from "fx_bomb_00.png" to
// "fx_bomb_14.png".
Animation* buildNumberedAnimation(const CachedAnimationRecipe& recipe) {
    Animation* animation = Animation::create();
    for (int i = 0; i < recipe.frameCount; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "%s%02d.png", recipe.framePrefix, i);
        animation->addSpriteFrameWithFileName(file);
    }
    animation->setDelayPerUnit(recipe.delay);
    return animation;
}

// A picture-name list, read from its file once and kept until the engine is reset (every
// piece of a board asks for one); null, logged by the reader, while there is none.
engine::Array* pictureList(const std::string& list) {
    // Never destroyed: pieces torn down at exit may still ask.
    static auto* const lists = [] {
        auto* kept = new std::map<std::string, engine::RefPtr<engine::Array>>();
        engine::Director::getInstance()->addResetHook([kept] { kept->clear(); });
        return kept;
    }();
    auto found = lists->find(list);
    if (found != lists->end()) return found->second.get();
    engine::Array* names = engine::PropertyList::arrayFromFile(list);
    if (names) (*lists)[list] = names;
    return names;
}

// Entries first..last of a picture-name list; a missing list or entry is logged and left out.
Animation* buildListAnimation(const char* list, int first, int last) {
    Animation* animation = Animation::create();
    animation->setDelayPerUnit(kFrameDelay);
    engine::Array* names = pictureList(list);
    if (!names) {
        engine::log("Pomble: no picture list %s", list);
        return animation;
    }
    for (int i = first; i <= last; ++i) {
        auto* name = names->objectAtIndexAs<engine::String>(static_cast<std::size_t>(i));
        if (name) {
            animation->addSpriteFrameWithFileName(name->getString());
        } else {
            engine::log("Pomble: %s has no entry %d", list, i);
        }
    }
    return animation;
}

// The "brickName" picture of a colour and letter; null when there is none.
Sprite* brickPicture(int type, int letter) {
    if (!PieceType::isColour(type) || letter < 1 || letter > 3) return nullptr;
    engine::Array* names = pictureList(kBrickList);
    if (!names) {
        engine::log("Pomble: no picture list %s", kBrickList);
        return nullptr;
    }
    std::size_t index = static_cast<std::size_t>((type - 1) * 3 + (letter - 1));
    auto* name = names->objectAtIndexAs<engine::String>(index);
    if (!name) {
        engine::log("Pomble: %s has no entry %zu", kBrickList, index);
        return nullptr;
    }
    return Sprite::create(name->getString());
}

// The looping animation of an item that replaced `colour`; magic bombs and colour spreads
// are built anew each time, the clock comes from the cache.
Animation* itemAnimation(int colour, int itemType) {
    switch (itemType) {
        case PieceType::kMagicBomb:
            // Colour 2 takes entries 6 to 11; the last index is inclusive, hence the - 1.
            return buildListAnimation(kItemList, (colour - 1) * kMagicBombFramesPerColour,
                                      colour * kMagicBombFramesPerColour - 1);
        case PieceType::kClock:
            return Pomble::getPombleAnimation(kClockItemAnimation);
        case PieceType::kColourSpread: {
            // Colour 2 starts at 1 * 4 + 34 = 38 and ends at 41.
            int first = (colour - 1) * kSpreadFramesPerColour + kSpreadFirstEntry;
            return buildListAnimation(kItemList, first, first + kSpreadFramesPerColour - 1);
        }
        default:
            return nullptr;
    }
}

// Without an animation the sprite is still returned, so the piece keeps a picture child that its
// other actions can run on.
Sprite* spriteLooping(Animation* animation) {
    Sprite* sprite = Sprite::create();
    if (sprite && animation) sprite->runAction(RepeatForever::create(Animate::create(animation)));
    return sprite;
}

// If no animation action can be made, the removal runs by itself, so the effect node does not stay
// on its parent.
FiniteTimeAction* playOnceThenRemove(Animation* animation, unsigned loops = 1) {
    FiniteTimeAction* play = Animate::create(animation);
    if (play && loops > 1) play = engine::Repeat::create(play, loops);
    FiniteTimeAction* remove = CallFuncN::create(&Pomble::deleteSpriteCallBack);
    return play ? static_cast<FiniteTimeAction*>(Sequence::create({play, remove})) : remove;
}

// Removal waits for the effects of its kind; other kinds leave the piece where it is.
float removalDelay(int kind) {
    // The result doubles as a flag: deleteAction schedules a removal for 0 or more and none for
    // -1.
    if (kind == 0) return 0.2f;
    if (PieceType::isSpecial(kind)) return 0.45f;
    return -1;
}

float fallWait(int kind) { return PieceType::isSpecial(kind) ? 0.15f : 0.1f; }

// Scale actions compute in floats, so the comparison allows a small error around 0.85 instead of
// asking for equality.
bool isAtRestScale(float scale) { return std::fabs(scale - Pomble::kRestScale) < 1e-4f; }

bool soundOn() { return UserInfo::sharedInfo()->isBackgroundMusicPlaying(); }

void playBlastSound(const char* file) {
    if (!soundOn()) return;
    engine::AudioEngine::getInstance()->stopAllEffects();
    engine::AudioEngine::getInstance()->playEffect(file);
}

}  // namespace

// --- creation ---

Pomble* Pomble::create(int type, int letter) {
    auto* piece = new Pomble();
    if (!piece->initWithTypeAndLetter(type, letter)) {
        delete piece;
        return nullptr;
    }
    piece->autorelease();
    return piece;
}

// pendingFalls_ is still null when Node::init failed and create deletes the half-built piece,
// hence the check.
Pomble::~Pomble() {
    if (pendingFalls_) pendingFalls_->removeAllObjects();
    engine::safeRelease(pendingFalls_);
}

bool Pomble::initWithTypeAndLetter(int type, int letter) {
    if (!Node::init()) return false;
    pendingFalls_ = engine::Array::create();
    // The array comes from create without a lasting owner; this reference keeps it alive until the
    // destructor gives it back.
    pendingFalls_->retain();
    type_ = type;
    letter_ = letter;
    selected_ = deleted_ = dropping_ = lastDrop_ = false;
    selectStep_ = 0;

    if (PieceType::isColour(type)) {
        setPicture(brickPicture(type, letter));
    } else if (PieceType::isSpecial(type)) {
        char name[16];
        // The name has to match an entry of kCachedAnimations: type 91 becomes "91normalSeq".
        std::snprintf(name, sizeof name, "%dnormalSeq", type);
        setPicture(spriteLooping(getPombleAnimation(name)));
    }
    setContentSize(engine::Size(kSize, kSize));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The piece fades as a whole: its picture shows the piece's opacity.
    setCascadeOpacityEnabled(true);
    return true;
}

// --- animations of the cache ---

void Pomble::preloadPombleAnimation() {
    auto* cache = engine::AnimationCache::getInstance();
    for (const CachedAnimationRecipe& recipe : kCachedAnimations) {
        cache->addAnimation(buildNumberedAnimation(recipe), recipe.name);
    }
}

Animation* Pomble::getPombleAnimation(const std::string& name) {
    auto* cache = engine::AnimationCache::getInstance();
    if (Animation* cached = cache->animationByName(name)) return cached;
    Animation* built = nullptr;
    // The clock's frames come from the item list and not from numbered files, so it has no recipe
    // in the table and is built here on first use.
    if (name == kClockItemAnimation) {
        built = buildListAnimation(kItemList, kClockFirstEntry, kClockFirstEntry + kClockFrames - 1);
    } else {
        for (const CachedAnimationRecipe& recipe : kCachedAnimations) {
            if (name == recipe.name) built = buildNumberedAnimation(recipe);
        }
    }
    if (built) cache->addAnimation(built, name);
    return built;
}

// --- state ---

std::size_t Pomble::getPendingFallCount() const { return pendingFalls_ ? pendingFalls_->count() : 0; }

void Pomble::describe(std::ostream& out) const {
    out << " type=" << type_ << " letter=" << letter_;
    if (selected_) out << " selected=" << selectStep_;
    if (deleted_) out << " deleted";
    if (dropping_) out << " dropping";
}

// The old picture goes first, so a null argument leaves the piece with no picture at all. Callers
// of getPicture therefore check for null.
void Pomble::setPicture(Sprite* picture) {
    removeChildByTag(kPictureTag, true);
    if (!picture) return;
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture->setPosition(kSize / 2, kSize / 2);
    addChild(picture, 0, kPictureTag);
}

void Pomble::moveToZOrder(int zOrder) {
    if (Node* parent = getParent()) parent->reorderChild(this, zOrder);
}

GameBoard* Pomble::board() const { return dynamic_cast<GameBoard*>(getParent()); }

// Null when the parent is not a GameBoard, so a non-null screen also proves that board() is
// non-null.
engine::Node* Pomble::playScreen() const {
    GameBoard* parent = board();
    return parent ? parent->getParent() : nullptr;
}

void Pomble::writeBoardCell(std::optional<int> letter) {
    if (GameBoard* parent = board()) parent->setCell(getTag(), type_, letter);
}

// --- selection and rest size ---

void Pomble::selectedAction(bool on, int step) {
    // Step 0 grows the piece from its rest scale of 0.85 to 1.0, other steps to 1.15.
    float scale = step == 0 ? 1.0f : kSelectedScale;
    if (selected_ && on && step != selectStep_) runAction(ScaleTo::create(0.1f, scale));
    if (on == selected_) return;
    selected_ = on;
    selectStep_ = step;
    Node* picture = getPicture();
    if (on) {
        // The pop ends in returnToNormalSize; left running, it would shrink the piece back to 0.85
        // while it is selected.
        stopActionByTag(kPopActionTag);
        moveToZOrder(kSelectedZOrder);
        runAction(ScaleTo::create(0.1f, scale));
        if (picture) {
            auto* wobble = RepeatForever::create(
                Sequence::create({ScaleTo::create(0.3f, 0.9f, 1.1f), ScaleTo::create(0.3f, 1.1f, 0.9f)}));
            wobble->setTag(kWobbleActionTag);
            picture->runAction(wobble);
        }
        return;
    }
    selectStep_ = 0;
    moveToZOrder(kRestZOrder);
    if (picture) {
        // The wobble repeats forever and would override the scale that returnToNormalSize sets.
        // The bounce is stopped for the same reason, as it also moves the picture.
        picture->stopActionByTag(kWobbleActionTag);
        picture->stopActionByTag(kBounceActionTag);
    }
    stopActionByTag(kPopActionTag);
    returnToNormalSize();
}

// Brings both nodes back: the picture to full scale at the centre, the piece to 0.85. The move
// matters when a bounce was stopped halfway and left the picture off centre.
void Pomble::returnToNormalSize() {
    if (Node* picture = getPicture()) {
        picture->runAction(ScaleTo::create(0.1f, 1.0f));
        picture->runAction(MoveTo::create(0.1f, Vec2(kSize / 2, kSize / 2)));
    }
    runAction(ScaleTo::create(0.1f, kRestScale));
}

// --- effects ---

Sprite* Pomble::makeEffectSprite() const {
    Sprite* effect = Sprite::create();
    effect->setContentSize(engine::Size(kSize, kSize));
    effect->setAnchorPoint(Vec2(0.5f, 0.5f));
    return effect;
}

void Pomble::playStarEffect(unsigned times) {
    GameBoard* onBoard = board();
    Node* screen = playScreen();
    if (!screen) return;
    Sprite* star = makeEffectSprite();
    // The star hangs on the screen, not on the board, so the piece's position is scaled by the
    // board and shifted by its position, then cut to whole units. With x = 156, board scale 0.5
    // and board x = 20 the star goes to 98.
    star->setPosition(
        static_cast<float>(static_cast<int>(getPositionX() * onBoard->getScaleX() + onBoard->getPositionX())),
        static_cast<float>(static_cast<int>(getPositionY() * onBoard->getScaleY() + onBoard->getPositionY())));
    screen->addChild(star, kEffectZOrder);
    star->runAction(playOnceThenRemove(getPombleAnimation(kStarAnimation), times));
}

void Pomble::hintAction() { playStarEffect(kHintStarLoops); }

void Pomble::deleteSpriteCallBack(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

// --- removal ---

void Pomble::deleteAction(bool pop, int kind) {
    deleted_ = true;
    // A cleared item must not turn back later: by then it has left its cell, and the revert
    // would write to the cell its new tag names and re-show a dying piece.
    unschedule(&Pomble::itemDurationTimer);

    float delay = removalDelay(kind);
    if (delay >= 0) {
        runAction(Sequence::create({DelayTime::create(delay), CallFuncN::create(this, &Pomble::deleteActionCallBack)}));
    }
    playStarEffect(1);

    if (!pop) {
        // Fades the piece itself; cascading opacity, switched on at set-up, carries the fade to
        // the picture. It takes 0.2 s, the same as the removal wait of kind 0.
        runAction(engine::FadeOut::create(0.2f));
        return;
    }
    // Enlarges a piece that was at rest. A selected one, already at 1.0 or 1.15, keeps its size
    // and goes on from there.
    if (isAtRestScale(getScaleX()) || isAtRestScale(getScaleY())) setScale(1.2f);
    if (Node* picture = getPicture()) {
        picture->runAction(engine::EaseExponentialIn::create(
            Spawn::create({ScaleTo::create(0.1f, 2.0f), engine::FadeOut::create(0.1f)})));
    }
}

void Pomble::deleteActionCallBack(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

// --- blasts of the specials ---

void Pomble::specialPombleDeletedAction(int kind) {
    setOrderOfArrival(2);
    switch (kind) {
        case PieceType::kBomb:
            playBombBlast();
            break;
        case PieceType::kCross:
            playCrossBlast();
            break;
        case PieceType::kThreeRows:
            playThreeRowBlast();
            break;
        default:
            break;
    }
}

void Pomble::playBombBlast() {
    playBlastSound("sfx_tileSp1.wav");
    GameBoard* onBoard = board();
    if (!onBoard) return;
    Sprite* effect = makeEffectSprite();
    effect->setPosition(static_cast<float>(static_cast<int>(getPositionX())),
                        static_cast<float>(static_cast<int>(getPositionY())));
    effect->setScale(kBlastEffectScale);
    // The blast lasts 15 * 0.033 = 0.495 s, longer than the 0.45 s before a special is removed. As
    // a child of the board it plays to its end, where a child of the piece would be cut off.
    onBoard->addChild(effect, kEffectZOrder);
    effect->runAction(playOnceThenRemove(getPombleAnimation("91deleteSeq")));
}

void Pomble::playCrossBlast() {
    playBlastSound("sfx_tileSp2.wav");
    struct Beam {
        Vec2 position;
        float rotation;
    };
    // Each beam starts at the middle of one edge and points outwards. The anchor set below is the
    // middle of the sprite's left side, so the rotation swings the beam around that edge point.
    const Beam beams[] = {{Vec2(kSize, kSize / 2), 0},
                          {Vec2(kSize / 2, kSize), 270},
                          {Vec2(0, kSize / 2), 180},
                          {Vec2(kSize / 2, 0), 90}};
    for (const Beam& beam : beams) {
        Sprite* sprite = Sprite::create("fx_spb_2_00.png");
        if (!sprite) continue;
        sprite->setAnchorPoint(Vec2(0, 0.5f));
        sprite->setPosition(beam.position);
        sprite->setRotation(beam.rotation);
        sprite->setScale(kBlastEffectScale);
        // The beams belong to the piece and leave with it.
        addChild(sprite, 1);
        if (auto* play = Animate::create(getPombleAnimation("92deleteSeq"))) sprite->runAction(play);
    }
}

void Pomble::playThreeRowBlast() {
    GameBoard* onBoard = board();
    if (!onBoard) return;
    Sprite* effect = makeEffectSprite();
    // Centred across the board but at the height of this piece, so the effect lies along its row.
    effect->setPosition(onBoard->getContentSize().width / 2, getPositionY());
    effect->setScale(kThreeRowEffectScale);
    onBoard->addChild(effect, kEffectZOrder);
    effect->runAction(playOnceThenRemove(getPombleAnimation("93deleteSeq")));
}

// --- falls ---

void Pomble::dropAction(int rows, float delay, int kind) {
    // The call is made on the node that runs the fall, so a fall kept in pendingFalls holds
    // no reference back to its piece.
    auto* landed = CallFuncN::create([](Node* node) {
        if (auto* piece = dynamic_cast<Pomble*>(node)) piece->dropActionCallBack();
    });
    // Time and distance both grow with the rows, so the speed is constant: 3 rows take 0.06 s and
    // move the piece down by 300.
    auto* fall = Sequence::create(
        {MoveBy::create(static_cast<float>(rows) * 0.02f, Vec2(0, -100.0f * static_cast<float>(rows))), landed});
    // A second move at the same time would mix with the running one, so the new fall waits in the
    // queue. It is stored without the delay and starts as soon as the earlier fall lands.
    if (dropping_) {
        pendingFalls_->addObject(fall);
        return;
    }
    dropping_ = true;
    // The wait belongs to the first fall alone: the caller's delay plus 0.15 s after a special's
    // blast or 0.1 s otherwise.
    runAction(Sequence::create({DelayTime::create(delay + fallWait(kind)), fall}));
}

// Runs at the end of each fall and starts the next queued one. The bounce and the last-drop report
// come when the queue is empty, so a piece with three falls bounces once.
void Pomble::dropActionCallBack() {
    dropping_ = false;
    if (!pendingFalls_->empty()) {
        dropping_ = true;
        // The fall is started before it leaves the array: the running action then has its own
        // reference, while removing it first could free it.
        runAction(static_cast<engine::Action*>(pendingFalls_->objectAtIndex(0)));
        pendingFalls_->removeObjectAtIndex(0);
        return;
    }
    playLandingBounce();
    if (lastDrop_) {
        // Cleared before the report, so one mark leads to one report and later landings stay
        // silent until setLastDrop is called again.
        lastDrop_ = false;
        reportLastDrop();
    }
}

// Bounces the picture and not the piece, so the piece's own position, which later falls build on,
// stays exact. Down and squash take 0.1 s, their reverse another 0.1 s, and returnToNormalSize
// then evens out what is left.
void Pomble::playLandingBounce() {
    Node* picture = getPicture();
    if (!picture) return;
    auto* down = MoveBy::create(0.1f, Vec2(0, -30));
    auto* squash = ScaleBy::create(0.1f, 1.1f, 0.9f);
    auto* bounce = Sequence::create({Spawn::create({down, squash}), Spawn::create({down->reverse(), squash->reverse()}),
                                     CallFunc::create(this, &Pomble::returnToNormalSize)});
    bounce->setTag(kBounceActionTag);
    picture->runAction(bounce);
}

void Pomble::reportLastDrop() {
    // A call action runs on the next frame, while the bounce still plays.
    runAction(CallFunc::create(this, &Pomble::lastDropReported));
}

void Pomble::lastDropReported() {
    // With no play screen, or one that is not a PombleDelegate, the report is dropped silently.
    if (auto* screen = dynamic_cast<PombleDelegate*>(playScreen())) screen->lastDropFinishedCallBack(this);
}

// --- new specials, items and recolouring ---

void Pomble::specialPombleCreatedAction() {
    setScale(0);
    moveToZOrder(kSelectedZOrder);
    auto* pop =
        Sequence::create({ScaleTo::create(0.2f, 1.275f), ScaleTo::create(0.15f, 0.68f),
                          ScaleTo::create(0.1f, kRestScale), CallFunc::create(this, &Pomble::returnToNormalSize)});
    pop->setTag(kPopActionTag);
    runAction(pop);
}

void Pomble::changedToItem(int colour, int itemType) {
    // The current type must be a colour: turning an item into another item would save the item as
    // the type to go back to, and the original colour would be lost.
    if (deleted_ || !PieceType::isColour(type_) || !PieceType::isColour(colour) || !PieceType::isItem(itemType)) {
        engine::log("Pomble: no item %d from type %d (colour %d)", itemType, type_, colour);
        return;
    }
    // Saved before the overwrite below; changedToPomble restores the piece from these two fields.
    savedType_ = type_;
    savedLetter_ = letter_;
    type_ = itemType;
    letter_ = PieceType::kNoLetter;
    setScale(kRestScale);
    selected_ = false;
    setPicture(spriteLooping(itemAnimation(colour, itemType)));
    // Has to come after type_ is set, because writeBoardCell reads the type from the field.
    writeBoardCell(letter_);
    scheduleOnce(&Pomble::itemDurationTimer, kItemLifetime);
    specialPombleCreatedAction();
}

void Pomble::itemDurationTimer(float) { changedToPomble(); }

// Reached from the timer after 3 s or by a direct call. The timer is cancelled first, so an early
// change back leaves none pending.
void Pomble::changedToPomble() {
    unschedule(&Pomble::itemDurationTimer);
    // Only a live item turns back: a cleared one has left its cell for good.
    if (deleted_ || !PieceType::isItem(type_)) return;
    type_ = savedType_;
    letter_ = savedLetter_;
    setScale(kRestScale);
    setPicture(brickPicture(type_, letter_));
    writeBoardCell(letter_);
    specialPombleCreatedAction();
}

void Pomble::changeType(int type) {
    if (!PieceType::isColour(type)) {
        engine::log("Pomble: cannot recolour to type %d", type);
        return;
    }
    type_ = type;
    setScale(kRestScale);
    setPicture(brickPicture(type_, letter_));
    // Recolouring keeps the letter, so the type alone is handed to the board.
    writeBoardCell(std::nullopt);
    // Also cancels a running item timer, which has no more business with a piece that now has a
    // colour of its own.
    unscheduleAllSelectors();
    specialPombleCreatedAction();
}

// --- the no-move shuffle ---

void Pomble::noMoveAction1() {
    Node* picture = getPicture();
    if (picture) {
        picture->stopActionByTag(kWobbleActionTag);
        picture->stopActionByTag(kBounceActionTag);
    }
    stopActionByTag(kPopActionTag);
    returnToNormalSize();
    if (!picture) return;
    picture->runAction(Sequence::create(
        {Spawn::create({engine::TintTo::create(0.5f, 155, 155, 155), engine::FadeTo::create(0.5f, 128)}),
         DelayTime::create(0.25f), ScaleTo::create(0.25f, 0)}));
}

// Second half, meant to follow once noMoveAction1 has shrunk the picture to 0. Colour and opacity
// jump back at once, which does not show at that scale, and then the picture grows again.
void Pomble::noMoveAction2() {
    Node* picture = getPicture();
    if (!picture) return;
    picture->setColor(engine::Color3B::white());
    picture->setOpacity(255);
    // Here the picture takes the 0.85 and the callback brings the piece to 1.0. The product is the
    // same visible size as after returnToNormalSize, where the two scales are the other way round.
    picture->runAction(
        Sequence::create({ScaleTo::create(0.5f, kRestScale), CallFunc::create(this, &Pomble::noMoveActionCallBack)}));
}

void Pomble::noMoveActionCallBack() {
    if (getScaleX() != 1.0f || getScaleY() != 1.0f) runAction(ScaleTo::create(0.1f, 1.0f));
}
