// libFuzzer target over the settings store's reading of its file: any bytes give a store
// (empty, or with the entries that read well), never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/storage/KeyValueStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::silenceTheLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    engine::KeyValueStore store(fuzz_support::scratchFileWith(data, size, "UserDefault.json"));
    for (const char* key : {"a", "KEY_DEFAULT_LANGUAGE", "firstlaunchkey", ""}) {
        // A key that is kept holds one value: asked for with two defaults, at least one of
        // its kinds gives the same answer.
        if (!store.hasKey(key)) continue;
        fuzz_support::require(store.getBool(key, false) == store.getBool(key, true) ||
                              store.getLong(key, 1) == store.getLong(key, 2) ||
                              store.getDouble(key, 1.0) == store.getDouble(key, 2.0) ||
                              store.getString(key, "x") == store.getString(key, "y"));
    }
    return 0;
}
