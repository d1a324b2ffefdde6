/*
 * Formats log messages and sends each to its thread's capture if there is one, otherwise to the
 * sink, or to stderr without a sink. Captured lines can be written later with logLines.
 */
#include "platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace pf {

namespace {
std::mutex g_logMutex;  // the host's entry points may log from their own thread
LogSink g_sink;
thread_local LogCapture* t_capture = nullptr;

void write(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    // The sink runs with the mutex held, so it must not come back to write or setLogSink.
    if (g_sink) {
        g_sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

LogCapture::LogCapture() { t_capture = this; }

LogCapture::~LogCapture() {
    // A newer capture on this thread keeps its place.
    if (t_capture == this) t_capture = nullptr;
}

void logLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) write(line);
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_sink = std::move(sink);
}

void log(const char* fmt, ...) {
    // Longer messages are cut to 1023 characters.
    char buffer[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    std::string line(buffer);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    if (t_capture) {
        t_capture->lines.push_back(std::move(line));
        return;
    }
    write(line);
}

}  // namespace pf
