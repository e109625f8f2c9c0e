#pragma once

#include <string>

#include "support/ChildProcess.h"

namespace testing_support {

// The local HTTPS server of http_server.py, run as a child process for one test program.
// It makes its own certificate authority in a fresh temporary directory.
class LocalHttpsServer {
public:
    LocalHttpsServer() = default;
    ~LocalHttpsServer();
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    // Starts the server and waits (bounded) for it to report its ports; false with
    // errorText() set when it does not come up.
    bool start();
    void stop();
    const std::string& errorText() const { return error_; }

    // The file holding the test authority's certificate.
    std::string caBundlePath() const { return directory_ + "/ca.pem"; }
    // Addresses on the port with a trusted certificate for localhost and 127.0.0.1.
    std::string url(const std::string& path) const { return urlOn(trustedPort_, path); }
    std::string urlWithHost(const std::string& host, const std::string& path) const;
    // A self-signed certificate the client does not trust.
    std::string untrustedUrl(const std::string& path) const { return urlOn(untrustedPort_, path); }
    // A trusted certificate issued for another host name.
    std::string mismatchedUrl(const std::string& path) const { return urlOn(mismatchPort_, path); }
    // The same paths over plain HTTP.
    std::string plainUrl(const std::string& path) const;

    // Lets the server answer its pending /hold?key=<key> requests.
    void release(const std::string& key);

private:
    std::string urlOn(int port, const std::string& path) const;

    ChildServer child_;
    std::string directory_;
    std::string error_;
    int trustedPort_ = 0;
    int untrustedPort_ = 0;
    int mismatchPort_ = 0;
    int plainPort_ = 0;
};

}  // namespace testing_support
