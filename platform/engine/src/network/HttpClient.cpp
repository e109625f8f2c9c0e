#include "engine/network/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/Director.h"
#include "network/HttpTransfer.h"

namespace engine {

namespace {

void releaseAll(const std::vector<HttpRequest*>& requests) {
    for (HttpRequest* request : requests) request->release();
}

// The build names the roots to trust, so that a desktop build reaches the local stand-in
// server with its test authority without any set-up at run time.
HttpTransfer::Settings defaultSettings() {
    HttpTransfer::Settings settings;
    settings.caBundlePath = build_settings::kCaBundlePath;
    return settings;
}

}  // namespace

class HttpClient::Impl {
public:
    explicit Impl(HttpClient* owner);
    ~Impl();

    void send(HttpRequest* request);
    void setTimeoutForConnect(double seconds);
    double getTimeoutForConnect() const;
    void setTimeoutForRead(double seconds);
    double getTimeoutForRead() const;
    void setCABundlePath(std::string path);
    std::string getCABundlePath() const;
    void setMaxResponseBytes(std::size_t bytes);
    void dropAllButNewestWaiting();
    std::size_t getPendingCount() const;
    std::size_t getWaitingCount() const;
    std::size_t getUndeliveredCount() const;
    bool isDeliveryHeldBack() const;
    void shutdown();
    void reset();

private:
    struct Job {
        HttpRequest* request = nullptr;
        HttpTransfer::Order order;
    };
    struct Finished {
        HttpRequest* request = nullptr;
        HttpTransfer::Outcome outcome;
        bool dropped = false;
    };

    void startWorkerIfNeeded();
    void workerLoop();
    bool takeNextJob(Job& job, HttpTransfer::Settings& settings);
    bool finishJob(HttpRequest* request, HttpTransfer::Outcome outcome);
    void deliverFinished();
    void deliver(Finished& finished);

    // Guards the members from here down to the settings. It must not be held while a request is
    // released or a callback runs, since either may call back into the client and lock it again.
    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::deque<Job> waiting_;
    HttpRequest* inTransfer_ = nullptr;
    std::deque<Finished> finished_;
    // While set, finished answers stay queued. dropAllButNewestWaiting() sets it; the next
    // finished job or a shutdown clears it.
    bool deliveryHeldBack_ = false;
    bool stopping_ = false;
    HttpTransfer::Settings settings_;

    // Atomic because the running transfer polls it without taking the mutex.
    std::atomic<bool> abort_{false};
    std::unique_ptr<HttpTransfer> transfer_;
    std::thread worker_;

    // Not owned; it is passed to callbacks as the client that answered.
    HttpClient* owner_;
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>(this)) {}

HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest* request) { impl_->send(request); }
void HttpClient::setTimeoutForConnect(double seconds) { impl_->setTimeoutForConnect(seconds); }
double HttpClient::getTimeoutForConnect() const { return impl_->getTimeoutForConnect(); }
void HttpClient::setTimeoutForRead(double seconds) { impl_->setTimeoutForRead(seconds); }
double HttpClient::getTimeoutForRead() const { return impl_->getTimeoutForRead(); }
void HttpClient::setCABundlePath(std::string path) { impl_->setCABundlePath(std::move(path)); }
std::string HttpClient::getCABundlePath() const { return impl_->getCABundlePath(); }
void HttpClient::setMaxResponseBytes(std::size_t bytes) { impl_->setMaxResponseBytes(bytes); }
void HttpClient::dropAllButNewestWaiting() { impl_->dropAllButNewestWaiting(); }
std::size_t HttpClient::getPendingCount() const { return impl_->getPendingCount(); }
std::size_t HttpClient::getWaitingCount() const { return impl_->getWaitingCount(); }
std::size_t HttpClient::getUndeliveredCount() const { return impl_->getUndeliveredCount(); }
bool HttpClient::isDeliveryHeldBack() const { return impl_->isDeliveryHeldBack(); }
void HttpClient::shutdown() { impl_->shutdown(); }
void HttpClient::reset() { impl_->reset(); }

