/*
 * Formats a printf-style message and hands the line to the sink, or to stderr when no sink is set.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "base/Format.h"

namespace engine {

namespace {
std::mutex gSinkMutex;
LogSink gSink;
}  // namespace

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(gSinkMutex);
    gSink = std::move(sink);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatV(format, args);
    va_end(args);

    // The mutex stays locked while the sink runs, so a sink must not call log or setLogSink.
    std::lock_guard<std::mutex> lock(gSinkMutex);
    if (gSink) {
        gSink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace engine
