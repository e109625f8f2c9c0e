// libFuzzer target over the property-list reader, fed through a file as the game reads
// its lists: any bytes give a value or null (with a log line), never a crash.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/base/Ref.h"
#include "engine/storage/PropertyList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::silenceTheLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    engine::PropertyList::objectFromFile(fuzz_support::scratchFileWith(data, size, "input.plist"));
    engine::AutoreleasePool::shared().drain();
    return 0;
}
