#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/AnimationCache.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/PictureFiles.h"

namespace testing_support {

// The engine fixture plus a temporary directory for pictures and lists, a record of the log
// lines, and empty texture, frame and animation caches before and after each test.
class PictureFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        clearCaches();
        engine::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex_);
            logLines_.push_back(line);
        });
    }

    void TearDown() override {
        clearCaches();
        EngineFixture::TearDown();
        engine::setLogSink(nullptr);
    }

    static void clearCaches() {
        engine::TextureCache::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::AnimationCache::getInstance()->removeAllAnimations();
    }

    std::vector<std::string> logLines() {
        std::lock_guard<std::mutex> lock(logMutex_);
        return logLines_;
    }
    void clearLog() {
        std::lock_guard<std::mutex> lock(logMutex_);
        logLines_.clear();
    }

    // A picture file of one colour.
    std::string pngFile(const std::string& name, int width, int height, Rgba colour = {255, 255, 255, 255}) {
        return dir.write(name, pngBytes(width, height, PngKind::Rgba, solid(colour)));
    }

    TempDir dir;

private:
    std::mutex logMutex_;
    std::vector<std::string> logLines_;
};

}  // namespace testing_support
