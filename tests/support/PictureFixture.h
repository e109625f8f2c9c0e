#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/EngineFixture.h"
#include "support/PictureFiles.h"

namespace testing_support {

// The engine fixture (whose director reset also empties the texture, frame and animation
// caches) plus a temporary directory for pictures and lists and a record of the log lines.
class PictureFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex_);
            logLines_.push_back(line);
        });
    }

    void TearDown() override {
        EngineFixture::TearDown();
        engine::setLogSink(nullptr);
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
