#include "server/AnswerReader.h"

#include "server/JsonMembers.h"
#include "server/ParsedAnswer.h"
#include "server/RankingOrder.h"
#include "server/RapidJsonDocument.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Integer.h"
#include "engine/base/RefArena.h"

namespace {

using rapidjson::Value;

// The JSON type a field must have on the wire, and what it becomes.
enum class FieldType {
    Text,       // string -> string object
    Integer,    // integer within 32 bits -> integer object
    PriceText,  // any number -> string object with two decimals
};

struct FieldRule {
    const char* answerKey;
    std::size_t answerKeyLength;
    std::string outputKey;
    FieldType type;
};

// The longest record format has thirteen fields.
constexpr std::size_t kMaxRules = 16;

std::string lowerCase(const char* key) {
    std::string lowered(key);
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// Most fields keep the server's key in lower case; a few have always been renamed.
FieldRule field(const char* answerKey, FieldType type) {
    return {answerKey, std::strlen(answerKey), lowerCase(answerKey), type};
}
FieldRule renamed(const char* answerKey, const char* outputKey, FieldType type) {
    return {answerKey, std::strlen(answerKey), outputKey, type};
}

// A record format: its fields in the order the server sends them, which is the order they
// are looked for in, and the order of their output keys, which is the order they are stored
// in, so that each one lands at the end of the record's sorted entries.
class Rules {
public:
    Rules(std::initializer_list<FieldRule> fields) : fields_(fields) { sortOutputOrder(); }
    template <class Iterator>
    Rules(Iterator first, Iterator last) : fields_(first, last) {
        sortOutputOrder();
    }

    std::size_t size() const { return fields_.size(); }
    const FieldRule& operator[](std::size_t index) const { return fields_[index]; }
    std::vector<FieldRule>::const_iterator begin() const { return fields_.begin(); }
    std::vector<FieldRule>::const_iterator end() const { return fields_.end(); }
    const std::vector<std::size_t>& outputOrder() const { return outputOrder_; }
    // The output keys in their order, shared by the records of this format.
    const engine::Dictionary::KeyList& outputKeys() const { return *outputKeys_; }

private:
    void sortOutputOrder() {
        outputOrder_.resize(fields_.size());
        for (std::size_t i = 0; i < fields_.size(); ++i) outputOrder_[i] = i;
        std::sort(outputOrder_.begin(), outputOrder_.end(),
                  [this](std::size_t a, std::size_t b) { return fields_[a].outputKey < fields_[b].outputKey; });
        for (std::size_t i = 1; i < outputOrder_.size(); ++i) {
            assert(fields_[outputOrder_[i - 1]].outputKey != fields_[outputOrder_[i]].outputKey &&
                   "two fields under one output key");
        }
        auto* keys = new engine::Dictionary::KeyList();
        for (std::size_t i : outputOrder_) keys->push_back(fields_[i].outputKey);
        outputKeys_ = keys;
    }

    std::vector<FieldRule> fields_;
    std::vector<std::size_t> outputOrder_;
    // Never freed: records kept by the game's singletons may outlive the rules at exit.
    const engine::Dictionary::KeyList* outputKeys_ = nullptr;
};
constexpr FieldType kText = FieldType::Text;
constexpr FieldType kInteger = FieldType::Integer;

const Rules& resumeUserInfoRules() {
    static const Rules rules = {field("countdown", kText), field("systemTime", kText),
                                field("timeInterval", kInteger), field("heart", kInteger),
                                field("version", kText), field("popup", kInteger),
                                field("leaveDate", kText)};
    return rules;
}

const Rules& loginUserInfoRules() {
    static const Rules rules = {field("exp", kInteger),          field("systemTime", kText),
                                field("countdown", kText),       field("timeInterval", kInteger),
                                field("level", kInteger),        field("heart", kInteger),
                                renamed("userId", "id", kText),  field("score", kInteger),
                                field("version", kText),         field("popup", kInteger),
                                field("highScore", kInteger),    field("gold", kInteger),
                                field("gem", kInteger)};
    return rules;
}

const Rules& dailyBonusRules() {
    static const Rules rules = {renamed("dailyId", "dbid", kText), renamed("gold", "dbgold", kInteger),
                                renamed("gem", "dbgem", kInteger), renamed("cgdId", "dbcgdid", kText)};
    return rules;
}

const Rules& friendRules() {
    static const Rules rules = {renamed("userId", "id", kText),
                                renamed("id", "fbid", kText),
                                field("name", kText),
                                renamed("friendPicture", "image", kText),
                                field("score", kInteger),
                                field("highScore", kInteger),
                                field("level", kInteger),
                                field("rank", kInteger),
                                field("msgStatus", kInteger)};
    return rules;
}

// An invitee has no game account yet, so its record has no "userId" to read.
const Rules& inviteRules() {
    static const Rules rules(friendRules().begin() + 1, friendRules().end());
    return rules;
}

const Rules& messageRules() {
    static const Rules rules = {field("msgType", kInteger),   field("msgId", kText),      field("senderId", kText),
                                field("senderName", kText),   field("senderImage", kText), field("bonusId", kText),
                                field("heart", kInteger),     field("gem", kInteger),     field("gold", kInteger),
                                field("cgdId", kText),        field("bonusNameEn", kText), field("msgDate", kText),
                                field("msgEn", kText)};
    return rules;
}

const Rules& purchaseItemRules() {
    static const Rules rules = {field("purchaseId", kText),      field("gold", kInteger), field("gem", kInteger),
                                field("inAppPurchaseId", kText), field("price", kText),   field("fileName", kText),
                                field("nameEn", kText),          field("nameTc", kText),
                                field("purchaseStatus", kInteger)};
    return rules;
}

const Rules& consumableItemRules() {
    static const Rules rules = {field("cgdId", kText),         field("gold", kInteger),
                                field("gem", kInteger),        field("price", FieldType::PriceText),
                                field("fileName", kText),      field("nameEn", kText),
                                field("descriptionEn", kText), field("cgdStatus", kInteger),
                                field("quantity", kInteger)};
    return rules;
}

const Rules& systemRules() {
    static const Rules rules = {field("systemTime", kText), field("countdown", kText)};
    return rules;
}

struct ListFormat {
    const char* listKey;
    const Rules& (*rules)();
};

const ListFormat* listFormat(RequestKind kind) {
    static const ListFormat kWorldRank{"fbFriendList", friendRules};
    static const ListFormat kInvite{"fbFriendList", inviteRules};
    static const ListFormat kMessages{"responseMsgList", messageRules};
    static const ListFormat kPurchaseItems{"purchaseItemList", purchaseItemRules};
    static const ListFormat kConsumableItems{"cgdItemList", consumableItemRules};
    static const ListFormat kRequestHeart{"fbFriendList", friendRules};
    switch (kind) {
        case RequestKind::GetWorldRankList:
            return &kWorldRank;
        case RequestKind::GetInviteFriendList:
            return &kInvite;
        case RequestKind::GetMessageBox:
            return &kMessages;
        case RequestKind::GetPurchaseItemList:
            return &kPurchaseItems;
        case RequestKind::GetCGDList:
            return &kConsumableItems;
        case RequestKind::GetRequestHeartList:
            return &kRequestHeart;
        default:
            return nullptr;
    }
}

// --- reading JSON values, every type checked first ---

using json_members::member;

engine::String* newString(std::string text) {
    auto* string = new engine::String();
    string->init(std::move(text));
    return string;
}

engine::String* newStringOf(const Value& value) {
    return newString(std::string(value.GetString(), value.GetStringLength()));
}

engine::Integer* newInteger(long long value) {
    auto* integer = new engine::Integer();
    integer->init(value);
    return integer;
}

// Two decimals in at most 31 characters; a number too large for that is no price.
engine::String* newPriceText(double price) {
    char text[32];
    int length = std::snprintf(text, sizeof text, "%.2f", price);
    if (length < 0 || length >= static_cast<int>(sizeof text)) return nullptr;
    return newString(text);
}

// Whether the value's JSON type is the one the field must have.
bool hasItsType(const Value& value, FieldType type) {
    switch (type) {
        case FieldType::Text:
            return value.IsString();
        case FieldType::Integer:
            return value.IsInt();
        case FieldType::PriceText:
            return value.IsNumber();
    }
    return false;
}

// A new object (one reference, the caller's) for the value, or null when its JSON type
// is not the one the field must have.
engine::Ref* newFieldValue(const Value& value, FieldType type) {
    if (!hasItsType(value, type)) return nullptr;
    switch (type) {
        case FieldType::Text:
            return newStringOf(value);
        case FieldType::Integer:
            return newInteger(value.GetInt());
        case FieldType::PriceText:
            return newPriceText(value.GetDouble());
    }
    return nullptr;
}

// Keys are a few characters long: compared in place rather than by a library call.
bool keyIs(const char* name, std::size_t nameLength, const char* key, std::size_t keyLength) {
    if (nameLength != keyLength) return false;
    for (std::size_t i = 0; i < keyLength; ++i) {
        if (name[i] != key[i]) return false;
    }
    return true;
}
bool keyIs(const char* name, std::size_t nameLength, const char* key) {
    return keyIs(name, nameLength, key, std::strlen(key));
}
bool keyIs(const Value& name, const char* key, std::size_t keyLength) {
    return keyIs(name.GetString(), name.GetStringLength(), key, keyLength);
}

bool matchField(const Value::Member& m, const Rules& rules, std::size_t i, const Value** found) {
    if (found[i] || !keyIs(m.name, rules[i].answerKey, rules[i].answerKeyLength)) return false;
    found[i] = &m.value;
    return true;
}

// The first member under each rule's key, found in one pass over the object (a repeated
// key counts once, in its first place); false when any of them is missing. Each member is
// first tried against the rule after the last one matched, since the server sends the
// fields in the rules' order.
bool findFields(const Value& object, const Rules& rules, const Value** found) {
    if (rules.size() > kMaxRules) return false;
    std::size_t missing = rules.size();
    std::size_t expected = 0;
    for (auto m = object.MemberBegin(); m != object.MemberEnd() && missing > 0; ++m) {
        if (expected < rules.size() && matchField(*m, rules, expected, found)) {
            --missing;
            ++expected;
            continue;
        }
        for (std::size_t i = 0; i < rules.size(); ++i) {
            if (matchField(*m, rules, i, found)) {
                --missing;
                expected = i + 1;
                break;
            }
        }
    }
    return missing == 0;
}

void releaseAll(engine::Ref** objects, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) engine::safeRelease(objects[i]);
}

// Stores the values found for the rules; false when one is not of its field's type.
bool storeFields(const Value* const* found, const Rules& rules, engine::Dictionary* into) {
    engine::Ref* converted[kMaxRules] = {};
    for (std::size_t i = 0; i < rules.size(); ++i) {
        converted[i] = newFieldValue(*found[i], rules[i].type);
        if (!converted[i]) {
            releaseAll(converted, i);
            return false;
        }
    }
    // A record of its own starts empty and takes the format's keys.
    if (into->count() == 0) {
        engine::Ref* inKeyOrder[kMaxRules] = {};
        for (std::size_t k = 0; k < rules.size(); ++k) inKeyOrder[k] = converted[rules.outputOrder()[k]];
        into->adoptObjectsForSharedKeys(rules.outputKeys(), inKeyOrder);
        return true;
    }
    into->reserve(into->count() + rules.size());
    for (std::size_t i : rules.outputOrder()) into->setObject(converted[i], rules[i].outputKey);
    releaseAll(converted, rules.size());
    return true;
}

// `found` (kMaxRules entries, all null) is left holding the values read.
bool copyFields(const Value& object, const Rules& rules, const Value** found, engine::Dictionary* into) {
    return findFields(object, rules, found) && storeFields(found, rules, into);
}

// Optional parts ("userInfo", "dialyBonus", "system") are read only when they are objects.
bool copyOptionalObject(const Value& root, const char* key, const Rules& rules, engine::Dictionary* into) {
    const Value* object = member(root, key);
    if (!object || !object->IsObject()) return true;
    const Value* found[kMaxRules] = {};
    return copyFields(*object, rules, found, into);
}

// One record per element that is an object; other elements are skipped, and a missing
// list or one that is not an array leaves `into` empty.
bool appendRecords(const Value& root, const char* listKey, const Rules& rules, engine::Array* into) {
    const Value* list = member(root, listKey);
    if (!list || !list->IsArray()) return true;
    for (const Value& element : list->GetArray()) {
        if (!element.IsObject()) continue;
        auto* record = new engine::Dictionary();
        const Value* found[kMaxRules] = {};
        bool complete = copyFields(element, rules, found, record);
        if (complete) into->addObject(record);
        record->release();
        if (!complete) return false;
    }
    return true;
}

// --- the parts every answer shares ---

bool readStatus(const Value& root, int& status) {
    const Value* value = member(root, "status");
    if (!value || !value->IsInt()) return false;
    status = value->GetInt();
    return true;
}

engine::String* readMessage(const Value& root) {
    const Value* value = member(root, "message");
    if (!value || !value->IsString()) return nullptr;
    return engine::String::create(std::string(value->GetString(), value->GetStringLength()));
}

AnswerContents unreadable() { return AnswerContents{}; }

// The refusal of a list answer: one integer object holding the status, and the message.
AnswerContents listRefusal(const Value& root, int status) {
    AnswerContents contents;
    contents.message = readMessage(root);
    if (!contents.message) return unreadable();
    contents.records = engine::Array::create();
    contents.records->addObject(engine::Integer::create(status));
    contents.readable = true;
    return contents;
}

std::size_t scoreField(const Rules& rules) {
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (rules[i].outputKey == "score") return i;
    }
    return rules.size();
}

