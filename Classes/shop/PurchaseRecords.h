#pragma once

#include <string>
#include <vector>

// One pack of the store as the gem and coin shops sell it.
struct StorePack {
    std::string purchaseId;  // the game server's id of the pack
    long gem = 0;
    long gold = 0;
};

// A purchase the store has completed and the game server has not yet answered. The totals
// are fixed when it is first sent and every later attempt repeats them, so a record that
// reached the server but whose answer was lost cannot be credited twice.
struct PurchaseRecord {
    long serial = 0;
    std::string userId;
    StorePack pack;
    bool sent = false;
    long gemTotal = 0;
    long goldTotal = 0;
};

// The texts under which the purchase ledger keeps its state in the settings store: one line
// per record, its fields apart by tabs. Reading a damaged text keeps the records before the
// damage.
class PurchaseRecords {
public:
    // False for a text that could not be read back whole (a tab or a line break in it).
    static bool isStorable(const std::string& text);

    static std::string writePack(const StorePack& pack);
    static bool readPack(const std::string& text, StorePack& pack);

    static std::string writeRecords(const std::vector<PurchaseRecord>& records);
    static std::vector<PurchaseRecord> readRecords(const std::string& text);

private:
    PurchaseRecords() = default;
};
