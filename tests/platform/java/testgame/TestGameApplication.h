#pragma once

#include <string>

#include "StatusNode.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Application.h"

// The smallest app the host can run: a scene with a colour layer, a plain node and a
// status node that reports the lifecycle and the platform callbacks it received.
class TestGameApplication : public engine::Application {
public:
    static TestGameApplication* instance();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    void showStatus(const std::string& status);

private:
    engine::RefPtr<StatusNode> status_;
};
