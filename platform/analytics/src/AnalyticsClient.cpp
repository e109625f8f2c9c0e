/*
 * Turns each setting, session start and event into an AnalyticsRecord and passes it to record(),
 * which writes it to the log file, if one is open, and adds it to the bounded history. One mutex
 * guards the history, the file and the session flag.
 */
#include "analytics/AnalyticsClient.h"

namespace analytics {

namespace {
const char* onOff(bool on) { return on ? "on" : "off"; }
}  // namespace

AnalyticsClient& AnalyticsClient::shared() {
    static AnalyticsClient client;
    return client;
}

void AnalyticsClient::setAppVersion(const std::string& version) { record({"setAppVersion", version, {}}); }

void AnalyticsClient::setDebugLogEnabled(bool enabled) { record({"setDebugLogEnabled", onOff(enabled), {}}); }

void AnalyticsClient::setSessionContinueSeconds(int seconds) {
    record({"setSessionContinueSeconds", std::to_string(seconds), {}});
}

void AnalyticsClient::setSecureTransportEnabled(bool enabled) {
    record({"setSecureTransportEnabled", onOff(enabled), {}});
}

// The inner block gives up the lock before record() takes it again; std::mutex is not recursive,
// so holding it across the call would deadlock.
void AnalyticsClient::startSession(const std::string& applicationKey) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sessionStarted_ = true;
    }
    record({"startSession", maskKey(applicationKey), {}});
}

void AnalyticsClient::logEvent(const std::string& name, const EventParams& params, bool timed) {
    record({timed ? "logTimedEvent" : "logEvent", name, params});
}

void AnalyticsClient::endTimedEvent(const std::string& name, const EventParams& params) {
    record({"endTimedEvent", name, params});
}

bool AnalyticsClient::isSessionStarted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sessionStarted_;
}

std::vector<AnalyticsRecord> AnalyticsClient::history() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {history_.begin(), history_.end()};
}

void AnalyticsClient::clearHistory() {
    std::lock_guard<std::mutex> lock(mutex_);
    history_.clear();
}

void AnalyticsClient::setLogFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (logFile_.is_open()) logFile_.close();
    // Drops any error state left by the previous file, so it cannot silence the next one.
    logFile_.clear();
    if (!path.empty()) logFile_.open(path, std::ios::out | std::ios::app);
}

std::string AnalyticsClient::maskKey(const std::string& key) {
    constexpr std::size_t kShown = 4;
    // A key too short to hide most of it is hidden whole.
    if (key.size() <= kShown * 2) return std::string(key.size(), '*');
    // A key of 12 characters gives 8 stars and its last 4; one of 8 or fewer never gets here.
    return std::string(key.size() - kShown, '*') + key.substr(key.size() - kShown);
}

void AnalyticsClient::record(AnalyticsRecord entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (logFile_.is_open()) {
        // The line is written before the move below empties the entry, and flushed so that it is
        // not left in the buffer.
        logFile_ << entry.toLine() << '\n';
        logFile_.flush();
    }
    history_.push_back(std::move(entry));
    // Each call adds one record, so dropping one is enough to keep the limit.
    if (history_.size() > kHistoryLimit) history_.pop_front();
}

}  // namespace analytics
