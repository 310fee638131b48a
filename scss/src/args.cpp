#include "args.h"

#include <CLI/CLI.hpp>

#include <charconv>

namespace corvane {

namespace {

// Decimal digits only: no sign, no blanks, no base prefix, no overflow.
bool parse_u64(const std::string& text, uint64_t& value) {
  const char* end = text.data() + text.size();
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::variant<Args, int> parse_args(int argc, const char* const* argv) {
  CLI::App app{"Embedded Sass compiler: speaks the Embedded Sass protocol on stdin and stdout", "corvane"};
  app.get_formatter()->column_width(40);
  Args args;
  std::string wait_text = "0";
  // The option text takes the place of CLI11's own, which would name the environment variable.
  app.add_option("-l,--log-level", args.log_level, "Log level: trace, debug, info, warn or error")
      ->envname("LOG_LEVEL")
      ->option_text("<LOG_LEVEL> [default: error]");
  app.add_option("-w,--wait", wait_text, "Accepted and ignored")
      ->envname("WAIT")
      ->option_text("<WAIT> [default: 0]")
      ->check(CLI::Validator(
          [](std::string& text) {
            uint64_t ignored = 0;
            return parse_u64(text, ignored) ? std::string() : "not an unsigned 64-bit integer: " + text;
          },
          "UINT64"));
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    app.exit(e);
    return 0;
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }
  parse_u64(wait_text, args.wait);
  return args;
}

}  // namespace corvane
