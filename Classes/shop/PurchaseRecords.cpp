/*
 * Converts packs and purchase records to separated text and back. Writing and reading share one
 * field order, so a change to either must be made in both. Nothing is escaped: callers test texts
 * with isStorable first, and the readers check field counts and numbers before they accept a line.
 */
#include "shop/PurchaseRecords.h"

#include <cerrno>
#include <cstdlib>

namespace {

constexpr char kFieldSeparator = '\t';
constexpr char kRecordSeparator = '\n';

// Empty parts are kept, so n separators always give n + 1 parts and field positions stay fixed
// even when a user id is empty. An empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        std::size_t end = text.find(separator, from);
        parts.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) return parts;
        from = end + 1;
    }
}

bool readLong(const std::string& text, long& value) {
    if (text.empty()) return false;
    // strtol reports overflow through errno and never clears it, so an old error would otherwise
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    long read = std::strtol(text.c_str(), &end, 10);
    // Text after the digits, as in "12x", is refused, and value keeps what it held.
    if (errno != 0 || *end != '\0') return false;
    value = read;
    return true;
}

bool readPackFields(const std::vector<std::string>& fields, std::size_t first, StorePack& pack) {
    // The pack's three fields start at first: 0 in a text holding one pack, 2 inside a record,
    // after serial and user id.
    if (fields.size() < first + 3 || fields[first].empty()) return false;
    pack.purchaseId = fields[first];
    return readLong(fields[first + 1], pack.gem) && readLong(fields[first + 2], pack.gold);
}

std::string packFields(const StorePack& pack) {
    return pack.purchaseId + kFieldSeparator + std::to_string(pack.gem) + kFieldSeparator + std::to_string(pack.gold);
}

}  // namespace

bool PurchaseRecords::isStorable(const std::string& text) {
    return text.find(kFieldSeparator) == std::string::npos && text.find(kRecordSeparator) == std::string::npos;
}

std::string PurchaseRecords::writePack(const StorePack& pack) { return packFields(pack); }

bool PurchaseRecords::readPack(const std::string& text, StorePack& pack) {
    std::vector<std::string> fields = split(text, kFieldSeparator);
    return fields.size() == 3 && readPackFields(fields, 0, pack);
}

std::string PurchaseRecords::writeRecords(const std::vector<PurchaseRecord>& records) {
    std::string text;
    for (const PurchaseRecord& record : records) {
        if (!text.empty()) text += kRecordSeparator;
        // Eight fields in order: serial, user id, pack id, gem, gold, sent flag, gem total, gold
        // total.
        text += std::to_string(record.serial) + kFieldSeparator + record.userId + kFieldSeparator +
                packFields(record.pack) + kFieldSeparator + (record.sent ? "1" : "0") + kFieldSeparator +
                std::to_string(record.gemTotal) + kFieldSeparator + std::to_string(record.goldTotal);
    }
    return text;
}

std::vector<PurchaseRecord> PurchaseRecords::readRecords(const std::string& text) {
    std::vector<PurchaseRecord> records;
    if (text.empty()) return records;
    for (const std::string& line : split(text, kRecordSeparator)) {
        std::vector<std::string> fields = split(line, kFieldSeparator);
        PurchaseRecord record;
        // The count is tested first, so the fixed indexes after it stay in range.
        if (fields.size() != 8 || !readLong(fields[0], record.serial) || !readPackFields(fields, 2, record.pack) ||
            (fields[5] != "0" && fields[5] != "1") || !readLong(fields[6], record.gemTotal) ||
            !readLong(fields[7], record.goldTotal)) {
            break;
        }
        // An empty user id is accepted here, since a purchase may complete before any login.
        record.userId = fields[1];
        record.sent = fields[5] == "1";
        records.push_back(record);
    }
    return records;
}
