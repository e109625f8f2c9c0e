/*
 * Reads a scenario line by line, splits each line into a command and its arguments, and carries it
 * out by injecting input, calling the application or stepping the director's main loop. Frames run
 * only in renderFrames, so what a command sets off is drawn by its own frames or by a later wait.
 * The first failure stops the scenario, and play puts the file and line before the reason that
 * fail stored. The background state, the last dump and the frame count carry over when one player
 * plays several scenarios.
 */
#include "ScenarioPlayer.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "core/PlatformCallbacks.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60;
// Ten minutes of frames, 36,000; a larger count fails the command.
constexpr long kMaxFramesPerCommand = 60L * 600;
constexpr double kMaxSleepSeconds = 30;
constexpr int kDragSteps = 10;

// Takes the word only if strtod used all of it and the result is finite: "12px", "nan" and "inf"
// are refused, "1e2" gives 100.
bool number(const std::string& word, double& value) {
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return !word.empty() && end && *end == '\0' && std::isfinite(value);
}

// The line after its first word, as written.
std::string restOf(const std::string& line, const std::string& command) {
    // Only blanks can stand before the command, so the first match is the command itself even if
    // the same word comes again later. Spaces inside the rest are kept, which the split arguments
    // would lose.
    std::size_t at = line.find(command) + command.size();
    std::size_t start = line.find_first_not_of(" \t", at);
    return start == std::string::npos ? std::string() : line.substr(start);
}

}  // namespace

bool ScenarioPlayer::play(std::istream& scenario, const std::string& name) {
    std::string line;
    int number = 0;
    while (std::getline(scenario, line)) {
        // Blank and comment lines count too, so the number in a failure matches the file.
        ++number;
        std::istringstream words(line);
        std::string command;
        if (!(words >> command) || command[0] == '#') continue;
        std::vector<std::string> args;
        for (std::string word; words >> word;) args.push_back(word);
        if (command == "quit") return true;
        if (!run(command, args, restOf(line, command))) {
            failure_ = name + ":" + std::to_string(number) + ": " + line + ": " + failure_;
            return false;
        }
    }
    return true;
}

