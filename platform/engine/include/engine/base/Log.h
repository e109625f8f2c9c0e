#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style diagnostic line. On the device this is the system log; here it goes to
// stderr, or to the sink a test installed.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Replaces the destination of log lines; an empty sink restores stderr.
void setLogSink(LogSink sink);

}  // namespace engine
