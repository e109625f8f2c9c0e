// libFuzzer target over every server answer reader: the first byte of the input picks the
// game-server request kind, or after those the cross-game network's two answers; the rest is
// the answer body. Besides crashes and sanitizer reports it
// stops on any reading that breaks what the receivers rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/Ref.h"
#include "engine/base/String.h"
#include "crossgame/CrossGameAnswerReader.h"
#include "server/AnswerReader.h"
#include "server/RequestKind.h"

namespace {

// Aborts by itself instead of through assert, so the check also holds in builds with NDEBUG, and
// libFuzzer keeps the input that broke it.
void require(bool holds) {
    if (!holds) std::abort();
}

// The dictionary must not be null; an empty one passes. A null value fails, since the dynamic_cast
// in the predicates gives null for it.
bool holdsOnly(const engine::Dictionary* dictionary, bool (*isWanted)(const engine::Ref*)) {
    for (const auto& entry : *dictionary) {
        if (!isWanted(entry.second)) return false;
    }
    return true;
}

bool isText(const engine::Ref* value) { return dynamic_cast<const engine::String*>(value) != nullptr; }
bool isTextOrInteger(const engine::Ref* value) {
    return isText(value) || dynamic_cast<const engine::Integer*>(value) != nullptr;
}

// An empty list passes. Values inside a record must be text or integers, so a nested list or
// dictionary fails.
bool isRecordArray(const engine::Array* array) {
    for (engine::Ref* item : *array) {
        auto* record = dynamic_cast<const engine::Dictionary*>(item);
        if (!record || !holdsOnly(record, isTextOrInteger)) return false;
    }
    return true;
}

bool isStatusArray(const engine::Array* array) {
    return array->count() == 1 && array->objectAtIndexAs<engine::Integer>(0) != nullptr;
}

// A message marks a refusal, and the array then holds a single integer instead of records. The two
// shapes exclude each other: an integer is no dictionary, so a status array cannot pass as
// records.
void checkRefusalOrRecords(const AnswerContents& contents) {
    require(contents.records && !contents.dictionary);
    if (contents.message) {
        require(isStatusArray(contents.records.get()));
    } else {
        require(isRecordArray(contents.records.get()));
    }
}

void checkContents(RequestKind kind, const AnswerContents& contents) {
    if (!contents.readable) {
        // An unreadable answer must leave nothing half filled: all five fields are empty.
        require(!contents.dictionary && !contents.records && !contents.system && !contents.messages &&
                !contents.message);
        return;
    }
    if (AnswerReader::isSimpleStatusKind(kind)) {
        // Two entries, with both keys present as text, leave no room for a third key. The status
        // is text here, while Login needs an integer.
        require(contents.dictionary && contents.dictionary->count() == 2);
        require(isText(contents.dictionary->objectForKey("status")) && isText(contents.dictionary->objectForKey("message")));
        return;
    }
    switch (kind) {
        case RequestKind::ResumeGame:
            // With ! on both sides this is an exclusive or: exactly one of dictionary and message
            // is set.
            require(!contents.dictionary != !contents.message);
            if (contents.dictionary) require(holdsOnly(contents.dictionary.get(), isTextOrInteger));
            return;
        case RequestKind::Login:
            require(contents.dictionary && contents.dictionary->objectForKeyAs<engine::Integer>("status"));
            require(holdsOnly(contents.dictionary.get(), isTextOrInteger));
            return;
        case RequestKind::GetFriendList:
            checkRefusalOrRecords(contents);
            // Without a message, system and messages must both be there; with one, they must not
            // both be there.
            require(!contents.message == (contents.system && contents.messages));
            if (contents.messages) require(isRecordArray(contents.messages.get()));
            if (contents.system) require(holdsOnly(contents.system.get(), isText));
            return;
        default:
            checkRefusalOrRecords(contents);
            require(!contents.system && !contents.messages);
            return;
    }
}

// The two cross-game readers take the numbers right after the request kinds. A new kind shifts
// them and changes the divisor in LLVMFuzzerTestOneInput, so stored inputs may then reach other
// readers.
constexpr int kCrossGameGameList = kRequestKindCount;
constexpr int kCrossGameClick = kRequestKindCount + 1;
constexpr int kReaderCount = kRequestKindCount + 2;

bool isInteger(const engine::Ref* value) { return dynamic_cast<const engine::Integer*>(value) != nullptr; }

void checkGameList(const CrossGameAnswer& answer) {
    if (!answer.readable) {
        require(!answer.result && !answer.message);
        return;
    }
    require(!answer.result != !answer.message);
    if (!answer.result) return;
    auto* status = answer.result->objectForKeyAs<engine::Integer>("status");
    require(status && status->getValue() == 1);
    // uiText and gameList may each be missing, but once present they must be complete: five
    // entries with an integer enable, and nine entries per game with an integer isInstall.
    if (auto* uiText = answer.result->objectForKey("uiText")) {
        auto* texts = dynamic_cast<const engine::Dictionary*>(uiText);
        require(texts && texts->count() == 5 && holdsOnly(texts, isTextOrInteger));
        require(isInteger(texts->objectForKey("enable")));
    }
    if (auto* list = answer.result->objectForKey("gameList")) {
        auto* games = dynamic_cast<const engine::Array*>(list);
        require(games && isRecordArray(games));
        for (engine::Ref* game : *games) {
            // The plain cast relies on isRecordArray above, which has shown each item to be a
            // dictionary.
            auto* record = static_cast<engine::Dictionary*>(game);
            require(record->count() == 9 && isInteger(record->objectForKey("isInstall")));
        }
    }
}

void checkClick(const CrossGameAnswer& answer) {
    if (!answer.readable) {
        require(!answer.result && !answer.message);
        return;
    }
    // Unlike the game list, a readable click answer has result and message together.
    require(answer.result && answer.message && answer.result->count() == 2 && holdsOnly(answer.result.get(), isText));
}

void readCrossGame(int reader, const char* body, std::size_t length) {
    if (reader == kCrossGameGameList) {
        // Every other package counts as installed, so both branches run.
        checkGameList(CrossGameAnswerReader::readGameList(
            body, length, [](const std::string& name) { return name.size() % 2 == 0; }));
    } else if (reader == kCrossGameClick) {
        checkClick(CrossGameAnswerReader::readClick(body, length));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Without a first byte there is nothing to pick a reader with. A single byte does go on, with
    // an empty body.
    if (size == 0) return 0;
    int reader = data[0] % kReaderCount;
    if (reader >= kCrossGameGameList) {
        readCrossGame(reader, reinterpret_cast<const char*>(data + 1), size - 1);
        engine::AutoreleasePool::shared().drain();
        return 0;
    }
    auto kind = static_cast<RequestKind>(reader);
    {
        // The inner block ends the life of contents before the pool is drained, so the references
        // it holds are given up first.
        AnswerContents contents = AnswerReader::read(kind, reinterpret_cast<const char*>(data + 1), size - 1);
        checkContents(kind, contents);
    }
    // Without this, objects autoreleased while reading would pile up from input to input.
    engine::AutoreleasePool::shared().drain();
    return 0;
}