// The friends of the friend list, taken from the parser's events as they come, so that they
// never become document values: each friend's fields are kept side by side and its texts
// copied into one buffer while the parser has them at hand. The records are then made in
// their sorted order, so that they lie in memory in the order the list holds them and the
// list is freed front to back. Every other event goes on to the document, which keeps an
// empty array in the list's place.
// The friends are read as from a document: the list is the first top-level member under
// its key, elements that are not objects are skipped, each field is the first member under
// its key, and a friend that lacks a field or has one of another type spoils the list.
class FriendRecords {
public:
    using Ch = char;
    using SizeType = rapidjson::SizeType;

    // `answerLength` bounds what the list can hold.
    FriendRecords(rapidjson::Document& document, std::size_t answerLength)
        : document_(document), rules_(friendRules()), answerLength_(answerLength) {
        for (const FieldRule& rule : rules_) {
            assert((rule.type == FieldType::Text || rule.type == FieldType::Integer) && "a friend field of no kept type");
            (void)rule;
        }
    }

    // False when a friend lacked a field or had one of the wrong type.
    bool allComplete() const { return !read_.spoiled; }
    engine::Array* sortedByScore();

    void startOver() { read_ = Reading{}; }

    bool Null() { return inList() ? take(Value()) : passOn() && document_.Null(); }
    bool Bool(bool value) { return inList() ? take(Value(value)) : passOn() && document_.Bool(value); }
    bool Int(int value) { return inList() ? take(Value(value)) : passOn() && document_.Int(value); }
    bool Uint(unsigned value) { return inList() ? take(Value(value)) : passOn() && document_.Uint(value); }
    bool Int64(int64_t value) { return inList() ? take(Value(value)) : passOn() && document_.Int64(value); }
    bool Uint64(uint64_t value) { return inList() ? take(Value(value)) : passOn() && document_.Uint64(value); }
    bool Double(double value) { return inList() ? take(Value(value)) : passOn() && document_.Double(value); }
    bool RawNumber(const Ch* text, SizeType length, bool copy) {
        return inList() ? take(Value()) : passOn() && document_.RawNumber(text, length, copy);
    }
    bool String(const Ch* text, SizeType length, bool copy) {
        return inList() ? take(Value(rapidjson::StringRef(text, length))) : passOn() && document_.String(text, length, copy);
    }
    bool Key(const Ch* text, SizeType length, bool copy);
    bool StartObject();
    bool EndObject(SizeType members);
    bool StartArray();
    bool EndArray(SizeType elements);

private:
    static constexpr std::size_t kNoField = static_cast<std::size_t>(-1);

