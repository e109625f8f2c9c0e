#pragma once

class BaseBubbleLayer;

// The owner of a speech bubble hears its two buttons here and removes the bubble itself.
class BaseBubbleLayerDelegate {
public:
    virtual ~BaseBubbleLayerDelegate() = default;
    virtual void baseBubbleLayerDidClickClose(BaseBubbleLayer* bubble) = 0;
    virtual void baseBubbleLayerDidClickConfirmBtn(BaseBubbleLayer* bubble) = 0;
};
