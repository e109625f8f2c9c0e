#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace testing_support {

// The first line a child process writes to `fd`, waiting at most `limit`. Empty, with
// `error` set, when the child says nothing in time or ends first.
inline std::string readFirstLine(int fd, std::chrono::milliseconds limit, std::string& error) {
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd watch{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&watch, 1, static_cast<int>(left.count())) <= 0) {
            error = "did not report ready";
            return {};
        }
        char buffer[512];
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            error = "ended before it was ready";
            return {};
        }
        line.append(buffer, static_cast<std::size_t>(got));
    }
    return line;
}

// Waits for the child to end by itself for at most `limit`, then kills it.
inline void awaitExit(pid_t pid, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace testing_support

#include <spawn.h>

#include <cstring>
#include <vector>

extern char** environ;

namespace testing_support {

// A local test server run as a child process (a Python script): started with its
// arguments and extra environment entries, it must write one ready line on its standard
// output within a bounded time. Stopping closes its input and output, asks it to end and
// kills it when it does not.
class ChildServer {
public:
    ChildServer() = default;
    ~ChildServer() { stop(); }
    ChildServer(const ChildServer&) = delete;
    ChildServer& operator=(const ChildServer&) = delete;

    // `environment` entries are NAME=value; each replaces an inherited entry of that name.
    // Secrets go there rather than on the command line, which others can read.
    bool start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
        // The server's end of a pipe may close first; that must fail a write, not kill us.
        signal(SIGPIPE, SIG_IGN);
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
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);

        std::vector<std::string> argumentCopies = arguments;
        std::vector<char*> argv;
        for (std::string& argument : argumentCopies) argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> entries = mergedEnvironment(environment);
        std::vector<char*> envp;
        for (std::string& entry : entries) envp.push_back(entry.data());
        envp.push_back(nullptr);

        int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        toServer_ = input[1];
        fromServer_ = output[0];
        if (spawned != 0) {
            pid_ = -1;
            error_ = arguments.front() + " could not be started";
            return false;
        }
        std::string failure;
        readyLine_ = readFirstLine(fromServer_, kStartLimit, failure);
        if (readyLine_.empty()) {
            error_ = "the server " + failure;
            return false;
        }
        return true;
    }

    void stop() {
        if (toServer_ >= 0) close(toServer_);
        if (fromServer_ >= 0) close(fromServer_);
        toServer_ = fromServer_ = -1;
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            awaitExit(pid_, kExitLimit);
            pid_ = -1;
        }
    }

    // A line for the server's standard input.
    void sendLine(const std::string& line) {
        std::string text = line + "\n";
        if (toServer_ >= 0) (void)!write(toServer_, text.data(), text.size());
    }

    const std::string& readyLine() const { return readyLine_; }
    const std::string& errorText() const { return error_; }

private:
    static constexpr std::chrono::milliseconds kStartLimit{30000};
    static constexpr std::chrono::milliseconds kExitLimit{5000};

    static std::vector<std::string> mergedEnvironment(const std::vector<std::string>& overrides) {
        std::vector<std::string> entries;
        for (char** entry = environ; *entry; ++entry) {
            bool replaced = false;
            for (const std::string& override : overrides) {
                std::size_t nameEnd = override.find('=') + 1;
                if (std::strncmp(*entry, override.c_str(), nameEnd) == 0) replaced = true;
            }
            if (!replaced) entries.emplace_back(*entry);
        }
        entries.insert(entries.end(), overrides.begin(), overrides.end());
        return entries;
    }

    pid_t pid_ = -1;
    int toServer_ = -1;
    int fromServer_ = -1;
    std::string readyLine_;
    std::string error_;
};

}  // namespace testing_support
