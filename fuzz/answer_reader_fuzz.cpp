// libFuzzer target over every game-server answer reader: the first byte of the input picks
// the request kind, the rest is the answer body. Besides crashes and sanitizer reports it
// stops on any reading that breaks what the receivers rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/Ref.h"
#include "engine/base/String.h"
#include "server/AnswerReader.h"
#include "server/RequestKind.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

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
        require(!contents.dictionary && !contents.records && !contents.system && !contents.messages &&
                !contents.message);
        return;
    }
    if (AnswerReader::isSimpleStatusKind(kind)) {
        require(contents.dictionary && contents.dictionary->count() == 2);
        require(isText(contents.dictionary->objectForKey("status")) && isText(contents.dictionary->objectForKey("message")));
        return;
    }
    switch (kind) {
        case RequestKind::ResumeGame:
            require(!contents.dictionary != !contents.message);
            if (contents.dictionary) require(holdsOnly(contents.dictionary.get(), isTextOrInteger));
            return;
        case RequestKind::Login:
            require(contents.dictionary && contents.dictionary->objectForKeyAs<engine::Integer>("status"));
            require(holdsOnly(contents.dictionary.get(), isTextOrInteger));
            return;
        case RequestKind::GetFriendList:
            checkRefusalOrRecords(contents);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    auto kind = static_cast<RequestKind>(data[0] % kRequestKindCount);
    {
        AnswerContents contents = AnswerReader::read(kind, reinterpret_cast<const char*>(data + 1), size - 1);
        checkContents(kind, contents);
    }
    engine::AutoreleasePool::shared().drain();
    return 0;
}
