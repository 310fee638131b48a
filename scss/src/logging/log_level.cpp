#include "logging/log_level.h"

#include <string>

namespace corvane {

LogLevel parse_log_level(std::string_view text) {
  // ASCII lower-casing decides exactly what full Unicode lower-casing would: no non-ASCII
  // character lower-cases to a plain ASCII letter of these five words (the Kelvin sign gives
  // "k", which none of them holds), so a text with one never matches either way.
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower == "trace") return LogLevel::Trace;
  if (lower == "debug") return LogLevel::Debug;
  if (lower == "info") return LogLevel::Info;
  if (lower == "warn") return LogLevel::Warn;
  if (lower == "error") return LogLevel::Error;
  return LogLevel::Off;
}

}  // namespace corvane
