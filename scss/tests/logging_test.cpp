/*
 * Pins two text conversions of the logger: turning a level word into a LogLevel, and building one
 * coloured log line, each from a table of inputs and exact results.
 */
#include <gtest/gtest.h>

#include "logging/log.h"

namespace corvane::logging_test {
namespace {

TEST(Logging, LevelWords) {
  struct Case {
    const char* text;
    LogLevel level;
  };
  // Letter case is ignored for ASCII only, and a word that does not match exactly, blanks
  // included, gives Off, so "off" and a typo look the same to the caller.
  const Case cases[] = {
      {"trace", LogLevel::Trace}, {"TRACE", LogLevel::Trace}, {"Debug", LogLevel::Debug},
      {"info", LogLevel::Info},   {"Warn", LogLevel::Warn},   {"eRRoR", LogLevel::Error},
      {"warning", LogLevel::Off}, {" info", LogLevel::Off},   {"", LogLevel::Off},
      {"off", LogLevel::Off},     {"\xC4\xB0NFO", LogLevel::Off},  // dotted capital I
  };
  for (const Case& c : cases) EXPECT_EQ(parse_log_level(c.text), c.level) << c.text;
}

TEST(Logging, LineFormat) {
  struct Case {
    LogLevel level;
    const char* expected;
  };
  // The newline inside the message stays and one more is added at its end.
  const Case cases[] = {
      {LogLevel::Error, "[\x1b[31mERROR\x1b[0m][corvane::compiler] two\nlines\n"},
      {LogLevel::Warn, "[\x1b[33mWARN\x1b[0m][corvane::compiler] two\nlines\n"},
      {LogLevel::Info, "[\x1b[32mINFO\x1b[0m][corvane::compiler] two\nlines\n"},
      {LogLevel::Debug, "[\x1b[35mDEBUG\x1b[0m][corvane::compiler] two\nlines\n"},
      {LogLevel::Trace, "[\x1b[36mTRACE\x1b[0m][corvane::compiler] two\nlines\n"},
  };
  for (const Case& c : cases) {
    std::string line;
    format_log_line(line, c.level, log_target::kCompiler, "two\nlines");
    EXPECT_EQ(line, c.expected);
  }
}

}  // namespace
}  // namespace corvane::logging_test
