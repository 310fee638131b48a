/*
 * Checks a lexer that holds source text as a list of tokens, one per character, each with a code
 * point and a byte offset. The cursor, the peeks and the arguments of span_at(), span_from() and
 * raw_text() count tokens, while the resulting spans count bytes; the two drift apart after a CR
 * LF or a multi-byte character. Reads move the shared cursor, so checks within a case depend on
 * their order. Further cases cover spans of derived text, moves, refused input and the character
 * helpers.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <memory>
#include <string>
#include <variant>

#include "error/source_map.h"
#include "lexer/lexer.h"
#include "utils/chars.h"
#include "utils/debug_text.h"
#include "utils/utf8.h"

namespace tovin {
namespace {

// Keeps text positions and span positions apart, so a span that omits its base fails.
constexpr uint32_t kBase = 100;

// Used in failure messages, since several cases hold control characters or invalid bytes.
std::string debug_text(std::string_view s) {
  std::string out;
  debug_quoted(out, s);
  return out;
}

// Gives the text a span of its own byte length, so it is mapped byte by byte and not as a whole.
// EXPECT_TRUE does not return on failure, so pass only text that should be accepted.
Lexer lex(std::string_view text) {
  auto r = Lexer::new_from_string(text, SourceSpan(kBase, kBase + static_cast<uint32_t>(text.size())));
  EXPECT_TRUE(r.ok());
  return std::move(r).take_value();
}

// Takes byte offsets, not token indexes: after "a\r\n", token 2 starts at rel(3, 4).
SourceSpan rel(uint32_t b, uint32_t e) { return {kBase + b, kBase + e}; }

TEST(Lexer, NewlinesAreNormalisedAndOffsetsCountBytes) {
  Lexer l = lex("a\r\nb");
  // Stops the test on a wrong count, because the token() calls below index up to 2.
  ASSERT_EQ(l.token_count(), 3u);
  EXPECT_EQ(l.token(0).code_point, 'a');
  EXPECT_EQ(l.token(0).offset, 0u);
  EXPECT_EQ(l.token(1).code_point, '\n');
  EXPECT_EQ(l.token(1).offset, 1u);
  EXPECT_EQ(l.token(2).code_point, 'b');
  EXPECT_EQ(l.token(2).offset, 3u);
  EXPECT_EQ(l.span_at(1), rel(1, 2));  // the CR LF token is one byte long
  // raw_text() ends at the cursor, which is still 0 here; 3 is the token count and so the end,
  // although the text has four bytes.
  l.set_cursor(3);
  EXPECT_EQ(l.raw_text(0), "a\nb");

  struct Case {
    const char* text;
    std::u32string tokens;
  };
  // A CR joins only an LF right after it: "\r\r\n" gives two tokens, and so does "\n\r".
  for (const Case& c : {Case{"\f", U"\n"}, Case{"\r", U"\n"}, Case{"\r\r\n", U"\n\n"},
                        Case{"\n\r", U"\n\n"}, Case{"x\r", U"x\n"}}) {
    Lexer l2 = lex(c.text);
    std::u32string got;
    while (!l2.at_end()) got += static_cast<char32_t>(l2.next());
    EXPECT_EQ(got, c.tokens) << debug_text(c.text);
  }
}

TEST(Lexer, ReadsAtTheEdges) {
  Lexer l = lex("ab");
  EXPECT_EQ(l.peek_previous(), kEndOfInput);
  EXPECT_EQ(l.peek_n(1), 'b');
  EXPECT_EQ(l.peek_n(2), kEndOfInput);
  // The largest count must yield the sentinel and not index beyond the list.
  EXPECT_EQ(l.peek_n(0xFFFFFFFFu), kEndOfInput);
  EXPECT_TRUE(l.next_is('a'));
  EXPECT_EQ(l.next(), 'a');
  EXPECT_EQ(l.next(), 'b');
  EXPECT_EQ(l.peek_previous(), 'b');
  EXPECT_EQ(l.next(), kEndOfInput);
  EXPECT_EQ(l.cursor(), 2u);
  // At the end the sentinel is still not a match, so next_is() cannot be used to test for the end.
  EXPECT_FALSE(l.next_is(kEndOfInput));
  EXPECT_TRUE(l.at_end());
  l.set_cursor(99);  // clamped
  EXPECT_EQ(l.cursor(), 2u);
  // The start lies beyond the cursor at 2, so there is nothing to return.
  EXPECT_EQ(l.raw_text(5), "");
}

TEST(Lexer, MultiByteCharactersHaveTheirByteSpans) {
  Lexer l = lex("a\u00e9\u20ac\U0001F600z");  // 1, 2, 3, 4 bytes, then 1
  ASSERT_EQ(l.token_count(), 5u);
  EXPECT_EQ(l.token(1).code_point, 0xE9u);
  EXPECT_EQ(l.token(3).code_point, 0x1F600u);
  EXPECT_EQ(l.span_at(1), rel(1, 3));
  // Token 2 follows characters of one and two bytes, so it starts at byte 3 and, being three bytes
  // wide, ends at 6.
  EXPECT_EQ(l.span_at(2), rel(3, 6));
  EXPECT_EQ(l.span_at(3), rel(6, 10));
  EXPECT_EQ(l.span_at(4), rel(10, 11));
  // Five tokens make up the eleven bytes, so 5 is the end.
  l.set_cursor(5);
  EXPECT_EQ(l.raw_text(1), "\u00e9\u20ac\U0001F600z");
}

TEST(Lexer, SpanEdgeCases) {
  Lexer l = lex("abcdefg");
  l.set_cursor(5);
  EXPECT_EQ(l.span_from(5), rel(4, 6));  // nothing consumed: tokens 4 and 5
  EXPECT_EQ(l.span_from(2), rel(2, 5));
  l.set_cursor(0);
  // There is no token before the first, so only the first is covered.
  EXPECT_EQ(l.span_from(0), rel(0, 1));
  EXPECT_EQ(l.prev_span(), rel(0, 1));
  l.set_cursor(7);
  EXPECT_EQ(l.current_span(), rel(6, 7));  // past the end: the last character
  EXPECT_EQ(l.span_from(7), rel(6, 7));
  // The cursor is at the end, so the span takes in all seven characters.
  EXPECT_EQ(l.span_from(0), rel(0, 7));

  Lexer empty = lex("");
  // An empty text has no token to point at; the result is an empty span at the base.
  EXPECT_EQ(empty.current_span(), SourceSpan::empty_at(kBase));
  EXPECT_EQ(empty.span_from(0), SourceSpan::empty_at(kBase));
  EXPECT_EQ(empty.peek(), kEndOfInput);
}

TEST(Lexer, DerivedTextMapsIntoItsSpanOnlyWhenItFits) {
  // The text may be shorter than its span: offsets then count from 10, and the last seven
  // positions go unused.
  auto wide = Lexer::new_from_string("abc", SourceSpan(10, 20)).take_value();
  EXPECT_FALSE(wide.whole_span());
  EXPECT_EQ(wide.span_at(1), SourceSpan(11, 12));
  wide.set_cursor(3);
  EXPECT_EQ(wide.span_from(0), SourceSpan(10, 13));

  // Equal lengths are the boundary case and still map byte by byte.
  auto exact = Lexer::new_from_string("abc", SourceSpan(10, 13)).take_value();
  EXPECT_FALSE(exact.whole_span());

  // One byte too many for the span, so byte positions would run outside it; the lexer reports the
  // full 10 to 12 instead.
  auto narrow = Lexer::new_from_string("abc", SourceSpan(10, 12)).take_value();
  EXPECT_TRUE(narrow.whole_span());
  EXPECT_EQ(narrow.span_at(1), SourceSpan(10, 12));
  EXPECT_EQ(narrow.current_span(), SourceSpan(10, 12));
  narrow.set_cursor(2);
  EXPECT_EQ(narrow.span_from(1), SourceSpan(10, 12));

  // A length taken as 10 - 12 would wrap around in unsigned arithmetic and look large enough, so a
  // reversed span must be treated as too small.
  auto reversed = Lexer::new_from_string("abc", SourceSpan(12, 10)).take_value();
  EXPECT_TRUE(reversed.whole_span());
}

TEST(Lexer, FromFileUsesTheFileSpan) {
  SourceMap map;
  // Puts another file ahead, so the tested file is not the first in the map.
  map.add_file("first.scss", "x");
  SourceFilePtr f = map.add_file("second.scss", "ab");
  auto l = Lexer::from_file(*f).take_value();
  EXPECT_EQ(l.span(), f->span());
  EXPECT_EQ(l.span_at(1), SourceSpan(f->begin() + 1, f->begin() + 2));
}

TEST(Lexer, MovedFromLexerReadsAsEmpty) {
  Lexer a = lex("xy");
  // Moves the cursor off 0, so that b at 1 and a at 0 can be told apart after the move.
  a.next();
  Lexer b = std::move(a);
  EXPECT_EQ(b.cursor(), 1u);
  EXPECT_EQ(b.peek(), 'y');
  EXPECT_EQ(a.peek(), kEndOfInput);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(a.cursor(), 0u);
}

// Copies the bytes into a buffer of exactly their size, so that a read past the end is
// caught by the address sanitizer.
Result<Lexer> lex_exact(const std::string& bytes) {
  // The heap block ends at the last byte, without the NUL that a std::string keeps after its text.
  // It is gone once the function returns, so callers check only whether the text was accepted and
  // with what error.
  auto buffer = std::make_unique<char[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), buffer.get());
  std::string_view view(buffer.get(), bytes.size());
  return Lexer::new_from_string(view, SourceSpan(0, static_cast<uint32_t>(bytes.size())));
}

TEST(Lexer, RefusesMalformedUtf8) {
  struct Case {
    std::string bytes;
    // Offset of the first byte of the bad sequence: a truncated "\xE2\x82" reports 0, not the
    // place where bytes run out.
    size_t bad_offset;
  };
  const Case cases[] = {
      {"a\x80", 1},                  // stray continuation byte
      {"ab\xC3", 2},                 // truncated at the end
      {"\xE2\x82", 0},               // truncated 3-byte form
      {"\xF0\x9F\x98", 0},           // truncated 4-byte form
      {"\xC3(", 0},                  // bad continuation
      {"\xC0\x80", 0},               // overlong NUL
      {"\xE0\x80\x80", 0},           // overlong 3-byte
      {"\xF0\x80\x80\x80", 0},       // overlong 4-byte
      {"x\xED\xA0\x80", 1},          // surrogate
      {"\xF4\x90\x80\x80", 0},       // above U+10FFFF
      {"\xF5\x80\x80\x80", 0},       // invalid lead
      {"\xFF", 0},
      {"12345678\x80", 8},           // after the eight-byte ASCII skip
  };
  for (const Case& c : cases) {
    auto r = lex_exact(c.bytes);
    ASSERT_FALSE(r.ok()) << debug_text(c.bytes);
    auto* e = std::get_if<SassError::FromUtf8Error>(&r.error().kind);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text, "Invalid UTF-8 character at byte offset " + std::to_string(c.bad_offset) + ".");
    // Asks the scanner directly, so that its offset and the one in the lexer's message must agree.
    EXPECT_EQ(find_invalid_utf8(c.bytes), c.bad_offset);
    EXPECT_EQ(r.error().text(), "Error: Invalid UTF-8.\n");
    EXPECT_FALSE(Lexer::check_text(c.bytes).ok());
  }
  // Accepted values right beside the refused ones: the code points around the surrogate range, the
  // highest one and the lowest two-byte one. The explicit length of 8 keeps the NUL inside its
  // string.
  for (const std::string& ok : std::initializer_list<std::string>{"", "plain ascii text!", "\xED\x9F\xBF", "\xEE\x80\x80", "\xF4\x8F\xBF\xBF",
                         "\xC2\x80", std::string("nul\0byte", 8)}) {
    EXPECT_TRUE(lex_exact(ok).ok()) << debug_text(ok);
    EXPECT_EQ(find_invalid_utf8(ok), std::string_view::npos);
  }

  SourceMap map;
  // add_file() still returns a file for these bytes; the refusal is expected from from_file().
  SourceFilePtr f = map.add_file("bad.scss", "a {\xFF}");
  EXPECT_FALSE(Lexer::from_file(*f).ok());
}

TEST(Lexer, RefusesTextOf4GiB) {
  // Address space only: the check is made before a byte is read.
  size_t size = (size_t{1} << 32);
  void* mem = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mem == MAP_FAILED) GTEST_SKIP() << "cannot reserve 4 GiB of address space";
  std::string_view huge(static_cast<const char*>(mem), size);
  // An arbitrary span, so that finding it in the error shows it was passed through.
  auto r = Lexer::new_from_string(huge, SourceSpan(1, 5));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message(), "Source text too large: 4 GiB or more.");
  EXPECT_EQ(*r.error().span(), SourceSpan(1, 5));
  EXPECT_FALSE(Lexer::check_text(huge).ok());
  munmap(mem, size);
}

TEST(Chars, Classes) {
  EXPECT_TRUE(is_name_start('_'));
  EXPECT_TRUE(is_name_start('Z'));
  EXPECT_TRUE(is_name_start(0x80));
  EXPECT_TRUE(is_name_start(0x10FFFF));
  EXPECT_FALSE(is_name_start(kEndOfInput));
  EXPECT_FALSE(is_name(kEndOfInput));
  EXPECT_FALSE(is_name_start('-'));
  EXPECT_FALSE(is_name_start('9'));
  // The ASCII neighbours of 'A' and 'Z', which a range one too wide would let in.
  EXPECT_FALSE(is_name_start('@'));
  EXPECT_FALSE(is_name_start('['));
  EXPECT_TRUE(is_name('-'));
  EXPECT_TRUE(is_name('0'));
  EXPECT_FALSE(is_name('.'));

  // Values above 0xFF must not be cut to a byte: 0x141 would then look like 'A'.
  for (uint32_t c = 0; c < 0x200; ++c) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    EXPECT_EQ(is_hex_digit(c), hex) << c;
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    EXPECT_EQ(is_ascii_letter(c), letter) << c;
  }
  EXPECT_EQ(hex_char_value('0'), 0u);
  EXPECT_EQ(hex_char_value('9'), 9u);
  EXPECT_EQ(hex_char_value('a'), 10u);
  EXPECT_EQ(hex_char_value('F'), 15u);

  EXPECT_TRUE(chars_match(false, 'A', 'a'));
  // True as the first argument asks for an exact match; false lets ASCII case differ.
  EXPECT_FALSE(chars_match(true, 'A', 'a'));
  EXPECT_FALSE(chars_match(false, '[', '{'));  // only letters fold
  // These two are a capital and small letter pair 0x20 apart, but folding stops at ASCII.
  EXPECT_FALSE(chars_match(false, 0xC9, 0xE9));

  std::string hex;
  // Zero is written as a single digit, not as nothing.
  append_lower_hex(hex, 0);
  hex += ',';
  append_lower_hex(hex, 0x10FFFF);
  EXPECT_EQ(hex, "0,10ffff");
}

}  // namespace
}  // namespace tovin
