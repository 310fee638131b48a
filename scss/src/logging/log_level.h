#pragma once
// LogLevel: the logger's level filter, and how the log-level setting's text is read.
#include <cstdint>
#include <string_view>

namespace corvane {

// The logger's level filter: a record of level L is written when L is not above the filter.
enum class LogLevel : uint8_t { Off = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

// "trace", "debug", "info", "warn" or "error" in any letter case; any other text (also with
// blanks around it, or empty) turns logging off.
LogLevel parse_log_level(std::string_view text);

}  // namespace corvane
