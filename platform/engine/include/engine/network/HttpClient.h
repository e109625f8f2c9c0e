#pragma once

#include <cstddef>
#include <memory>
#include <string>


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
    // are never sent, and each is answered once with a failure (HttpResponse::isDropped),
    // queued behind the answers already in, never from inside this call. Answers not yet
    // handed over, those failures included, then wait until the worker finishes its next
    // transfer. The transfer in progress is not touched. With one request or none waiting,
    // nothing happens.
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
    class Impl;

    HttpClient();
    ~HttpClient();

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
