// The run scans read 16 bytes at a time where they can: every byte value, at every offset of
// a text longer than two such blocks and right before its end, must end a run exactly where
// a byte-at-a-time reading of the class table does.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lexer/byte_runs.h"

namespace tovin {
namespace {

using namespace byte_runs;

uint32_t expected_run_end(const std::string& text, uint32_t at, uint8_t classes) {
  while (at < text.size() && has_class(static_cast<unsigned char>(text[at]), classes)) ++at;
  return at;
}

uint32_t expected_stop(const std::string& text, uint32_t at) {
  while (at < text.size() && !has_class(static_cast<unsigned char>(text[at]), kSelectorStop)) ++at;
  return at;
}

uint32_t expected_line_break(const std::string& text, uint32_t at) {
  while (at < text.size() && text[at] != '\n' && text[at] != '\r' && text[at] != '\f') ++at;
  return at;
}

uint32_t expected_string_stop(const std::string& text, uint32_t at, char quote) {
  const std::string stops = std::string(1, quote) + "\\#\n\r\f";
  while (at < text.size() && stops.find(text[at]) == std::string::npos) ++at;
  return at;
}

TEST(ByteRuns, ClassesAreTheDocumentedSets) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const bool letter = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
    EXPECT_EQ(has_class(b, kBlank), b == ' ' || b == '\t');
    EXPECT_EQ(has_class(b, kLineFeed), b == '\n');
    EXPECT_EQ(has_class(b, kOtherBreak), b == '\r' || b == '\f');
    EXPECT_EQ(has_class(b, kNameStart), letter || b == '_');
    EXPECT_EQ(has_class(b, kName), letter || (b >= '0' && b <= '9') || b == '_' || b == '-');
    const std::string stops = "#\\\"'/!;{}uU\r\f";
    EXPECT_EQ(has_class(b, kSelectorStop), stops.find(static_cast<char>(b)) != std::string::npos);
  }
}

TEST(ByteRuns, BlockScansEndWhereByteScansDo) {
  const uint8_t whitespace_sets[] = {kBlank, kBlank | kLineFeed, kAnyWhitespace};
  for (int b = 0; b < 256; ++b) {
    // A run of one class, broken by the byte b at each position.
    for (const char fill : {' ', '\n', 'a'}) {
      for (uint32_t breaks_at = 0; breaks_at < 40; ++breaks_at) {
        std::string text(40, fill);
        text[breaks_at] = static_cast<char>(b);
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        const auto size = static_cast<uint32_t>(text.size());
        for (uint32_t at = 0; at <= size; at += (at < 4 || at > size - 4) ? 1 : 7) {
          SCOPED_TRACE(std::to_string(b) + " at " + std::to_string(breaks_at) + " from " + std::to_string(at));
          for (const uint8_t classes : whitespace_sets) {
            ASSERT_EQ(whitespace_end(p, at, size, classes), expected_run_end(text, at, classes));
          }
          ASSERT_EQ(name_end(p, at, size), expected_run_end(text, at, kName));
          ASSERT_EQ(selector_stop(p, at, size), expected_stop(text, at));
          ASSERT_EQ(line_break(p, at, size), expected_line_break(text, at));
          for (const char quote : {'"', '\''}) {
            ASSERT_EQ(string_stop(p, at, size, quote), expected_string_stop(text, at, quote));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tovin
