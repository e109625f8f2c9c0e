/*
 * Runs a Python web server as a child process for tests. start() makes a temporary directory,
 * spawns the script with pipes on its standard input and output, and waits for one line naming
 * four ports. The URL helpers build on those ports, so they are of use only after start() returned
 * true. release() sends a command down the input pipe, and stop() closes the pipes, waits for the
 * child and deletes the directory.
 */
#include "LocalHttpsServer.h"

#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "support/ChildProcess.h"

extern char** environ;

namespace testing_support {

namespace {

constexpr int kStartLimitMilliseconds = 30000;
constexpr auto kExitLimit = std::chrono::milliseconds(5000);

std::string scriptPath() { return std::string(TEST_SOURCE_DIR) + "/platform/engine/http_server.py"; }

}  // namespace

LocalHttpsServer::~LocalHttpsServer() { stop(); }

bool LocalHttpsServer::start() {
    // The server's end of a pipe may close first; that must fail a write, not kill us.
    signal(SIGPIPE, SIG_IGN);
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/http-test-XXXXXX";
    if (!mkdtemp(pattern)) {
        error_ = "no temporary directory";
        return false;
    }
    directory_ = pattern;

    int input[2];
    int output[2];
    if (pipe(input) != 0 || pipe(output) != 0) {
        error_ = "no pipes";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // If the child kept this write end of its own input, closing ours in stop() would never give
    // it end of file.
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::string script = scriptPath();
    std::vector<char*> argv{const_cast<char*>("python3"), script.data(), directory_.data(), nullptr};
    int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    // With this end still open here, a child that died early would not show as end of file on the
    // read side.
    close(output[1]);
    toServer_ = input[1];
    fromServer_ = output[0];
    if (spawned != 0) {
        // A failed spawn leaves no valid process id, and -1 keeps stop() from waiting for one.
        pid_ = -1;
        error_ = "python3 could not be started";
        return false;
    }
    return readReadyLine();
}

bool LocalHttpsServer::readReadyLine() {
    std::string failure;
    std::string line =
        testing_support::readFirstLine(fromServer_, std::chrono::milliseconds(kStartLimitMilliseconds), failure);
    if (line.empty()) {
        error_ = "the server " + failure + " (is openssl installed?)";
        return false;
    }
    // sscanf returns how many numbers it stored, so a line with fewer than four ports is refused.
    if (std::sscanf(line.c_str(), "READY %d %d %d %d", &trustedPort_, &untrustedPort_, &mismatchPort_,
                    &plainPort_) != 4) {
        error_ = "unexpected first line from the server: " + line;
        return false;
    }
    return true;
}

// May run more than once, as each handle is reset after use. The destructor relies on this after
// an explicit stop.
void LocalHttpsServer::stop() {
    if (toServer_ >= 0) close(toServer_);
    if (fromServer_ >= 0) close(fromServer_);
    toServer_ = fromServer_ = -1;
    if (pid_ > 0) {
        // Closing its input ends it; a server that hangs anyway is killed.
        testing_support::awaitExit(pid_, kExitLimit);
        pid_ = -1;
    }
    if (!directory_.empty()) {
        // With an error code remove_all reports a failure there and does not throw, which matters
        // inside the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
        directory_.clear();
    }
}

std::string LocalHttpsServer::urlWithHost(const std::string& host, const std::string& path) const {
    return "https://" + host + ":" + std::to_string(trustedPort_) + path;
}

std::string LocalHttpsServer::plainUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(plainPort_) + path;
}

std::string LocalHttpsServer::urlOn(int port, const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port) + path;
}

// The newline ends the command. As SIGPIPE is ignored, writing to a server that has ended just
// fails.
void LocalHttpsServer::release(const std::string& key) {
    std::string line = "release " + key + "\n";
    if (toServer_ >= 0) (void)!write(toServer_, line.data(), line.size());
}

}  // namespace testing_support
