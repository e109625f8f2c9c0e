#pragma once

// The receiver of the daily-bonus popup's NEXT button, which removes the popup; the popup
// calls it only when one is set.
class LoginBonusLayerDelegate {
public:
    virtual ~LoginBonusLayerDelegate() = default;
    virtual void loginBonusLayerDidClickClose() = 0;
};
