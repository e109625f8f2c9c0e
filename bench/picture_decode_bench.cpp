// Decoding a downloaded picture on the main thread: a sound progressive JPEG of the largest
// size a download may have, and one of the same size whose last scan repeats 2,000 times
// (about 30 KB), which a decoder without a bound on scans spends seconds on.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/pictures/Image.h"
#include "support/PictureFiles.h"

namespace {

using namespace engine;

constexpr PictureLimits kDownloadLimits{2048, 2048u * 2048};

std::vector<uint8_t> progressivePicture() {
    return testing_support::jpegBytes(
        2048, 2048,
        [](int x, int y) {
            return testing_support::Rgba{static_cast<uint8_t>(x / 8), static_cast<uint8_t>(y / 8), 90, 255};
        },
        testing_support::JpegKind::Progressive, 85);
}

void decodeEachPass(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    setLogSink([](const std::string&) {});
    bool decoded = false;
    for (auto _ : state) {
        Image image;
        decoded = image.initWithImageData(bytes.data(), bytes.size(), kDownloadLimits);
        benchmark::DoNotOptimize(image.getData().data());
    }
    setLogSink(nullptr);
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["decoded"] = decoded ? 1 : 0;
}

void BM_DecodeProgressiveJpeg2048(benchmark::State& state) { decodeEachPass(state, progressivePicture()); }
BENCHMARK(BM_DecodeProgressiveJpeg2048)->Unit(benchmark::kMillisecond);

void BM_DecodeJpegWithARepeatedScan2048(benchmark::State& state) {
    decodeEachPass(state, testing_support::withLastScanRepeated(progressivePicture(), 2000));
}
BENCHMARK(BM_DecodeJpegWithARepeatedScan2048)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
