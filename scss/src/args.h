#pragma once
// The command line: --help, the log level and --wait, with LOG_LEVEL and WAIT as fallbacks.
#include <cstdint>
#include <string>
#include <variant>

namespace corvane {

// The command-line settings.
struct Args {
  std::string log_level = "error";
  uint64_t wait = 0;  // validated, then unused
};

// Reads the command line, with LOG_LEVEL and WAIT as fallbacks. After --help (usage on
// standard output) or a command-line error (its text on standard error) the result is the
// exit status to end with: 0 or 2.
std::variant<Args, int> parse_args(int argc, const char* const* argv);

}  // namespace corvane
