#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/pictures/Image.h"
#include "engine/render/Picture.h"

namespace testing_support {

// Golden pictures: a drawn picture against a PNG committed under render/golden/. Rasterisers
// may round an edge or a glyph's shading differently from one library release to the next,
// so a few pixels may stray a little; a picture that shows something else fails.
//
// With UPDATE_GOLDEN_PICTURES=1 in the environment the goldens are written instead (look at
// them before committing). A failing comparison leaves the drawn picture beside the test's
// working folder as <name>.actual.png.
struct GoldenTolerance {
    int channel = 8;               // how far a channel may stray before its pixel counts as off
    double offPixelShare = 0.005;  // the share of pixels that may be off
};

inline std::string goldenPath(const std::string& name) {
    return std::string(TEST_SOURCE_DIR) + "/platform/engine/render/golden/" + name + ".png";
}

inline ::testing::AssertionResult matchesGolden(const engine::Picture& picture, const std::string& name,
                                                GoldenTolerance tolerance = {}) {
    const std::string path = goldenPath(name);
    const char* update = std::getenv("UPDATE_GOLDEN_PICTURES");
    if (update && std::string(update) == "1") {
        if (!picture.writePng(path)) return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess() << "wrote " << path;
    }
    engine::RefPtr<engine::Image> golden(engine::Image::createWithFile(path));
    if (!golden) return ::testing::AssertionFailure() << "no golden picture " << path;
    if (golden->getWidth() != picture.getWidth() || golden->getHeight() != picture.getHeight())
        return ::testing::AssertionFailure() << "the golden is " << golden->getWidth() << "x" << golden->getHeight()
                                             << ", the picture " << picture.getWidth() << "x"
                                             << picture.getHeight();
    const std::vector<uint8_t>& expected = golden->getData();
    const std::vector<uint8_t>& actual = picture.getPixels();
    std::size_t off = 0;
    int worst = 0;
    for (std::size_t i = 0; i + 3 < actual.size(); i += 4) {
        int farthest = 0;
        for (std::size_t c = 0; c < 3; ++c)
            farthest = std::max(farthest, std::abs(int{expected[i + c]} - int{actual[i + c]}));
        worst = std::max(worst, farthest);
        if (farthest > tolerance.channel) ++off;
    }
    const std::size_t allowed =
        static_cast<std::size_t>(tolerance.offPixelShare * static_cast<double>(actual.size() / 4));
    if (off <= allowed) return ::testing::AssertionSuccess();
    const std::string actualPath = std::filesystem::absolute(name + ".actual.png").string();
    picture.writePng(actualPath);
    return ::testing::AssertionFailure() << off << " pixels differ from " << path << " by more than "
                                         << tolerance.channel << " (at most " << allowed
                                         << " may; the largest difference is " << worst << "); drawn: "
                                         << actualPath;
}

}  // namespace testing_support
