#include "shop/PurchaseLedger.h"

#include <algorithm>
#include <cstring>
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

// The profile takes the totals when it is the record's player's, or nobody's yet (a
// record sent at launch, before the login answer fills the profile from the server).
bool profileBelongsTo(const std::string& userId) {
    const std::string current = UserInfo::sharedInfo()->getUserID();
    return current.empty() || current == userId;
}

}  // namespace

PurchaseLedger* PurchaseLedger::sharedLedger() {
    // Never freed, like the profile: requests still in flight at exit may name it.
    if (!instance()) instance() = new PurchaseLedger();
    return instance();
}

void PurchaseLedger::resetForTesting() {
    PurchaseLedger* ledger = sharedLedger();
    for (engine::RefPtr<JSONManager>& request : ledger->inFlight_) request->setDelegate(nullptr);
    ledger->inFlight_.clear();
    ledger->delegate_ = nullptr;
}

bool PurchaseLedger::purchaseDidStart(const StorePack& pack) {
    if (pack.purchaseId.empty() || !PurchaseRecords::isStorable(pack.purchaseId)) {
        engine::log("PurchaseLedger: pack id \"%s\" cannot be kept; the purchase does not start",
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
    record.serial = store()->getLong(kLastSerialKey, 0) + 1;
    record.userId = UserInfo::sharedInfo()->getUserID();
    record.pack = pack;
    records.push_back(record);
    // The record and the end of the started purchase are written together: a report that
    // came once is never credited twice, nor lost.
    store()->setLong(kLastSerialKey, record.serial);
    store()->removeKey(kStartedPackKey);
    saveRecords(records);
    // Records go one at a time: an older one still awaited sends this one after its answer;
    // an older one whose answer never came goes out again first.
    if (records.size() == 1 || !isRecording()) sendFirst(records);
    return true;
}

bool PurchaseLedger::hasPendingRecord() const { return !pendingRecords().empty(); }

std::vector<PurchaseRecord> PurchaseLedger::pendingRecords() const {
    return PurchaseRecords::readRecords(store()->getString(kRecordsKey));
}

void PurchaseLedger::saveRecords(const std::vector<PurchaseRecord>& records) {
    if (records.empty()) {
        store()->removeKey(kRecordsKey);
    } else {
        store()->setString(kRecordsKey, PurchaseRecords::writeRecords(records));
    }
    store()->flushAndWait();
}

void PurchaseLedger::sendPendingRecord() {
    std::vector<PurchaseRecord> records = pendingRecords();
    if (!records.empty()) sendFirst(records);
}

void PurchaseLedger::sendFirst(std::vector<PurchaseRecord>& records) {
    PurchaseRecord& record = records.front();
    if (record.userId.empty()) record.userId = UserInfo::sharedInfo()->getUserID();
    if (record.userId.empty() || !PurchaseRecords::isStorable(record.userId)) {
        engine::log("PurchaseLedger: purchase %ld has no player to be recorded for yet; it is kept", record.serial);
        return;
    }
    if (!record.sent) {
        UserInfo* profile = UserInfo::sharedInfo();
        record.gemTotal = profile->getDiamond() + record.pack.gem;
        record.goldTotal = profile->getCredit() + record.pack.gold;
        record.sent = true;
        saveRecords(records);
    }
    JSONManager* request = JSONManager::create();
    request->setTag(static_cast<int>(record.serial));
    request->setDelegate(this);
    inFlight_.emplace_back(request);
    request->buyPurchaseItemWithInfo(record.userId.c_str(), record.pack.purchaseId.c_str(),
                                     std::to_string(record.gemTotal).c_str(),
                                     std::to_string(record.goldTotal).c_str());
}

bool PurchaseLedger::answersFirstRecord(JSONManager* request, std::vector<PurchaseRecord>& records) const {
    records = pendingRecords();
    return !records.empty() && records.front().serial == request->getTag();
}

void PurchaseLedger::forget(JSONManager* request) {
    inFlight_.erase(std::remove_if(inFlight_.begin(), inFlight_.end(),
                                   [request](const engine::RefPtr<JSONManager>& held) { return held.get() == request; }),
                    inFlight_.end());
}

void PurchaseLedger::jsonManagerDidParseBuyPurchaseItemWithDict(engine::Dictionary* answer, JSONManager* request) {
    engine::RefPtr<JSONManager> keep(request);
    forget(request);
    std::vector<PurchaseRecord> records;
    if (!answersFirstRecord(request, records)) return;
    const PurchaseRecord record = records.front();
    const std::string status = AnswerFields::textValue(answer, "status");
    const std::string message = AnswerFields::textValue(answer, "message");
    const bool accepted = status == "1";
    records.erase(records.begin());
    saveRecords(records);
    if (accepted && profileBelongsTo(record.userId)) {
        UserInfo::sharedInfo()->setDiamond(record.gemTotal);
        UserInfo::sharedInfo()->setCredit(record.goldTotal);
    }
    if (!accepted) {
        engine::log("PurchaseLedger: the server refused purchase %ld (status %s)", record.serial, status.c_str());
    }
    if (delegate_) delegate_->purchaseLedgerDidRecordPurchase(accepted, status.c_str(), message.c_str());
    if (!records.empty()) sendFirst(records);
}

void PurchaseLedger::jsonManagerDidFail(JSONManager* request, const char* code) {
    engine::RefPtr<JSONManager> keep(request);
    forget(request);
    std::vector<PurchaseRecord> records;
    if (!answersFirstRecord(request, records)) return;
    if (delegate_) delegate_->purchaseLedgerDidFailToRecord(code ? code : "");
}
