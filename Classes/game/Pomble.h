#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/scene/Node.h"
#include "game/PieceType.h"

namespace engine {
class Animation;
class Array;
class Sprite;
}  // namespace engine

class GameBoard;

// One piece of the board: a node showing one picture, carrying the piece's type (a colour,
// a special or an item) and its key symbol, its letter. Its parent is the board, whose
// arrays it writes when it changes its own type; the board's parent is the play screen.
class Pomble : public engine::Node {
public:
    static constexpr float kSize = 104;
    static constexpr float kRestScale = 0.85f;
    static constexpr float kItemLifetime = 3.0f;

    // The picture child, and the tags of the piece's own actions.
    static constexpr int kPictureTag = 0;
    static constexpr int kWobbleActionTag = 0;  // on the picture
    static constexpr int kBounceActionTag = 1;  // on the picture
    static constexpr int kPopActionTag = 2;     // on the piece

    // Null only when the node cannot be set up.
    static Pomble* create(int type, int letter);

    // Builds the seven cached animations ("bombStarSeq" to "93deleteSeq") anew and caches them.
    static void preloadPombleAnimation();
    // A piece animation from the engine's cache, built and cached first when missing; null
    // for a name that is not a piece animation.
    static engine::Animation* getPombleAnimation(const std::string& name);

    Pomble() = default;
    ~Pomble() override;
    virtual bool initWithTypeAndLetter(int type, int letter);

    int getType() const { return type_; }
    int getLetter() const { return letter_; }
    int getOriginalType() const { return savedType_; }
    int getSelectStep() const { return selectStep_; }
    bool isSelected() const { return selected_; }
    bool isDeleted() const { return deleted_; }
    bool isDroping() const { return dropping_; }
    void setLastDrop(bool lastDrop) { lastDrop_ = lastDrop; }
    std::size_t getPendingFallCount() const;
    engine::Node* getPicture() const { return getChildByTag(kPictureTag); }

    void selectedAction(bool on, int step);
    // Kind 0 for a group clear or an item, 91 to 93 for a special's blast.
    void deleteAction(bool pop, int kind);
    void specialPombleDeletedAction(int kind);
    void dropAction(int rows, float delay, int kind);
    void specialPombleCreatedAction();
    void changedToItem(int colour, int itemType);
    void changedToPomble();
    void changeType(int type);
    void returnToNormalSize();
    void hintAction();
    void noMoveAction1();
    void noMoveAction2();

    // Removes the piece (`node`) from the board, cleaning up.
    void deleteActionCallBack(engine::Node* node);
    // Removes an effect node from its parent, cleaning up; run by the effect's own action.
    static void deleteSpriteCallBack(engine::Node* node);

protected:
    void describe(std::ostream& out) const override;

private:
    void itemDurationTimer(float dt);
    void dropActionCallBack();
    void noMoveActionCallBack();

    void setPicture(engine::Sprite* picture);
    engine::Sprite* makeEffectSprite() const;
    void playStarEffect(unsigned times);
    void playBombBlast();
    void playCrossBlast();
    void playThreeRowBlast();
    void playLandingBounce();
    void reportLastDrop();
    void moveToZOrder(int zOrder);
    void lastDropReported();
    // The parent the piece calls on; null while it stands on no board.
    GameBoard* board() const;
    // The board's parent, where the piece's stars show and its landing is reported.
    engine::Node* playScreen() const;
    // The piece's type, and its letter when given, into the board's arrays at its cell.
    void writeBoardCell(std::optional<int> letter);

    int type_ = PieceType::kEmpty;
    int letter_ = 0;
    int selectStep_ = 0;
    bool selected_ = false;
    bool deleted_ = false;
    bool dropping_ = false;
    int savedType_ = PieceType::kEmpty;
    int savedLetter_ = 0;
    engine::Array* pendingFalls_ = nullptr;
    bool lastDrop_ = false;
};
