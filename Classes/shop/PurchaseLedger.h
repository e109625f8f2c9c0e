#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "server/JSONManagerDelegate.h"
#include "shop/PurchaseRecords.h"

class PurchaseLedgerDelegate;

// Keeps every store purchase until the game server has answered its record, whichever
// screen is current: the store's reports carry no product id, so the pack being bought, and
// the player buying it, are remembered in the settings store when the purchase starts. A
// completed purchase becomes a record of that player, sent at once and, until the server
// accepts or refuses it, again on the next return to the foreground and the next shop
// entry, only while the profile is that player's (after a restart, once the login answer
// has filled it); a send the HTTP client dropped unsent goes again at once. Records go to the
// server one at a time, each player's in the order they were made.
//
// Every send takes its totals at that moment: the profile's currency plus the pack's, the
// other currency as the profile holds it, so nothing earned or spent meanwhile is set back.
// An accepted record sets only the currency it adds to, to the total the server now holds.
class PurchaseLedger : public JSONManagerDelegate {
public:
    static constexpr const char* kStartedPackKey = "storePurchaseStarted";
    static constexpr const char* kRecordsKey = "storePurchaseRecords";
    static constexpr const char* kLastSerialKey = "storePurchaseSerial";

    static PurchaseLedger* sharedLedger();

    // The store is about to sell this pack to pack.userId; false when no player is known
    // or the pack cannot be kept (the purchase must then not start).
    bool purchaseDidStart(const StorePack& pack);
    // The store reported a failed or cancelled purchase.
    void purchaseDidNotComplete();
    // The store reported a completed purchase: it becomes a record of the player who
    // started it. False when no purchase was started, so there is nothing to credit.
    bool storeDidCompletePurchase();
    // Sends the oldest record when none is out and the profile is its player's.
    void sendPendingRecord();

    bool hasStartedPurchase() const;
    bool hasPendingRecord() const;
    // Whether a record request is out and its answer (or failure) awaited.
    bool isRecording() const { return inFlight_.get() != nullptr; }
    std::vector<PurchaseRecord> pendingRecords() const;

    // Not owned: the shop on stage, told of the answers.
    void setDelegate(PurchaseLedgerDelegate* delegate) { delegate_ = delegate; }
    PurchaseLedgerDelegate* getDelegate() const { return delegate_; }

    void jsonManagerDidParseBuyPurchaseItemWithDict(engine::Dictionary* answer, JSONManager* request) override;
    void jsonManagerDidFail(JSONManager* request, const char* code) override;

    // The state of a new process: the request in flight detached, no delegate; the settings
    // store keeps what it holds, as across a restart.
    static void resetForTesting();

private:
    PurchaseLedger() = default;
    bool saveRecords(const std::vector<PurchaseRecord>& records);
    // The oldest record of the player in the profile; records of other players wait.
    std::vector<PurchaseRecord>::iterator nextToSend(std::vector<PurchaseRecord>& records) const;
    // The oldest record of the profile's player made ready to go (its totals taken now, its
    // state before kept for a send dropped unsent), or records.end(); the caller writes the
    // records, so that nothing is sent that is not on disk, then sends it.
    std::vector<PurchaseRecord>::iterator prepareNext(std::vector<PurchaseRecord>& records);
    void send(const PurchaseRecord& record);
    // The totals the record's send carries now (see the .cpp).
    void takeTotals(PurchaseRecord& record) const;
    bool answersInFlight(JSONManager* request) const;
    // The kept record the request was sent for, or records.end() when it is settled.
    std::vector<PurchaseRecord>::iterator recordOf(JSONManager* request, std::vector<PurchaseRecord>& records);
    void settle(std::vector<PurchaseRecord>& records, std::vector<PurchaseRecord>::iterator answered, bool accepted,
                const char* status, const char* message);

    // What the attempt in flight replaced, given back when the attempt never left the device.
    struct SendState {
        bool sent = false;
        long gemTotal = 0;
        long goldTotal = 0;
        bool sentInThisProcess = false;
        long fillsAtSend = 0;
    };

    PurchaseLedgerDelegate* delegate_ = nullptr;
    engine::RefPtr<JSONManager> inFlight_;
    // For each record sent in this process, how many times the server had filled the
    // profile's currency when it was sent (UserInfo::currencyFills): while that is still
    // the count, its last totals were taken from this profile, not from one filled since.
    std::map<long, long> fillsAtSend_;
    SendState beforeInFlight_;
};