    // A field's value: a text, as the place of its copy in read_.texts, or an integer.
    struct FieldValue {
        std::size_t textStart = 0;
        SizeType textLength = 0;
        int integer = 0;
    };

    bool inList() const { return read_.listDepth != 0; }
    // A value outside the list: the list's key, if it came just before, was not an array's.
    bool passOn() {
        read_.listKeyNext = false;
        return true;
    }
    bool take(const Value& value);
    // A member of the friend being read that is an object or an array.
    void takeContainer();
    std::size_t matchField(const Ch* key, SizeType length);
    void openFriend();
    void closeFriend();
    const FieldValue* fieldsOf(std::uint64_t key) const {
        return read_.fields.data() + RankingOrder::positionOf(key) * rules_.size();
    }
    engine::Ref* newFieldObject(const FieldValue& value, FieldType type) const;
    void reserveForList();

    rapidjson::Document& document_;
    const Rules& rules_;
    std::size_t answerLength_;

    // What has been read: reset when the parse starts over.
    struct Reading {
        // How deep the parser is: 1 in the top-level object.
        std::size_t depth = 0;
        bool listSeen = false;
        bool listKeyNext = false;
        // The depth inside the list while it is being read, 0 otherwise.
        std::size_t listDepth = 0;

        // The friend being read.
        bool friendOpen = false;
        bool friendSpoiled = false;
        std::uint32_t fieldsFound = 0;
        std::size_t expectedField = 0;
        std::size_t awaitedField = kNoField;
        std::size_t friendFields = 0;
        std::size_t friendTexts = 0;

