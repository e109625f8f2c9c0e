#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "server/JSONManagerDelegate.h"
#include "shop/PurchaseRecords.h"

class PurchaseLedgerDelegate;

// Keeps every store purchase until the game server has answered its record, whichever
// screen is current: the store's reports carry no product id, so the pack being bought is
// remembered, in the settings store, when the purchase starts. A completed purchase becomes
// a record that is sent at once and, until the server accepts or refuses it, again on the
// next launch, the next return to the foreground and the next shop entry. Records go to the
// server one at a time, in the order they were made; an accepted one credits the profile
// once, with the totals the server now holds.
class PurchaseLedger : public JSONManagerDelegate {
public:
    static constexpr const char* kStartedPackKey = "storePurchaseStarted";
    static constexpr const char* kRecordsKey = "storePurchaseRecords";
    static constexpr const char* kLastSerialKey = "storePurchaseSerial";

    static PurchaseLedger* sharedLedger();

    // The store is about to sell this pack; false when the pack cannot be kept (the
    // purchase must then not start).
    bool purchaseDidStart(const StorePack& pack);
    // The store reported a failed or cancelled purchase.
    void purchaseDidNotComplete();
    // The store reported a completed purchase: it becomes a record, for the player logged in
    // (or, before any login, for the next one). False when no purchase was started, so
    // there is nothing to credit.
    bool storeDidCompletePurchase();
    // Sends the oldest record again (a new request each time; late answers of earlier
    // attempts are ignored once the record is settled).
    void sendPendingRecord();

    bool hasStartedPurchase() const;
    bool hasPendingRecord() const;
    // Whether a record request is out and its answer awaited.
    bool isRecording() const { return !inFlight_.empty(); }
    std::vector<PurchaseRecord> pendingRecords() const;

    // Not owned: the shop on stage, told of the answers.
    void setDelegate(PurchaseLedgerDelegate* delegate) { delegate_ = delegate; }
    PurchaseLedgerDelegate* getDelegate() const { return delegate_; }

    void jsonManagerDidParseBuyPurchaseItemWithDict(engine::Dictionary* answer, JSONManager* request) override;
    void jsonManagerDidFail(JSONManager* request, const char* code) override;

    // The state of a new process: requests in flight detached, no delegate; the settings
    // store keeps what it holds, as across a restart.
    static void resetForTesting();

private:
    PurchaseLedger() = default;
    void saveRecords(const std::vector<PurchaseRecord>& records);
    void sendFirst(std::vector<PurchaseRecord>& records);
    // The oldest record, when the answer is to it; answers to settled records are late.
    bool answersFirstRecord(JSONManager* request, std::vector<PurchaseRecord>& records) const;
    void forget(JSONManager* request);

    PurchaseLedgerDelegate* delegate_ = nullptr;
    std::vector<engine::RefPtr<JSONManager>> inFlight_;
};
