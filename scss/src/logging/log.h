#pragma once
// The process's logger on standard error: log targets, the level check and CORVANE_LOG.
#include <string>
#include <string_view>

#include "logging/log_level.h"

namespace corvane {

// Log targets: the module path of the code that logs.
namespace log_target {
inline constexpr std::string_view kMain = "corvane";
inline constexpr std::string_view kCompiler = "corvane::compiler";
inline constexpr std::string_view kBufIo = "corvane::buf_io";
inline constexpr std::string_view kImporterRegistry = "corvane::importer_registry";
inline constexpr std::string_view kRemoteImporter = "corvane::import::remote";
}  // namespace log_target

namespace log_detail {
extern LogLevel max_level;
}

// Whether a record of this level is written. Call sites test it before building a message.
inline bool log_enabled(LogLevel level) {
  return level != LogLevel::Off && level <= log_detail::max_level;
}

// Installs the process-wide logger that writes to standard error, once, before any record.
void install_logger(LogLevel filter);

// Writes one record (the caller has checked log_enabled).
void log_record(LogLevel level, std::string_view target, std::string_view message);

// "[" ESC "[" colour "m" LEVEL ESC "[0m" "][" target "] " message "\n".
void format_log_line(std::string& out, LogLevel level, std::string_view target, std::string_view message);

}  // namespace corvane

// Logs a message, which is only evaluated when the level passes the filter:
// CORVANE_LOG(Debug, log_target::kBufIo, "Message Type: " + text());
#define CORVANE_LOG(level, target, ...)                                     \
  do {                                                                      \
    if (::corvane::log_enabled(::corvane::LogLevel::level))                 \
      ::corvane::log_record(::corvane::LogLevel::level, target, (__VA_ARGS__)); \
  } while (0)
