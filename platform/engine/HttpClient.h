#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/HttpTransfer.h"

namespace engine {

class HttpRequest;
class HttpResponse;

// The process's one HTTP client. Requests are transferred in the order they were sent,
// one at a time, on a worker thread; each answer is handed to its request's callback on
// the main thread, during a pass of the main loop that is not paused.
//
// Delivery: the worker puts each finished transfer in a queue of its own and asks the
// director to run a drain of that queue on the main thread (Director::runOnMainThread).
// Those tasks run only in passes that are not paused, like scheduled callbacks, so a
// paused director holds every answer back. After the callback returns the client
// releases the response, which may drop the last reference to the request and its target.
//
// Everything but the time-out and certificate setters belongs to the main thread: the
// client retains and releases the requests there, and the worker only ever sees copies.
class HttpClient {
public:
    static HttpClient* getInstance();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues the request (the client keeps a reference until the answer has been handled
    // or the request is dropped). Starts the worker if it is not running.
    void send(HttpRequest* request);

    // Each setting applies to every transfer that starts after it, until changed.
    // Time-outs in seconds; zero or less leaves it to libcurl (300 s for connecting, no
    // limit for the whole transfer).
    void setTimeoutForConnect(double seconds);
    double getTimeoutForConnect() const;
    // Limits the whole transfer, connection included; 60 s unless set.
    void setTimeoutForRead(double seconds);
    double getTimeoutForRead() const;
    // The file of trusted root certificates; empty uses the TLS library's default. Unless
    // set, the build setting CA_BUNDLE_PATH (also after reset()). The
    // certificate chain and the host name are verified on every transfer, whatever is set.
    void setCABundlePath(std::string path);
    std::string getCABundlePath() const;
    // An answer longer than this fails rather than filling memory.
    void setMaxResponseBytes(std::size_t bytes);

    // With more than one request waiting, keeps only the most recently sent one: the others
    // are released and never answered. Answers not yet handed over then wait until the
    // worker finishes its next transfer. The transfer in progress is not touched. With one
    // request or none waiting, nothing happens.
    void dropAllButNewestWaiting();

    // Waiting + in transfer + answered but not yet handed over.
    std::size_t getPendingCount() const;
    std::size_t getWaitingCount() const;
    std::size_t getUndeliveredCount() const;
    bool isDeliveryHeldBack() const;

    // Aborts the transfer in progress, releases every request not yet answered without
    // answering it, and joins the worker. A later send starts a new worker.
    void shutdown();
    // shutdown() and back to the default settings; Director::reset() calls it.
    void reset();

private:
    struct Job {
        HttpRequest* request = nullptr;
        HttpTransfer::Order order;
    };
    struct Finished {
        HttpRequest* request = nullptr;
        HttpTransfer::Outcome outcome;
    };

    HttpClient();
    ~HttpClient();

    void startWorkerIfNeeded();
    void workerLoop();
    bool takeNextJob(Job& job, HttpTransfer::Settings& settings);
    bool finishJob(HttpRequest* request, HttpTransfer::Outcome outcome);
    void deliverFinished();
    void deliver(Finished& finished);

    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::deque<Job> waiting_;
    HttpRequest* inTransfer_ = nullptr;
    std::deque<Finished> finished_;
    bool deliveryHeldBack_ = false;
    bool stopping_ = false;
    HttpTransfer::Settings settings_;

    std::atomic<bool> abort_{false};
    std::unique_ptr<HttpTransfer> transfer_;
    std::thread worker_;
};

}  // namespace engine
