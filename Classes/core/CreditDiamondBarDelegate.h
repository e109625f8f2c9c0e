#pragma once

// What the coin and gem bar tells its owner: a gem or a coin plate or add button was pressed.
class CreditDiamondBarDelegate {
public:
    virtual ~CreditDiamondBarDelegate() = default;
    virtual void creditDiamondBarDidClickAddDiamond() = 0;
    virtual void creditDiamondBarDidClickAddCredit() = 0;
};
