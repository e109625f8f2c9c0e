#pragma once

#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecord.h"

namespace analytics {

// The analytics client the app reports usage through. Here it sends nothing: it keeps
// every call in order (history(), for tests) and appends each as a line to a log file
// when one is set. No operation blocks on anything but a local file append, and none
// fails visibly: an unwritable log file only means no log.
// The application key is a secret: history and log hold it masked.
class AnalyticsClient {
public:
    // The process-wide client.
    static AnalyticsClient& shared();

    AnalyticsClient() = default;
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    void setAppVersion(const std::string& version);
    void setDebugLogEnabled(bool enabled);
    void setSessionContinueSeconds(int seconds);
    void setSecureTransportEnabled(bool enabled);
    void startSession(const std::string& applicationKey);

    // With `timed`, starts a timed event that endTimedEvent() ends.
    void logEvent(const std::string& name, const EventParams& params = {}, bool timed = false);
    void endTimedEvent(const std::string& name, const EventParams& params = {});

    bool isSessionStarted() const;

    // The calls received, oldest first; the oldest are dropped beyond kHistoryLimit.
    std::vector<AnalyticsRecord> history() const;
    void clearHistory();
    static constexpr std::size_t kHistoryLimit = 4096;

    // Appends every later call to this file; an empty path stops logging.
    void setLogFile(const std::string& path);

    // The key as it may be shown: all but its last four characters hidden.
    static std::string maskKey(const std::string& key);

private:
    void record(AnalyticsRecord entry);

    mutable std::mutex mutex_;
    std::deque<AnalyticsRecord> history_;
    std::ofstream logFile_;
    bool sessionStarted_ = false;
};

}  // namespace analytics
