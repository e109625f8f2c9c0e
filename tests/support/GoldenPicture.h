#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/pictures/Image.h"
#include "engine/render/Picture.h"
#include "support/GoldenDump.h"

namespace testing_support {

// Pictures checked against golden PNGs kept in the source tree under
// tests/<area>/golden/<name>.png. Rasterisers may round an edge or a glyph's shading
// differently from one library release to the next, so a few pixels may stray a little; a
// picture that shows something else fails, and leaves what it drew in the test's working
// folder as <name>.actual.png. With UPDATE_GOLDEN=1 in the environment (as for golden
// dumps) the golden is written from the picture instead: look at it before committing.
struct PictureTolerance {
    int channel = 8;               // how far a channel may stray before its pixel counts as off
    double offPixelShare = 0.005;  // the share of pixels that may be off
};

class GoldenPicture {
public:
    static std::filesystem::path path(const std::string& area, const std::string& name) {
        return std::filesystem::path(TEST_SOURCE_DIR) / area / "golden" / (name + ".png");
    }

    static ::testing::AssertionResult matches(const engine::Picture& picture, const std::string& area,
                                              const std::string& name, PictureTolerance tolerance = {}) {
        const std::string golden = path(area, name).string();
        if (updating()) {
            if (!picture.writePng(golden)) return ::testing::AssertionFailure() << "cannot write the golden " << golden;
            std::cout << "golden written: " << golden << "\n";
            return ::testing::AssertionSuccess();
        }
        engine::RefPtr<engine::Image> expected(engine::Image::createWithFile(golden));
        if (!expected) {
            return ::testing::AssertionFailure()
                   << "no golden " << golden << "; run with " << GoldenDump::kUpdateSwitch << "=1 to write it";
        }
        if (expected->getWidth() != picture.getWidth() || expected->getHeight() != picture.getHeight()) {
            return ::testing::AssertionFailure() << "the golden is " << expected->getWidth() << "x"
                                                 << expected->getHeight() << ", the picture " << picture.getWidth()
                                                 << "x" << picture.getHeight();
        }
        std::size_t off = 0;
        int worst = 0;
        const std::vector<uint8_t>& want = expected->getData();
        const std::vector<uint8_t>& got = picture.getPixels();
        for (std::size_t i = 0; i + 3 < got.size(); i += 4) {
            int farthest = 0;
            for (std::size_t c = 0; c < 3; ++c)
                farthest = std::max(farthest, std::abs(int{want[i + c]} - int{got[i + c]}));
            worst = std::max(worst, farthest);
            if (farthest > tolerance.channel) ++off;
        }
        const auto allowed = static_cast<std::size_t>(tolerance.offPixelShare * static_cast<double>(got.size() / 4));
        if (off <= allowed) return ::testing::AssertionSuccess();
        const std::string drawn = std::filesystem::absolute(name + ".actual.png").string();
        picture.writePng(drawn);
        return ::testing::AssertionFailure() << off << " pixels differ from " << golden << " by more than "
                                             << tolerance.channel << " (at most " << allowed
                                             << " may; the largest difference is " << worst << "); drawn: " << drawn;
    }

private:
    static bool updating() {
        const char* value = std::getenv(GoldenDump::kUpdateSwitch);
        return value && std::string(value) == "1";
    }
};

}  // namespace testing_support