bool ScenarioPlayer::run(const std::string& command, const std::vector<std::string>& args,
                         const std::string& rest) {
    // Runs parallel to args, so values[i] belongs to args[i]. The arguments of expect and fire are
    // words and get zeros here; elsewhere a word that is not a number fails the command before its
    // own checks.
    std::vector<double> values;
    for (const std::string& arg : args) {
        double value = 0;
        if (command != "expect" && command != "fire" && !number(arg, value)) return fail("not a number: " + arg);
        values.push_back(value);
    }
    auto arity = [&](std::size_t low, std::size_t high) { return args.size() >= low && args.size() <= high; };
    // Rounds to whole frames, with -1 for a count out of range: waits 0.51 asks for 30.6 frames
    // and gets 31.
    auto frameCount = [&](double frames) {
        return frames >= 0 && frames <= kMaxFramesPerCommand ? static_cast<long>(std::lround(frames)) : -1L;
    };
    if (command == "wait" || command == "waits") {
        if (!arity(0, 1)) return fail("takes one count");
        // The empty case comes first because values[0] does not exist then; both commands run one
        // frame without a count. Seconds become frames, so waits 2.5 runs 150.
        long count = frameCount(args.empty() ? 1 : command == "waits" ? values[0] * 60 : values[0]);
        if (count < 0) return fail("too many or negative frames");
        renderFrames(count);
        return true;
    }
    if (command == "sleep") {
        if (!arity(1, 1) || values[0] < 0 || values[0] > kMaxSleepSeconds) return fail("sleeps 0 to 30 s");
        std::this_thread::sleep_for(std::chrono::duration<double>(values[0]));
        return true;
    }
    if (command == "touch") {
        if (!arity(2, 2)) return fail("touch X Y");
        // The arguments are checked even in the background, but no touch is injected, as
        // renderFrames would run no frame after it.
        if (inBackground_) return true;
        const float x = static_cast<float>(values[0]), y = static_cast<float>(values[1]);
        engine::injectTouchBegan(0, x, y);
        renderFrames(1);
        engine::injectTouchEnded(0, x, y);
        renderFrames(1);
        return true;
    }
    if (command == "drag") {
        if (!arity(4, 5)) return fail("drag X1 Y1 X2 Y2 [STEPS]");
        const int steps = args.size() == 5 ? static_cast<int>(values[4]) : kDragSteps;
        if (steps < 1 || steps > kMaxFramesPerCommand) return fail("steps out of range");
        if (inBackground_) return true;
        const float x1 = static_cast<float>(values[0]), y1 = static_cast<float>(values[1]);
        const float x2 = static_cast<float>(values[2]), y2 = static_cast<float>(values[3]);
        engine::injectTouchBegan(0, x1, y1);
        renderFrames(1);
        for (int i = 1; i <= steps; ++i) {
            // Ends at exactly 1, so the last move reaches the end point before the release there.
            // From x 100 to 200 in 10 steps the moves go to 110, 120 and on to 200; with press and
            // release that makes 12 frames.
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            engine::injectTouchMoved(0, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
            renderFrames(1);
        }
        engine::injectTouchEnded(0, x2, y2);
        renderFrames(1);
        return true;
    }
    if (command == "back") {
        if (!arity(0, 0)) return fail("takes nothing");
        if (inBackground_) return true;
        engine::injectBackKey();
        renderFrames(1);
        return true;
    }
    if (command == "pause" || command == "resume") {
        if (!arity(0, 0)) return fail("takes nothing");
        const bool pausing = command == "pause";
        if (inBackground_ == pausing) return true;
        inBackground_ = pausing;
        engine::Application* app = engine::Application::getInstance();
        if (!app) return fail("no application");
        if (pausing) {
            app->applicationDidEnterBackground();
        } else {
            app->applicationWillEnterForeground();
        }
        return true;
    }
    if (command == "dump") {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        // Later frames do not alter this text; expect searches it until the next dump. Without a
        // running scene it is empty but still counts as a dump.
        lastDump_ = scene ? scene->dump() : std::string();
        dumped_ = true;
        return true;
    }
    if (command == "expect") {
        if (!dumped_) return fail("expect before any dump");
        if (lastDump_.find(rest) == std::string::npos) return fail("the last dump does not contain it:\n" + lastDump_);
        return true;
    }
    if (command == "fire") {
        if (!arity(1, 1)) return fail("fire NAME: only the reports that carry nothing");
        return fireReport(args[0]);
    }
    // The Java side's call log is the Java host's to print; nothing to play here.
    if (command == "calls") return true;
    return fail("needs the Java host");
}

// The Java side's reports that carry nothing, by the names of their native methods. Here
// nothing answers the game's calls to the Java side: a scenario fires what the device
// would report.
bool ScenarioPlayer::fireReport(const std::string& name) {
    static const struct {
        const char* name;
        void (*report)();
    } kReports[] = {
        {"facebookDidLoginFailed", PlatformCallbacks::facebookDidLoginFailed},
        {"facebookDidLogoutSuccess", PlatformCallbacks::facebookDidLogoutSuccess},
        {"inAppPurchaseDidSuccess", PlatformCallbacks::inAppPurchaseDidSuccess},
        {"inAppPurchaseDidFail", PlatformCallbacks::inAppPurchaseDidFail},
        {"androidInAppBillingFailedSetup", PlatformCallbacks::androidInAppBillingFailedSetup},
        {"postToFacebookWallDidSuccess", PlatformCallbacks::postToFacebookWallDidSuccess},
        {"postToFacebookWallDidFail", PlatformCallbacks::postToFacebookWallDidFail},
        {"postToFacebookWallDidCancel", PlatformCallbacks::postToFacebookWallDidCancel},
    };
    for (const auto& report : kReports) {
        if (name == report.name) {
            // Runs within this call, in the background too, and no frame follows; a scenario adds
            // a wait to let frames run after it.
            report.report();
            return true;
        }
    }
    return fail("no such report without arguments");
}

void ScenarioPlayer::renderFrames(long count) {
    // In the background no frame runs and none is counted, so a wait there passes at once.
    if (inBackground_) return;
    for (long i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(kFrame);
    frames_ += count;
}

bool ScenarioPlayer::fail(const std::string& why) {
    failure_ = why;
    return false;
}