        bool spoiled = false;
        std::vector<std::uint64_t> keys;
        // rules_.size() per friend, in answer order.
        std::vector<FieldValue> fields;
        std::string texts;
    };
    Reading read_;
};

bool FriendRecords::Key(const Ch* text, SizeType length, bool copy) {
    if (inList()) {
        if (read_.friendOpen && read_.depth == read_.listDepth + 1) read_.awaitedField = matchField(text, length);
        return true;
    }
    if (read_.depth == 1 && !read_.listSeen && keyIs(text, length, "fbFriendList")) read_.listSeen = read_.listKeyNext = true;
    return document_.Key(text, length, copy);
}

bool FriendRecords::StartObject() {
    if (!inList()) {
        ++read_.depth;
        return passOn() && document_.StartObject();
    }
    if (read_.awaitedField != kNoField) {
        takeContainer();
    } else if (read_.depth == read_.listDepth) {
        openFriend();
    }
    ++read_.depth;
    return true;
}

bool FriendRecords::EndObject(SizeType members) {
    --read_.depth;
    if (!inList()) return document_.EndObject(members);
    if (read_.depth == read_.listDepth && read_.friendOpen) closeFriend();
    return true;
}

bool FriendRecords::StartArray() {
    ++read_.depth;
    if (inList()) {
        if (read_.awaitedField != kNoField) takeContainer();
        return true;
    }
    if (read_.listKeyNext) {
        read_.listDepth = read_.depth;
        reserveForList();
    }
    return passOn() && document_.StartArray();
}

