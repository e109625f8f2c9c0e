#include "shop/PurchaseLedger.h"

#include <algorithm>
#include <string>

#include "core/UserInfo.h"
#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "server/AnswerFields.h"
#include "server/JSONManager.h"
#include "shop/PurchaseLedgerDelegate.h"

namespace {

engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }

PurchaseLedger*& instance() {
    static PurchaseLedger* ledger = nullptr;
    return ledger;
}

std::string profilePlayer() { return UserInfo::sharedInfo()->getUserID(); }

// The total of one currency that a send of the record carries. A currency the pack does
// not add to is the profile's. One it adds to is the profile's plus the pack's, unless the
// profile was filled by the server since the record's last send and holds exactly what
// that send set: the server took that send, and its answer was lost.
long totalOf(long held, long added, bool mayBeHeld, long lastSent) {
    if (added == 0) return held;
    if (mayBeHeld && held == lastSent) return held;
    return held + added;
}

}  // namespace

PurchaseLedger* PurchaseLedger::sharedLedger() {
    // Never freed, like the profile: a request still in flight at exit may name it.
    if (!instance()) instance() = new PurchaseLedger();
    return instance();
}

void PurchaseLedger::resetForTesting() {
    PurchaseLedger* ledger = sharedLedger();
    if (ledger->inFlight_) ledger->inFlight_->setDelegate(nullptr);
    ledger->inFlight_.reset();
    ledger->delegate_ = nullptr;
    ledger->fillsAtSend_.clear();
    ledger->beforeInFlight_ = SendState();
}

bool PurchaseLedger::purchaseDidStart(const StorePack& pack) {
    if (pack.userId.empty() || pack.purchaseId.empty()) {
        engine::log("PurchaseLedger: no player or no pack id (\"%s\"); the purchase does not start",
                    pack.purchaseId.c_str());
        return false;
    }
    store()->setString(kStartedPackKey, PurchaseRecords::writePack(pack));
    return store()->flushAndWait();
}

void PurchaseLedger::purchaseDidNotComplete() {
    store()->removeKey(kStartedPackKey);
    store()->flushAndWait();
}

bool PurchaseLedger::hasStartedPurchase() const {
    StorePack pack;
    // The text is parsed rather than merely looked up, so a damaged entry counts as no started
    // purchase, just as it does at completion.
    return PurchaseRecords::readPack(store()->getString(kStartedPackKey), pack);
}

bool PurchaseLedger::storeDidCompletePurchase() {
    StorePack pack;
    if (!PurchaseRecords::readPack(store()->getString(kStartedPackKey), pack)) {
        engine::log("PurchaseLedger: the store completed a purchase that was never started here");
        return false;
    }
    std::vector<PurchaseRecord> records = pendingRecords();
    PurchaseRecord record;
    record.serial = static_cast<long>(store()->getLong(kLastSerialKey, 0)) + 1;
    // A pack kept by an earlier version names no player: it was the one logged in.
    record.userId = pack.userId.empty() ? profilePlayer() : pack.userId;
    record.pack = pack;
    record.pack.userId = record.userId;
    records.push_back(record);
    // The record and the end of the started purchase are written together: a report that
    // came once is never credited twice, nor lost.
    store()->setLong(kLastSerialKey, record.serial);
    store()->removeKey(kStartedPackKey);
    // One at a time: a record still out sends this one after its answer.
    const auto next = isRecording() ? records.end() : prepareNext(records);
    saveRecords(records);
    if (next != records.end()) send(*next);
    return true;
}

bool PurchaseLedger::hasPendingRecord() const { return !pendingRecords().empty(); }

std::vector<PurchaseRecord> PurchaseLedger::pendingRecords() const {
    return PurchaseRecords::readRecords(store()->getString(kRecordsKey));
}

bool PurchaseLedger::saveRecords(const std::vector<PurchaseRecord>& records) {
    if (records.empty()) {
        store()->removeKey(kRecordsKey);
    } else {
        store()->setString(kRecordsKey, PurchaseRecords::writeRecords(records));
    }
    return store()->flushAndWait();
}

void PurchaseLedger::sendPendingRecord() {
    if (isRecording()) return;
    std::vector<PurchaseRecord> records = pendingRecords();
    const auto next = prepareNext(records);
    if (next == records.end()) return;
    saveRecords(records);
    send(*next);
}

void PurchaseLedger::takeTotals(PurchaseRecord& record) const {
    UserInfo* profile = UserInfo::sharedInfo();
    const auto sentHere = fillsAtSend_.find(record.serial);
    const bool filledSince = sentHere == fillsAtSend_.end() || sentHere->second != UserInfo::currencyFills();
    const bool mayBeHeld = record.sent && filledSince;
    record.gemTotal = totalOf(profile->getDiamond(), record.pack.gem, mayBeHeld, record.gemTotal);
    record.goldTotal = totalOf(profile->getCredit(), record.pack.gold, mayBeHeld, record.goldTotal);
}

