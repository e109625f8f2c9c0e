#include "crossgame/CrossGameAnswerReader.h"

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "server/JsonMembers.h"
#include "server/ParsedAnswer.h"

namespace {

using rapidjson::Value;

const char* const kUiTextKeys[] = {"header", "footer", "btnPlay", "btnInstall"};
const char* const kGameTextKeys[] = {"gameId", "name", "description", "link", "icon", "scheme", "packageName"};

using json_members::member;
using json_members::readText;

// IsInt() refuses 1.0, "1" and numbers beyond 32 bits. `into` keeps its old value on failure.
bool readInteger(const Value& object, const char* key, int& into) {
    const Value* value = member(object, key);
    if (!value || !value->IsInt()) return false;
    into = value->GetInt();
    return true;
}

// Copies each of `keys` as a string object; false when one is missing or not a string.
template <std::size_t N>
bool copyTexts(const Value& object, const char* const (&keys)[N], engine::Dictionary* into) {
    // A failure halfway leaves the earlier keys in `into`, so callers drop the dictionary when
    // this answers false.
    for (const char* key : keys) {
        std::string text;
        if (!readText(object, key, text)) return false;
        into->setObject(engine::String::create(text), key);
    }
    return true;
}

bool copyInteger(const Value& object, const char* key, engine::Dictionary* into) {
    int value = 0;
    if (!readInteger(object, key, value)) return false;
    into->setObject(engine::Integer::create(value), key);
    return true;
}

engine::Dictionary* readUiText(const Value& uiText) {
    auto* texts = engine::Dictionary::create();
    if (!copyTexts(uiText, kUiTextKeys, texts) || !copyInteger(uiText, "enable", texts)) return nullptr;
    return texts;
}

// Null when a required field is missing or of the wrong type. The installed test runs here, while
// the list is read, so "isInstall" is a snapshot; without a test function it is 0.
engine::Dictionary* readGame(const Value& game, const CrossGameAnswerReader::InstalledTest& isInstalled) {
    auto* record = engine::Dictionary::create();
    if (!copyTexts(game, kGameTextKeys, record) || !copyInteger(game, "isNew", record)) return nullptr;
    bool installed = isInstalled && isInstalled(record->valueForKey("packageName"));
    record->setObject(engine::Integer::create(installed ? 1 : 0), "isInstall");
    return record;
}

// One record per element that is an object, in order; other elements are skipped.
engine::Array* readGames(const Value& list, const CrossGameAnswerReader::InstalledTest& isInstalled) {
    auto* games = engine::Array::create();
    for (const Value& element : list.GetArray()) {
        if (!element.IsObject()) continue;
        engine::Dictionary* game = readGame(element, isInstalled);
        // One incomplete game makes the whole list unreadable, whereas an element such as 5 or
        // null is merely skipped above.
        if (!game) return nullptr;
        games->addObject(game);
    }
    return games;
}

// A refusal has to carry a message; without one the answer stays unreadable.
CrossGameAnswer refusal(const Value& root) {
    CrossGameAnswer answer;
    std::string message;
    if (!readText(root, "message", message)) return answer;
    answer.readable = true;
    answer.message = engine::String::create(message);
    return answer;
}

}  // namespace

CrossGameAnswer CrossGameAnswerReader::readGameList(const char* body, std::size_t length,
                                                    const InstalledTest& isInstalled) {
    ParsedAnswer parsed;
    int status = 0;
    // The order matters: the document is looked into only after it has parsed as an object.
    if (!parsed.parseObject(body, length) || !readInteger(parsed.document, "status", status)) return {};
    const Value& root = parsed.document;
    if (status != 1) return refusal(root);

    auto* result = engine::Dictionary::create();
    result->setObject(engine::Integer::create(1), "status");
    const Value* uiText = member(root, "uiText");
    // A missing "uiText", or one that is not an object, is left out of the result. An object that
    // lacks a field makes the whole answer unreadable. "gameList" below follows the same pattern.
    if (uiText && uiText->IsObject()) {
        engine::Dictionary* texts = readUiText(*uiText);
        if (!texts) return {};
        result->setObject(texts, "uiText");
    }
    const Value* gameList = member(root, "gameList");
    if (gameList && gameList->IsArray()) {
        engine::Array* games = readGames(*gameList, isInstalled);
        if (!games) return {};
        result->setObject(games, "gameList");
    }
    CrossGameAnswer answer;
    answer.readable = true;
    answer.result = result;
    return answer;
}

CrossGameAnswer CrossGameAnswerReader::readClick(const char* body, std::size_t length) {
    ParsedAnswer parsed;
    int status = 0;
    std::string message;
    if (!parsed.parseObject(body, length) || !readInteger(parsed.document, "status", status) ||
        !readText(parsed.document, "message", message)) {
        return {};
    }
    CrossGameAnswer answer;
    answer.readable = true;
    answer.result = engine::Dictionary::create();
    // Stored as text here, so status 3 becomes "3", unlike the Integer that readGameList stores.
    answer.result->setObject(engine::String::create(std::to_string(status)), "status");
    answer.result->setObject(engine::String::create(message), "message");
    answer.message = engine::String::create(message);
    return answer;
}
