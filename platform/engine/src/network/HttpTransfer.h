#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/network/HttpRequest.h"

namespace engine {

// Performs transfers with libcurl on the HttpClient's worker thread, one at a time.
// It works only on plain copies: it never touches a Ref, whose counts belong to the main
// thread. Connections are kept between transfers.
class HttpTransfer {
public:
    // What to send, copied from an HttpRequest on the main thread.
    struct Order {
        HttpRequest::Method method = HttpRequest::Method::Get;
        std::string url;
        std::vector<char> body;
        std::vector<std::string> headers;

        static Order from(const HttpRequest& request);
    };

    struct Settings {
        double connectTimeoutSeconds = 30;
        // Limits the whole transfer.
        double readTimeoutSeconds = 60;
        // Empty: the TLS library's default trusted roots.
        std::string caBundlePath;
        // A larger answer fails instead of exhausting memory.
        std::size_t maxBodyBytes = 16u * 1024 * 1024;
    };

    struct Outcome {
        bool completed = false;
        int statusCode = -1;
        std::vector<char> body;
        std::string errorText;

        bool succeeded() const { return completed && statusCode == 200; }
    };

    // The transfer in progress stops soon after `abort` becomes true.
    explicit HttpTransfer(std::atomic<bool>& abort);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    Outcome perform(const Order& order, const Settings& settings);

    // Any thread: interrupts the wait of the transfer in progress, so it sees the abort
    // flag at once rather than at its next poll.
    void wake();

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::atomic<bool>& abort_;
};

}  // namespace engine