bool FriendRecords::EndArray(SizeType elements) {
    --read_.depth;
    if (!inList()) return document_.EndArray(elements);
    if (read_.depth < read_.listDepth) {
        read_.listDepth = 0;
        return document_.EndArray(0);
    }
    return true;
}

bool FriendRecords::take(const Value& value) {
    if (read_.awaitedField == kNoField) return true;
    const std::size_t field = read_.awaitedField;
    read_.awaitedField = kNoField;
    if (!hasItsType(value, rules_[field].type)) {
        read_.friendSpoiled = true;
        return true;
    }
    FieldValue& into = read_.fields[read_.friendFields + field];
    if (rules_[field].type == FieldType::Integer) {
        into.integer = value.GetInt();
    } else {
        into.textStart = read_.texts.size();
        into.textLength = value.GetStringLength();
        read_.texts.append(value.GetString(), value.GetStringLength());
    }
    return true;
}

void FriendRecords::takeContainer() {
    read_.awaitedField = kNoField;
    read_.friendSpoiled = true;
}

std::size_t FriendRecords::matchField(const Ch* key, SizeType length) {
    auto matches = [&](std::size_t i) {
        return !(read_.fieldsFound & (1u << i)) && keyIs(key, length, rules_[i].answerKey, rules_[i].answerKeyLength);
    };
    // The server sends the fields in the rules' order.
    std::size_t field = kNoField;
    if (read_.expectedField < rules_.size() && matches(read_.expectedField)) {
        field = read_.expectedField;
    } else {
        for (std::size_t i = 0; i < rules_.size() && field == kNoField; ++i) {
            if (matches(i)) field = i;
        }
    }
    if (field != kNoField) {
        read_.fieldsFound |= 1u << field;
        read_.expectedField = field + 1;
    }
    return field;
}

