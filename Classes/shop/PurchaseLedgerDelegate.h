#pragma once

// Told by the purchase ledger how the game server answered a purchase record.
class PurchaseLedgerDelegate {
public:
    virtual ~PurchaseLedgerDelegate() = default;
    // The server answered: accepted (status "1", the profile already credited) or refused.
    virtual void purchaseLedgerDidRecordPurchase(bool accepted, const char* status, const char* message) = 0;
    // The transfer failed; the record stays and is sent again later.
    virtual void purchaseLedgerDidFailToRecord(const char* code) = 0;
};
