#pragma once

// What the continue offer tells the play screen: it was closed (declined, or its clock ran
// out) or the extra time was bought.
class ContinueLayerDelegate {
public:
    virtual ~ContinueLayerDelegate() = default;
    virtual void continueLayerDidClickClose() = 0;
    virtual void continueLayerDidBuyPressed() = 0;
};
