#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pf {

// One diagnostic line to the system log (stderr on the desktop). The text is
// printf-style; a trailing newline is added when the text has none.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Tests capture log lines through a sink; nullptr restores stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

// While one lives, the lines its thread logs are kept in it instead of being
// written: a worker thread's lines can then be written later, in the order
// the work was asked for rather than the order it happened to finish in.
// Captures do not nest; one per thread at a time.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;
};

// Writes lines kept by a capture, in order, as log() would.
void logLines(const std::vector<std::string>& lines);

}  // namespace pf
