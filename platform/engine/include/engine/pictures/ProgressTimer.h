#pragma once

#include "engine/base/RefPtr.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

// Shows part of a sprite by a percentage from 0 to 100.
//
// Radial: a sweep around the midpoint, clockwise from twelve o'clock (counter-clockwise when
// reversed). Bar: along each axis the shown share of the sprite is (1 - rate) + rate x
// percentage / 100, so an axis of rate 0 always shows whole; the shown part lies centred on
// the midpoint and is pushed back inside the sprite where it would stick out. Midpoint
// (0, 0) with rate (1, 0) grows from the left edge; (0.5, 0) with rate (0, 1) from the bottom.
//
// The sprite is not a child: the timer shows it in its own place and at its own size.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    // Null for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);

    Type getType() const { return type_; }
    void setType(Type type) { type_ = type; }
    float getPercentage() const { return percentage_; }
    // Clamped to [0, 100].
    void setPercentage(float percentage);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Each coordinate clamped to [0, 1].
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // Each coordinate clamped to [0, 1].
    void setBarChangeRate(const Vec2& rate);
    bool isReverseDirection() const { return reverseDirection_; }
    void setReverseDirection(bool reverse) { reverseDirection_ = reverse; }

    // The part of the sprite a bar shows, in the sprite's points from its lower-left corner.
    Rect shownBarArea() const;
    // The angle a radial timer sweeps, in degrees.
    float shownAngle() const { return percentage_ * 3.6f; }

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    void describe(std::ostream& out) const override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverseDirection_ = false;
};

}  // namespace engine
