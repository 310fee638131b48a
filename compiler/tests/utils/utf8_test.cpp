// The UTF-8 check skips ASCII in wide steps: wherever a non-ASCII or malformed byte falls
// relative to those steps, it must find what a check of one sequence at a time finds.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "utils/utf8.h"

namespace tovin {
namespace {

size_t first_invalid_one_at_a_time(std::string_view text) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = begin + text.size();
  for (const auto* p = begin; p < end;) {
    uint32_t cp = 0;
    const uint32_t len = decode_utf8(p, end, cp);
    if (len == 0) return static_cast<size_t>(p - begin);
    p += len;
  }
  return std::string_view::npos;
}

TEST(Utf8Check, FindsWhatASequenceAtATimeFinds) {
  // Well-formed and malformed pieces, the truncated ones also at the very end of the text.
  const std::string_view pieces[] = {
      "\xC3\xA9",     "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\x80",
      "\xC3",         "\xE2\x82",     "\xF0\x9F\x98",     "\xC0\xAF",                             "\xED\xA0\x80",
      "\xF4\x90\x80\x80", "\xFF",     "\xC3\xA9\x80",
  };
  for (size_t length : {0, 1, 7, 8, 9, 63, 64, 65, 127, 128, 129, 200}) {
    const std::string ascii(length, 'a');
    EXPECT_EQ(find_invalid_utf8(ascii), std::string_view::npos) << length;
    for (std::string_view piece : pieces) {
      for (size_t at = 0; at <= length; ++at) {
        std::string text = ascii;
        text.insert(at, piece);
        SCOPED_TRACE(testing::Message() << "length " << length << " at " << at << " piece " << piece.size());
        EXPECT_EQ(find_invalid_utf8(text), first_invalid_one_at_a_time(text));
        // A second piece further on: the check goes back to wide steps after the first.
        text += std::string(70, 'b');
        text += piece;
        EXPECT_EQ(find_invalid_utf8(text), first_invalid_one_at_a_time(text));
      }
    }
  }
}

}  // namespace
}  // namespace tovin
