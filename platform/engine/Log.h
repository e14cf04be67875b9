#pragma once

#include <functional>
#include <string>

namespace eng {

// The engine's debug log (printf style). Tests may capture lines with setLogSink.
void logf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Replaces where log lines go (default: stderr). An empty function restores the default.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace eng
