/*
 * Runs http_server.py under python3 as a child process and turns the four ports it reports into
 * URLs for the tests. start() makes a temporary directory, launches the script on it and reads the
 * ready line; until that succeeds the ports are not usable. stop() ends the child before deleting
 * the directory it works in, and the destructor calls stop() as well.
 */
#include "LocalHttpsServer.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

namespace testing_support {

namespace {

std::string scriptPath() { return std::string(TEST_SOURCE_DIR) + "/platform/engine/network/http_server.py"; }

}  // namespace

LocalHttpsServer::~LocalHttpsServer() { stop(); }

bool LocalHttpsServer::start() {
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/http-test-XXXXXX";
    if (!mkdtemp(pattern)) {
        error_ = "no temporary directory";
        return false;
    }
    // Stored before the launch, so that stop() also removes the directory when a later step fails.
    directory_ = pattern;
    if (!child_.start({"python3", scriptPath(), directory_}, {})) {
        error_ = child_.errorText() + " (is openssl installed?)";
        return false;
    }
    const std::string& line = child_.readyLine();
    if (std::sscanf(line.c_str(), "READY %d %d %d %d", &trustedPort_, &untrustedPort_, &mismatchPort_,
                    &plainPort_) != 4) {
        error_ = "unexpected first line from the server: " + line;
        return false;
    }
    return true;
}

void LocalHttpsServer::stop() {
    // Closing its input ends it; a server that hangs anyway is killed.
    child_.stop();
    if (!directory_.empty()) {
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

void LocalHttpsServer::release(const std::string& key) { child_.sendLine("release " + key); }

}  // namespace testing_support