// Built on first use and destroyed at program exit, which is when the worker is finally joined.
HttpClient* HttpClient::getInstance() {
    static HttpClient client;
    return &client;
}

HttpClient::Impl::Impl(HttpClient* owner) : settings_(defaultSettings()), owner_(owner) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // The director is built first, so it outlives the client at exit: the worker can
    // still hand work to it while the destructor shuts down.
    Director::getInstance()->addResetHook([this] { reset(); });
}

HttpClient::Impl::~Impl() {
    // A destructor run by a release may send again and so start a new worker.
    shutdown();
    while (worker_.joinable()) shutdown();
    // Must come after the last worker has been joined, because libcurl's global cleanup may not
    // run while another thread still uses the library.
    curl_global_cleanup();
}

void HttpClient::Impl::send(HttpRequest* request) {
    if (!request) return;
    request->retain();
    // The copy is made on the caller's thread, so changing the request after send() does not
    // affect the transfer, and the worker never reads the request's own fields.
    Job job{request, HttpTransfer::Order::from(*request)};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back(std::move(job));
    }
    startWorkerIfNeeded();
    workAvailable_.notify_one();
}

void HttpClient::Impl::setTimeoutForConnect(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_.connectTimeoutSeconds = seconds;
}

double HttpClient::Impl::getTimeoutForConnect() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_.connectTimeoutSeconds;
}

void HttpClient::Impl::setTimeoutForRead(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_.readTimeoutSeconds = seconds;
}

double HttpClient::Impl::getTimeoutForRead() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_.readTimeoutSeconds;
}

void HttpClient::Impl::setCABundlePath(std::string path) {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_.caBundlePath = std::move(path);
}

std::string HttpClient::Impl::getCABundlePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_.caBundlePath;
}

void HttpClient::Impl::setMaxResponseBytes(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_.maxBodyBytes = bytes;
}

void HttpClient::Impl::dropAllButNewestWaiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_.size() <= 1) return;
    // A dropped request is told so, like any failed transfer, with the answers: whoever
    // waits on it is released, and nobody is called back inside the trim.
    while (waiting_.size() > 1) {
        Finished dropped;
        dropped.request = waiting_.front().request;
        dropped.outcome.errorText = "dropped from the waiting queue";
        dropped.dropped = true;
        finished_.push_back(std::move(dropped));
        waiting_.pop_front();
    }
    deliveryHeldBack_ = true;
}

// Counts each request from send() until its answer is taken for delivery: two waiting, one in
// transfer and one finished make 4.
std::size_t HttpClient::Impl::getPendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_.size() + (inTransfer_ ? 1 : 0) + finished_.size();
}

std::size_t HttpClient::Impl::getWaitingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_.size();
}

std::size_t HttpClient::Impl::getUndeliveredCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_.size();
}

bool HttpClient::Impl::isDeliveryHeldBack() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return deliveryHeldBack_;
}

// Safe to call without a worker: it then only clears the queues. Dropped requests get no callback.
// Drains already posted to the main thread find the finished queue empty and return.
void HttpClient::Impl::shutdown() {
    if (worker_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the lock, so the worker cannot miss it between testing its wait condition
            // and going to sleep.
            stopping_ = true;
        }
        // Raised before the wake-up, so that a transfer roused from its poll sees the flag and
        // ends. The notify covers the other case, a worker waiting for a job.
        abort_.store(true);
        workAvailable_.notify_all();
        transfer_->wake();
        worker_.join();
    }
    // Only after the join, since the worker uses the transfer until its loop ends.
    transfer_.reset();

    std::vector<HttpRequest*> unanswered;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Job& job : waiting_) unanswered.push_back(job.request);
        if (inTransfer_) unanswered.push_back(inTransfer_);
        for (Finished& finished : finished_) unanswered.push_back(finished.request);
        waiting_.clear();
        // Still set if the worker was stopped in mid-transfer, because finishJob() leaves the slot
        // alone in that case.
        inTransfer_ = nullptr;
        finished_.clear();
        deliveryHeldBack_ = false;
        // Both stop flags are lowered again, or a worker started by a later send() would quit at
        // once.
        stopping_ = false;
    }
    abort_.store(false);
    // Comes last, when the client is back in its idle state, because a destructor run here may
    // call send() and start a new worker.
    releaseAll(unanswered);
}

