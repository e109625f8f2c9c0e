#pragma once

#include <istream>
#include <string>
#include <vector>

// Plays the desktop host's scenarios (tools/scenarios/) in this process, without the JVM:
// the same commands on the same entry points, frames of a fixed 1/60 s, touches in frame
// pixels (origin top left). Nothing answers the game's calls to the Java side: a scenario
// fires the device's reports itself (`fire NAME`, the reports that carry nothing). The
// commands that need the Java host (device settings, reports with values, pictures, the
// call log's checks) fail; `calls` is passed over.
class ScenarioPlayer {
public:
    // Plays one scenario to its end or its `quit`; false with failure() set at the first
    // command that fails or that cannot be played.
    bool play(std::istream& scenario, const std::string& name);

    const std::string& failure() const { return failure_; }
    long frames() const { return frames_; }

private:
    bool run(const std::string& command, const std::vector<std::string>& args, const std::string& rest);
    bool fireReport(const std::string& name);
    void renderFrames(long count);
    bool fail(const std::string& why);

    std::string lastDump_;
    bool dumped_ = false;
    bool inBackground_ = false;
    long frames_ = 0;
    std::string failure_;
};
