#pragma once

#include <string>
#include <vector>

// One pack of the store as a shop sells it, for the player who pressed BUY. A shop sells
// one currency: the gem shop's packs carry gems only and the coin shop's coins only, so an
// amount of 0 is a currency the purchase leaves alone.
struct StorePack {
    std::string userId;      // the player who pressed BUY
    std::string purchaseId;  // the game server's id of the pack
    long gem = 0;
    long gold = 0;
};

// A purchase the store has completed and the game server has not yet answered. Its totals
// are taken at every send; `sent` and the totals of the last send are kept because that
// send may have reached the server even when its answer never came.
struct PurchaseRecord {
    long serial = 0;
    std::string userId;
    StorePack pack;
    bool sent = false;
    long gemTotal = 0;
    long goldTotal = 0;
};

// The texts under which the purchase ledger keeps its state in the settings store: JSON,
// so that any text (a user id with a tab, a line break or a quote) reads back as written.
// Texts of the earlier form, fields apart by tabs and records by line breaks, are still
// read, so a record stored by an earlier version is not lost; the next write is JSON.
// Entries that cannot be read are skipped, the others kept.
class PurchaseRecords {
public:
    static std::string writePack(const StorePack& pack);
    static bool readPack(const std::string& text, StorePack& pack);

    static std::string writeRecords(const std::vector<PurchaseRecord>& records);
    static std::vector<PurchaseRecord> readRecords(const std::string& text);

private:
    PurchaseRecords() = default;
};