// Settings are restored after the worker has gone, so no transfer sees a mixture of old and new
// ones.
void HttpClient::Impl::reset() {
    shutdown();
    std::lock_guard<std::mutex> lock(mutex_);
    settings_ = defaultSettings();
}

void HttpClient::Impl::startWorkerIfNeeded() {
    if (worker_.joinable()) return;
    // Created before the thread, because the worker uses it without checking and shutdown() wakes
    // it whenever the thread is joinable.
    transfer_ = std::make_unique<HttpTransfer>(abort_);
    worker_ = std::thread([this] { workerLoop(); });
}

void HttpClient::Impl::workerLoop() {
    Job job;
    HttpTransfer::Settings settings;
    while (takeNextJob(job, settings)) {
        HttpTransfer::Outcome outcome = transfer_->perform(job.order, settings);
        // False means a shutdown is under way; the outcome is discarded and no drain is posted.
        if (!finishJob(job.request, std::move(outcome))) return;
        // A spare drain finds nothing to do, so one per answer is harmless.
        Director::getInstance()->runOnMainThread([this] { deliverFinished(); });
    }
}

// Blocks until there is a job or a stop. The stop is tested first, so jobs still queued are not
// started during a shutdown.
bool HttpClient::Impl::takeNextJob(Job& job, HttpTransfer::Settings& settings) {
    std::unique_lock<std::mutex> lock(mutex_);
    workAvailable_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return false;
    job = std::move(waiting_.front());
    waiting_.pop_front();
    inTransfer_ = job.request;
    // Read now, so a setting changed while this waited still applies to it.
    settings = settings_;
    return true;
}

// Moves the request from the transfer slot to the finished queue under one lock, so
// getPendingCount() never misses it or counts it twice. Ending the hold here lets the drain posted
// next deliver the older answers too, in order.
bool HttpClient::Impl::finishJob(HttpRequest* request, HttpTransfer::Outcome outcome) {
    std::lock_guard<std::mutex> lock(mutex_);
    // When stopping, shutdown() releases the request that was in transfer.
    if (stopping_) return false;
    inTransfer_ = nullptr;
    finished_.push_back(Finished{request, std::move(outcome)});
    deliveryHeldBack_ = false;
    return true;
}

void HttpClient::Impl::deliverFinished() {
    // Only what is there now: answers arriving meanwhile come with their own drain, so a
    // callback that keeps sending cannot hold this pass forever.
    std::size_t budget = getUndeliveredCount();
    for (; budget > 0; --budget) {
        Finished finished;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Looked at before every answer: a callback may trim the queue or reset.
            if (deliveryHeldBack_ || finished_.empty()) return;
            finished = std::move(finished_.front());
            finished_.pop_front();
        }
        // Called without the lock and with the entry already out of the queue, so a callback may
        // send, trim or reset without this answer being released twice.
        deliver(finished);
    }
}

void HttpClient::Impl::deliver(Finished& finished) {
    // The response takes over the reference the client held since send().
    auto* response = new HttpResponse(finished.request);
    finished.request->release();
    response->setSucceeded(finished.outcome.succeeded());
    response->setStatusCode(finished.outcome.statusCode);
    response->setBody(std::move(finished.outcome.body));
    response->setErrorText(std::move(finished.outcome.errorText));
    response->setDropped(finished.dropped);
    response->getRequest()->deliver(owner_, response);
    response->release();
}

}  // namespace engine
