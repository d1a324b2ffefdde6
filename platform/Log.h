#pragma once

#include <functional>
#include <string>

namespace pf {

// One diagnostic line to the system log (stderr on the desktop). The text is
// printf-style; a trailing newline is added when the text has none.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Tests capture log lines through a sink; nullptr restores stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace pf
