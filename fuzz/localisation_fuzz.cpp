// libFuzzer target over the localisation file's parser: any bytes give a table, never a
// crash, and every text found is whole (the parser never splits a key across lines).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "core/Localization.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::silenceTheLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::map<std::string, std::string> table;
    parseLocalizationEntries(std::string(reinterpret_cast<const char*>(data), size), table);
    for (const auto& entry : table) fuzz_support::require(entry.first.find('\n') == std::string::npos);
    return 0;
}