// Room for as many friends as the answer could hold at the shortest a friend can be written,
// and texts as long as the answer, so that the list never moves as it grows.
void FriendRecords::reserveForList() {
    std::size_t shortestFriend = 2 + rules_.size();  // braces, commas, the list's comma
    for (const FieldRule& rule : rules_) {
        shortestFriend += rule.answerKeyLength + 3 + (rule.type == FieldType::Text ? 2 : 1);
    }
    const std::size_t friends = answerLength_ / shortestFriend;
    read_.keys.reserve(friends);
    read_.fields.reserve(friends * rules_.size());
    read_.texts.reserve(answerLength_);
}

void FriendRecords::openFriend() {
    read_.friendOpen = true;
    read_.friendSpoiled = false;
    read_.fieldsFound = 0;
    read_.expectedField = 0;
    read_.friendFields = read_.fields.size();
    read_.friendTexts = read_.texts.size();
    read_.fields.resize(read_.fields.size() + rules_.size());
}

void FriendRecords::closeFriend() {
    static const std::size_t kScore = scoreField(friendRules());
    read_.friendOpen = false;
    const std::uint32_t allFields = (1u << rules_.size()) - 1;
    if (read_.friendSpoiled || read_.fieldsFound != allFields) {
        read_.spoiled = true;
        read_.fields.resize(read_.friendFields);
        read_.texts.resize(read_.friendTexts);
        return;
    }
    read_.keys.push_back(RankingOrder::key(read_.fields[read_.friendFields + kScore].integer, read_.keys.size()));
}

engine::Ref* FriendRecords::newFieldObject(const FieldValue& value, FieldType type) const {
    if (type == FieldType::Integer) return newInteger(value.integer);
    return newString(std::string(read_.texts.data() + value.textStart, value.textLength));
}

engine::Array* FriendRecords::sortedByScore() {
    RankingOrder::sortDescending(read_.keys);
    engine::Array* sorted = engine::Array::create();
    sorted->reserve(read_.keys.size());
    for (std::uint64_t key : read_.keys) {
        const FieldValue* fields = fieldsOf(key);
        auto* record = new engine::Dictionary();
        engine::Ref* values[kMaxRules] = {};
        for (std::size_t k = 0; k < rules_.size(); ++k) {
            std::size_t i = rules_.outputOrder()[k];
            values[k] = newFieldObject(fields[i], rules_[i].type);
        }
        record->adoptObjectsForSharedKeys(rules_.outputKeys(), values);
        sorted->addObject(record);
        record->release();
    }
    return sorted;
}
}  // namespace

AnswerContents AnswerReader::read(RequestKind kind, const char* body, std::size_t length) {
    switch (kind) {
        case RequestKind::ResumeGame:
            return readResumeGame(body, length);
        case RequestKind::Login:
            return readLogin(body, length);
        case RequestKind::GetFriendList:
            return readFriendList(body, length);
        default:
            break;
    }
    if (isSimpleStatusKind(kind)) return readSimpleStatus(body, length);
    if (isListKind(kind)) return readList(kind, body, length);
    return unreadable();
}

