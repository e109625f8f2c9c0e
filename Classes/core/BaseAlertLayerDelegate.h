#pragma once

namespace engine {
class Node;
}

class BaseAlertLayer;

// Whoever shows a message box hears its presses here; the box never removes itself, so the
// receiver removes it (and switches its own buttons back on).
class BaseAlertLayerDelegate {
public:
    virtual ~BaseAlertLayerDelegate() = default;
    // The close cross.
    virtual void baseAlertLayerDidClickClose(BaseAlertLayer* /*alert*/) {}
    // A choice button of a HorizontalButtonsAlert; its tag (100 + index) tells which.
    virtual void horizontalButtonsAlertDidClickButton(engine::Node* /*button*/, BaseAlertLayer* /*alert*/) {}
};
