/*
 * Formats log records as coloured lines and writes them to standard error. CORVANE_LOG compares a
 * record's level with max_level, which install_logger sets, and calls log_record only if it
 * passes. log_record does not test the level again.
 */
#include "logging/log.h"

#include <unistd.h>

#include "byte_stream.h"

namespace corvane {

namespace log_detail {
// Starts at Off, so no record passes the check until install_logger has run.
LogLevel max_level = LogLevel::Off;
}

namespace {

const char* level_word(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return "ERROR";
    case LogLevel::Warn: return "WARN";
    case LogLevel::Info: return "INFO";
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Trace: return "TRACE";
    case LogLevel::Off: break;
  }
  return "";
}

// Terminal colour codes: 31 red, 33 yellow, 32 green, 35 magenta, 36 cyan; 0 resets to the
// default.
const char* level_colour(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return "31";
    case LogLevel::Warn: return "33";
    case LogLevel::Info: return "32";
    case LogLevel::Debug: return "35";
    case LogLevel::Trace: return "36";
    case LogLevel::Off: break;
  }
  return "0";
}

}  // namespace

void install_logger(LogLevel filter) { log_detail::max_level = filter; }

void format_log_line(std::string& out, LogLevel level, std::string_view target, std::string_view message) {
  out += "[\x1b[";
  out += level_colour(level);
  out += 'm';
  out += level_word(level);
  out += "\x1b[0m][";
  out += target;
  out += "] ";
  out += message;
  out += '\n';
}

void log_record(LogLevel level, std::string_view target, std::string_view message) {
  std::string line;
  // The fixed parts and the longest level word take 20 bytes, so 24 leaves room without a second
  // allocation.
  line.reserve(target.size() + message.size() + 24);
  format_log_line(line, level, target, message);
  // One write per record, so a line is never split; a failing standard error is ignored.
  (void)write_all(STDERR_FILENO, line);
}

}  // namespace corvane