AnswerContents AnswerReader::readResumeGame(const char* body, std::size_t length) {
    ParsedAnswer parsed;
    int status = 0;
    if (!parsed.parseObject(body, length) || !readStatus(parsed.document, status)) return unreadable();
    const rapidjson::Document& document = parsed.document;
    AnswerContents contents;
    if (status != 1) {
        contents.message = readMessage(document);
        contents.readable = static_cast<bool>(contents.message);
        return contents;
    }
    engine::Dictionary* answer = engine::Dictionary::create();
    answer->setObject(engine::Integer::create(status), "status");
    if (!copyOptionalObject(document, "userInfo", resumeUserInfoRules(), answer) ||
        !copyOptionalObject(document, "dialyBonus", dailyBonusRules(), answer)) {
        return unreadable();
    }
    contents.dictionary = answer;
    contents.readable = true;
    return contents;
}

AnswerContents AnswerReader::readLogin(const char* body, std::size_t length) {
    ParsedAnswer parsed;
    int status = 0;
    if (!parsed.parseObject(body, length) || !readStatus(parsed.document, status)) return unreadable();
    const rapidjson::Document& document = parsed.document;
    AnswerContents contents;
    engine::Dictionary* answer = engine::Dictionary::create();
    answer->setObject(engine::Integer::create(status), "status");
    if (status != 1) {
        contents.message = readMessage(document);
        if (!contents.message) return unreadable();
    } else if (!copyOptionalObject(document, "userInfo", loginUserInfoRules(), answer) ||
               !copyOptionalObject(document, "dialyBonus", dailyBonusRules(), answer)) {
        return unreadable();
    }
    contents.dictionary = answer;
    contents.readable = true;
    return contents;
}

AnswerContents AnswerReader::readSimpleStatus(const char* body, std::size_t length) {
    ParsedAnswer parsed;
    int status = 0;
    if (!parsed.parseObject(body, length) || !readStatus(parsed.document, status)) return unreadable();
    const rapidjson::Document& document = parsed.document;
    engine::String* message = readMessage(document);
    if (!message) return unreadable();
    AnswerContents contents;
    contents.dictionary = engine::Dictionary::create();
    contents.dictionary->setObject(engine::String::createWithFormat("%d", status), "status");
    contents.dictionary->setObject(message, "message");
    contents.readable = true;
    return contents;
}

AnswerContents AnswerReader::readFriendList(const char* body, std::size_t length) {
    engine::RefArena::Scope placedTogether;
    ParsedAnswer parsed;
    FriendRecords friends(parsed.document, length);
    int status = 0;
    if (!parsed.parseObject(body, length, friends) || !readStatus(parsed.document, status)) return unreadable();
    const rapidjson::Document& document = parsed.document;
    if (status != 1) return listRefusal(document, status);

    AnswerContents contents;
    contents.system = engine::Dictionary::create();
    contents.messages = engine::Array::create();
    if (!friends.allComplete() ||
        !copyOptionalObject(document, "system", systemRules(), contents.system.get()) ||
        !appendRecords(document, "responseMsgList", messageRules(), contents.messages.get())) {
        return unreadable();
    }
    contents.records = friends.sortedByScore();
    contents.readable = true;
    return contents;
}

AnswerContents AnswerReader::readList(RequestKind kind, const char* body, std::size_t length) {
    engine::RefArena::Scope placedTogether;
    const ListFormat* format = listFormat(kind);
    ParsedAnswer parsed;
    int status = 0;
    if (!format || !parsed.parseObject(body, length) || !readStatus(parsed.document, status)) return unreadable();
    const rapidjson::Document& document = parsed.document;
    if (status != 1) return listRefusal(document, status);

    AnswerContents contents;
    contents.records = engine::Array::create();
    if (!appendRecords(document, format->listKey, format->rules(), contents.records.get())) return unreadable();
    contents.readable = true;
    return contents;
}

bool AnswerReader::isSimpleStatusKind(RequestKind kind) {
    switch (kind) {
        case RequestKind::LikeAndRate:
        case RequestKind::PlayGame:
        case RequestKind::UploadScore:
        case RequestKind::RequestHeart:
        case RequestKind::GiveHeart:
        case RequestKind::ReadMessage:
        case RequestKind::BuyPurchaseItem:
        case RequestKind::BuyHeart:
        case RequestKind::BuyConsumableGoods:
            return true;
        default:
            return false;
    }
}

bool AnswerReader::isListKind(RequestKind kind) {
    return kind == RequestKind::GetFriendList || listFormat(kind) != nullptr;
}