std::vector<PurchaseRecord>::iterator PurchaseLedger::nextToSend(std::vector<PurchaseRecord>& records) const {
    const std::string player = profilePlayer();
    if (player.empty()) return records.end();
    for (auto record = records.begin(); record != records.end(); ++record) {
        // A record kept by an earlier version may name no player: it was the one logged in.
        if (record->userId.empty()) record->userId = record->pack.userId = player;
        if (record->userId == player) return record;
    }
    return records.end();
}

std::vector<PurchaseRecord>::iterator PurchaseLedger::prepareNext(std::vector<PurchaseRecord>& records) {
    auto next = nextToSend(records);
    if (next == records.end()) {
        if (!records.empty())
            engine::log("PurchaseLedger: %zu purchase record(s) wait for their player to log in", records.size());
        return next;
    }
    PurchaseRecord& record = *next;
    const auto sentHere = fillsAtSend_.find(record.serial);
    beforeInFlight_ = SendState{record.sent, record.gemTotal, record.goldTotal, sentHere != fillsAtSend_.end(),
                                sentHere != fillsAtSend_.end() ? sentHere->second : 0};
    takeTotals(record);
    record.sent = true;
    fillsAtSend_[record.serial] = UserInfo::currencyFills();
    return next;
}

void PurchaseLedger::send(const PurchaseRecord& record) {
    JSONManager* request = JSONManager::create();
    request->setTag(static_cast<int>(record.serial));
    request->setDelegate(this);
    inFlight_ = request;
    request->buyPurchaseItemWithInfo(record.userId.c_str(), record.pack.purchaseId.c_str(),
                                     std::to_string(record.gemTotal).c_str(),
                                     std::to_string(record.goldTotal).c_str());
}

bool PurchaseLedger::answersInFlight(JSONManager* request) const {
    return request && inFlight_.get() == request;
}

void PurchaseLedger::settle(std::vector<PurchaseRecord>& records, std::vector<PurchaseRecord>::iterator answered,
                            bool accepted, const char* status, const char* message) {
    const PurchaseRecord record = *answered;
    records.erase(answered);
    fillsAtSend_.erase(record.serial);
    if (accepted && profilePlayer() == record.userId) {
        // The totals the server now holds, in the currencies this record adds to only.
        UserInfo* profile = UserInfo::sharedInfo();
        if (record.pack.gem != 0) profile->setDiamond(record.gemTotal);
        if (record.pack.gold != 0) profile->setCredit(record.goldTotal);
    }
    if (!accepted) {
        engine::log("PurchaseLedger: the server refused purchase %ld (status %s)", record.serial, status);
    }
    // The next record takes its totals from the profile as this answer left it; the
    // answered record's end and the next one's send are written together.
    const auto next = prepareNext(records);
    saveRecords(records);
    if (delegate_) delegate_->purchaseLedgerDidRecordPurchase(accepted, status, message);
    if (next != records.end() && !isRecording()) send(*next);
}

std::vector<PurchaseRecord>::iterator PurchaseLedger::recordOf(JSONManager* request,
                                                               std::vector<PurchaseRecord>& records) {
    records = pendingRecords();
    return std::find_if(records.begin(), records.end(),
                        [request](const PurchaseRecord& record) { return record.serial == request->getTag(); });
}

void PurchaseLedger::jsonManagerDidParseBuyPurchaseItemWithDict(engine::Dictionary* answer, JSONManager* request) {
    if (!answersInFlight(request)) return;
    engine::RefPtr<JSONManager> keep(request);
    inFlight_.reset();
    std::vector<PurchaseRecord> records;
    auto answered = recordOf(request, records);
    if (answered == records.end()) return;
    const std::string status = AnswerFields::textValue(answer, "status");
    const std::string message = AnswerFields::textValue(answer, "message");
    settle(records, answered, status == "1", status.c_str(), message.c_str());
}

void PurchaseLedger::jsonManagerDidFail(JSONManager* request, const char* code) {
    if (!answersInFlight(request)) return;
    engine::RefPtr<JSONManager> keep(request);
    inFlight_.reset();
    std::vector<PurchaseRecord> records;
    auto failed = recordOf(request, records);
    if (failed == records.end()) return;
    if (request->wasDroppedUnsent()) {
        // The queue was trimmed before this went out: the server never saw it, so the
        // record is as it was before, and goes again at once.
        const SendState& before = beforeInFlight_;
        failed->sent = before.sent;
        failed->gemTotal = before.gemTotal;
        failed->goldTotal = before.goldTotal;
        if (before.sentInThisProcess) {
            fillsAtSend_[failed->serial] = before.fillsAtSend;
        } else {
            fillsAtSend_.erase(failed->serial);
        }
        const auto next = prepareNext(records);
        saveRecords(records);
        if (next != records.end()) {
            send(*next);
            return;
        }
    }
    if (delegate_) delegate_->purchaseLedgerDidFailToRecord(code ? code : "");
}
