#include "shop/PurchaseRecords.h"

#include <cerrno>
#include <cstdlib>

#include "server/JsonMembers.h"
#include "server/RapidJsonDocument.h"

namespace {

using json_members::readInt64;
using json_members::readText;
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// --- JSON ---

// Iterative: a damaged value nested without end costs memory, never the stack.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag;

void writeText(Writer& writer, const char* key, const std::string& text) {
    writer.Key(key);
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void writeNumber(Writer& writer, const char* key, long value) {
    writer.Key(key);
    writer.Int64(value);
}

void writePackFields(Writer& writer, const StorePack& pack) {
    writeText(writer, "purchaseId", pack.purchaseId);
    writeNumber(writer, "gem", pack.gem);
    writeNumber(writer, "gold", pack.gold);
}

bool readPackObject(const rapidjson::Value& object, StorePack& pack) {
    return object.IsObject() && readText(object, "purchaseId", pack.purchaseId) && !pack.purchaseId.empty() &&
           readInt64(object, "gem", pack.gem) && readInt64(object, "gold", pack.gold);
}

bool readRecordObject(const rapidjson::Value& object, PurchaseRecord& record) {
    if (!readPackObject(object, record.pack) || !readInt64(object, "serial", record.serial) ||
        !readText(object, "userId", record.userId) || !readInt64(object, "gemTotal", record.gemTotal) ||
        !readInt64(object, "goldTotal", record.goldTotal)) {
        return false;
    }
    auto sent = object.FindMember("sent");
    if (sent == object.MemberEnd() || !sent->value.IsBool()) return false;
    record.sent = sent->value.GetBool();
    record.pack.userId = record.userId;
    return true;
}

bool parseJson(const std::string& text, rapidjson::Document& document) {
    document.Parse<kParseFlags>(text.data(), text.size());
    return !document.HasParseError();
}

bool isJson(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && (text[first] == '{' || text[first] == '[');
}

// --- the earlier form: fields apart by tabs, records by line breaks ---

constexpr char kLegacyFieldSeparator = '\t';
constexpr char kLegacyRecordSeparator = '\n';
// serial, user id, pack id, gem, gold, sent, gem total, gold total.
constexpr std::size_t kLegacyRecordFields = 8;
constexpr std::size_t kLegacyFieldsAfterUserId = 6;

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

bool readLegacyPackFields(const std::vector<std::string>& fields, std::size_t first, StorePack& pack) {
    if (fields.size() < first + 3 || fields[first].empty()) return false;
    pack.purchaseId = fields[first];
    return readLong(fields[first + 1], pack.gem) && readLong(fields[first + 2], pack.gold);
}

// The earlier form wrote the user id as it was, so a tab in it made more fields: the pack
// id never holds one (it was refused when the purchase started), so the user id is what
// lies between the serial and the last six fields.
bool readLegacyRecord(const std::string& line, PurchaseRecord& record) {
    std::vector<std::string> fields = split(line, kLegacyFieldSeparator);
    if (fields.size() < kLegacyRecordFields || !readLong(fields[0], record.serial)) return false;
    const std::size_t rest = fields.size() - kLegacyFieldsAfterUserId;
    const std::string& sent = fields[rest + 3];
    if (!readLegacyPackFields(fields, rest, record.pack) || (sent != "0" && sent != "1") ||
        !readLong(fields[rest + 4], record.gemTotal) || !readLong(fields[rest + 5], record.goldTotal)) {
        return false;
    }
    record.userId = fields[1];
    for (std::size_t i = 2; i < rest; ++i) record.userId += kLegacyFieldSeparator + fields[i];
    record.sent = sent == "1";
    record.pack.userId = record.userId;
    return true;
}

// A line break in a user id split its record in two lines: lines that do not read alone
// are read together with the ones after them, up to a line that is a whole record of its
// own (never part of a damaged one before it); a line that reads with none is skipped.
std::vector<PurchaseRecord> readLegacyRecords(const std::string& text) {
    std::vector<PurchaseRecord> records;
    const std::vector<std::string> lines = split(text, kLegacyRecordSeparator);
    std::size_t first = 0;
    while (first < lines.size()) {
        std::string joined = lines[first];
        std::size_t last = first;
        PurchaseRecord record;
        bool read = readLegacyRecord(joined, record);
        while (!read && last + 1 < lines.size()) {
            PurchaseRecord alone;
            if (readLegacyRecord(lines[last + 1], alone)) break;
            joined += kLegacyRecordSeparator + lines[++last];
            read = readLegacyRecord(joined, record);
        }
        if (read) {
            records.push_back(record);
            first = last + 1;
        } else {
            ++first;
        }
    }
    return records;
}

}  // namespace

std::string PurchaseRecords::writePack(const StorePack& pack) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writeText(writer, "userId", pack.userId);
    writePackFields(writer, pack);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool PurchaseRecords::readPack(const std::string& text, StorePack& pack) {
    pack = StorePack();
    if (!isJson(text)) {
        // The earlier form: no user id, the purchase belongs to the player logged in.
        std::vector<std::string> fields = split(text, kLegacyFieldSeparator);
        return fields.size() == 3 && readLegacyPackFields(fields, 0, pack);
    }
    rapidjson::Document document;
    return parseJson(text, document) && readPackObject(document, pack) && readText(document, "userId", pack.userId);
}

std::string PurchaseRecords::writeRecords(const std::vector<PurchaseRecord>& records) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartArray();
    for (const PurchaseRecord& record : records) {
        writer.StartObject();
        writeNumber(writer, "serial", record.serial);
        writeText(writer, "userId", record.userId);
        writePackFields(writer, record.pack);
        writer.Key("sent");
        writer.Bool(record.sent);
        writeNumber(writer, "gemTotal", record.gemTotal);
        writeNumber(writer, "goldTotal", record.goldTotal);
        writer.EndObject();
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::vector<PurchaseRecord> PurchaseRecords::readRecords(const std::string& text) {
    if (text.empty()) return {};
    if (!isJson(text)) return readLegacyRecords(text);
    std::vector<PurchaseRecord> records;
    rapidjson::Document document;
    if (!parseJson(text, document) || !document.IsArray()) return records;
    for (const rapidjson::Value& entry : document.GetArray()) {
        PurchaseRecord record;
        if (readRecordObject(entry, record)) records.push_back(record);
    }
    return records;
}
