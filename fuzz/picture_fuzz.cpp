// libFuzzer target over one picture decoder (FUZZ_PICTURE_FORMAT: 1 PNG, 2 JPEG, 3 TIFF),
// with the limits of a downloaded picture: any bytes decode to a whole picture within the
// limits or fail cleanly, never crash. Inputs of another format are left to their target.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/base/Ref.h"
#include "engine/pictures/Image.h"

namespace {

constexpr engine::PictureLimits kDownloadLimits{2048, 2048u * 2048};

engine::Image::Format fuzzedFormat() {
    switch (FUZZ_PICTURE_FORMAT) {
        case 1: return engine::Image::Format::Png;
        case 2: return engine::Image::Format::Jpeg;
        default: return engine::Image::Format::Tiff;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::silenceTheLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (engine::Image::detectFormat(data, size) != fuzzedFormat()) return -1;
    engine::Image image;
    if (image.initWithImageData(data, size, kDownloadLimits)) {
        const auto width = static_cast<uint32_t>(image.getWidth());
        const auto height = static_cast<uint32_t>(image.getHeight());
        fuzz_support::require(kDownloadLimits.admits(width, height) && width > 0 && height > 0);
        fuzz_support::require(image.getData().size() == static_cast<std::size_t>(width) * height * 4);
    } else {
        fuzz_support::require(image.isEmpty());
    }
    return 0;
}
